// The match configuration file: its name from the announced address, its digest check and its loader
// (goods, room bet limits, match definitions with their fee texts and prize tables).
#include "match/Mod_Match.h"
#include "match/Mod_Md5.h"
#include "platform/ProgramFolder.h"
#include "platform/SafeFile.h"
#include "platform/XmlGuard.h"
#include "table/SeatRec.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringTokenizer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>

namespace {

bool asciiDigit(QStringView s, qsizetype k) {
    return k < s.size() && s[k] >= u'0' && s[k] <= u'9';
}

} // namespace

namespace Mod_Match {

// By hand: it reads every number of the file, and a regular expression per number made a 6000-goods
// configuration cost ten times its parse.
double LeadingNumber(QString s) {
    s.removeIf([](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; });
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive) ||
        s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        const int base = s[1].toUpper() == QLatin1Char('H') ? 16 : 8;
        double v = 0;
        for (int i = 2; i < s.size(); ++i) {
            const int d =
                s[i].isDigit() ? s[i].digitValue()
                : (base == 16 && s[i].toLower() >= QLatin1Char('a') && s[i].toLower() <= QLatin1Char('f'))
                    ? s[i].toLower().unicode() - 'a' + 10
                    : -1;
            if (d < 0 || d >= base) break;
            v = v * base + d;
        }
        return v;
    }
    // [+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)? with ASCII digits, the longest such start.
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) ++i;
    const qsizetype digits = i;
    while (asciiDigit(s, i))
        ++i;
    if (i > digits) {
        if (i < s.size() && s[i] == u'.') {
            ++i;
            while (asciiDigit(s, i))
                ++i;
        }
    } else {
        if (!(i < s.size() && s[i] == u'.' && asciiDigit(s, i + 1))) return 0;
        i += 2;
        while (asciiDigit(s, i))
            ++i;
    }
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype k = i + 1;
        if (k < s.size() && (s[k] == u'+' || s[k] == u'-')) ++k;
        if (asciiDigit(s, k)) {
            while (asciiDigit(s, k))
                ++k;
            i = k;
        }
    }
    const double v = QStringView(s).left(i).toDouble();
    return std::isfinite(v) ? v : 0;
}

} // namespace Mod_Match

namespace {

using Mod_Match::LeadingNumber;

// Rounded half to even; nothing when it does not fit the field.
template <class T> std::optional<T> fitted(double v) {
    const double r = std::nearbyint(v);
    if (!std::isfinite(r) || r < double(std::numeric_limits<T>::min()) ||
        r > double(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(r);
}

// A load that meets a value it cannot store gives up, saying why; the caller treats it as a failed load.
struct BadFile {
    QByteArray why;
};

// Printable ASCII as it is; anything else, and the quote and backslash, as \u escapes.
QByteArray printable(const QString& s) {
    QByteArray out;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F && u != '"' && u != '\\')
            out += static_cast<char>(u);
        else
            out += QByteArray("\\u") + QByteArray::number(u, 16).rightJustified(4, '0');
    }
    return out;
}

// A value of the file for the log: quoted, escaped, and no longer than a line wants.
QByteArray quoted(const QString& value) {
    constexpr qsizetype kShown = 40;
    return '"' + printable(value.left(kShown)) + (value.size() > kShown ? "...\"" : "\"");
}

[[noreturn]] void refuse(const QDomElement& e, const char* attr, const char* what) {
    throw BadFile{printable(e.tagName().left(40)) + ": " + attr + " " +
                  quoted(e.attribute(QLatin1String(attr))) + " " + what};
}

template <class T> T number(const QDomElement& e, const char* attr) {
    const auto v = fitted<T>(LeadingNumber(e.attribute(QLatin1String(attr))));
    if (!v) refuse(e, attr, "is no number it can hold");
    return *v;
}

template <class T> T count(const QDomElement& e) {
    const T n = number<T>(e, "n");
    if (n < 0) refuse(e, "n", "is no count");
    return n;
}

QDomElement child(const QDomElement& parent, const QString& name) {
    return parent.firstChildElement(name);
}

// A configuration far beyond its few kilobytes three levels deep is refused before the document is
// built, and each numbered list is walked once, so no file can hold up the table.
constexpr int kMaxDepth = Mod_Match::kMatchFileMaxDepth;

// Goods by id, the first of each id, as the fee and prize texts look them up.
using GoodsIndex = QHash<int32_t, int>;

GoodsIndex indexGoods() {
    GoodsIndex out;
    for (int k = 1; k <= MatchGoodsNum && k < MatchGoods.size(); ++k)
        if (!out.contains(MatchGoods[k].id)) out.insert(MatchGoods[k].id, k);
    return out;
}

int16_t iconOf(int32_t goodsId) {
    static const int16_t first[8] = {473, 474, 472, 477, 478, 479, 475, 476};
    if (goodsId >= 1 && goodsId <= 8) return first[goodsId - 1];
    // Icons 17 and 18 share their ids with the video toolbar's album button: stand-ins at id + 1000.
    if (goodsId == 17 || goodsId == 18) return static_cast<int16_t>(goodsId + 1846);
    if (goodsId >= 9 && goodsId <= 20) return static_cast<int16_t>(goodsId + 846);
    return 786;
}

const MatchGoodsRec* goodsById(const GoodsIndex& goods, double key) {
    if (!(key >= std::numeric_limits<int32_t>::min() && key <= std::numeric_limits<int32_t>::max()) ||
        key != std::trunc(key))
        return nullptr;
    const auto it = goods.constFind(static_cast<int32_t>(key));
    return it == goods.constEnd() ? nullptr : &MatchGoods[*it];
}

// The fee and prize texts write a goods name out once for every piece that names it, so a long name in
// many short pieces would cost their product: what the texts of one file build in all is held to a few
// characters per byte of the file. The texts a player is shown are a line each, far below it.
constexpr qsizetype kTextPerByte = 8;

struct TextsTooLong {};

class TextBudget {
  public:
    explicit TextBudget(qsizetype fileBytes) : left_(kTextPerByte * fileBytes) {}
    // Called before a text grows by n characters.
    void Take(qsizetype n) {
        if (n > left_) throw TextsTooLong{};
        left_ -= n;
    }

  private:
    qsizetype left_;
};

// key ":" amount with exactly one ':'.
bool keyAndAmount(QStringView piece, QStringView* key, QStringView* amount) {
    const qsizetype colon = piece.indexOf(u':');
    if (colon < 0 || piece.indexOf(u':', colon + 1) >= 0) return false;
    *key = piece.left(colon);
    *amount = piece.mid(colon + 1);
    return true;
}

// Appends "+" (when text is not empty) and the parts, within the budget.
void appendItem(QString& text, std::initializer_list<QStringView> parts, TextBudget& budget) {
    qsizetype n = text.isEmpty() ? 0 : 1;
    for (const QStringView p : parts)
        n += p.size();
    budget.Take(n);
    if (!text.isEmpty()) text += u'+';
    for (const QStringView p : parts)
        text += p;
}

QString buildFee(QStringView ex, const GoodsIndex& goods, TextBudget& budget) {
    QString fee;
    for (const QStringView raw : ex.tokenize(u';')) {
        const QStringView piece = raw.trimmed();
        if (piece.isEmpty()) break;
        QStringView key, amount;
        if (!keyAndAmount(piece, &key, &amount)) break;
        if (key == u"g") {
            appendItem(fee, {amount, u"金币"}, budget);
        } else if (const MatchGoodsRec* g = goodsById(goods, LeadingNumber(key.toString()))) {
            appendItem(fee, {amount, g->na}, budget);
        }
    }
    return fee;
}

// The list's copy of a prize table writes a count in place of every "翡翠奖励×" and the line's jade amount
// (Mod_Match::SetCurMatchPrize): what that may add is taken from the budget with the table.
void reserveJadeCounts(const QString& reward, const QString& jade, TextBudget& budget) {
    const QString shown = QStringLiteral("翡翠奖励×") + jade;
    const qsizetype growth = Mod_Match::kJadeCountTextMax - shown.size();
    if (growth > 0) budget.Take(reward.count(shown, Qt::CaseInsensitive) * growth);
}

PrizeTable buildPrizes(const QDomElement& e, QStringView pz, const GoodsIndex& goods, TextBudget& budget) {
    PrizeTable t;
    t.resize(static_cast<int>(pz.count(u'|') + 1));
    int j = 0;
    for (const QStringView raw : pz.tokenize(u'|')) {
        const QStringView line = raw.trimmed();
        // place ";" reward { ";" reward }: no ';' or no place ends the table.
        const qsizetype semi = line.indexOf(u';');
        if (semi <= 0) break;
        const QStringView place = line.left(semi);
        appendItem(t.place[j], {u"第", place, u"名"}, budget);
        const QStringView rewards = line.mid(semi + 1);
        if (rewards.isEmpty() || rewards.front() == u';') break;
        QString& reward = t.reward[j];
        for (const QStringView part : rewards.tokenize(u';')) {
            QStringView key, amount;
            if (!keyAndAmount(part, &key, &amount)) break;
            const double value = LeadingNumber(amount.toString());
            if (value <= 0) continue;
            const double id = LeadingNumber(key.toString());
            if (key == u"g") {
                appendItem(reward, {amount, u"金币"}, budget);
            } else if (id == 1) {
                if (value > std::numeric_limits<int32_t>::max())
                    throw BadFile{printable(e.tagName()) + ": pz: a jade amount " +
                                  quoted(amount.toString()) + " out of range"};
                appendItem(reward, {u"翡翠奖励×", amount}, budget);
                budget.Take(amount.size());
                t.jade[j] = amount.toString();
            } else if (const MatchGoodsRec* g = goodsById(goods, id)) {
                appendItem(reward, {amount, g->un, g->na}, budget);
            }
        }
        if (!t.jade[j].isEmpty()) reserveJadeCounts(reward, t.jade[j], budget);
        ++j;
    }
    // The columns after the line that ended the table stay empty: they are not kept, since every round of
    // the match copies the table (a file under the cap may hold a quarter of a million "|").
    const int kept = std::max(j + (j <= t.upper() && !t.place[j].isEmpty() ? 1 : 0), 1);
    for (QVector<QString>* v : {&t.place, &t.reward, &t.jade})
        v->resize(kept);
    return t;
}

bool loadDocument(const QByteArray& text) {
    AllMatchNum = 0;
    AllMatch = QVector<MatchDef>(1);
    XmlGuard::Refusal why = XmlGuard::Refusal::None;
    const std::optional<QDomDocument> doc =
        XmlGuard::Parse(text, Mod_Match::kMatchFileMaxBytes, kMaxDepth, &why);
    if (!doc) {
        // The operator's only clue why matches stay off.
        std::fprintf(stderr, "match configuration refused: %s\n", XmlGuard::Describe(why));
        return false;
    }
    try {
        const QDomElement root = doc->documentElement();
        if (root.isNull()) throw BadFile{"no root element"};
        const QDomElement item = child(root, QStringLiteral("item"));
        if (!item.isNull()) {
            const int16_t n = count<int16_t>(item);
            QVector<MatchGoodsRec> goods(n + 1);
            const QHash<QString, QDomElement> byName = XmlGuard::ChildrenByName(item);
            for (int i = 1; i <= n; ++i) {
                const QDomElement g = byName.value(QStringLiteral("g%1").arg(i));
                if (g.isNull())
                    throw BadFile{"item: no g" + QByteArray::number(i) + " of its " + QByteArray::number(n)};
                MatchGoodsRec& r = goods[i];
                r.id = number<int32_t>(g, "id");
                r.na = g.attribute(QStringLiteral("na"));
                r.des = g.attribute(QStringLiteral("des"));
                r.un = g.attribute(QStringLiteral("un"));
                r.price = number<int32_t>(g, Region == 2 ? "pricenorth" : "price");
                r.sid = iconOf(r.id);
            }
            MatchGoods = goods;
            MatchGoodsNum = n;
        }
        const QDomElement rooms = child(root, QStringLiteral("room_chip"));
        if (!rooms.isNull()) {
            const int16_t n = count<int16_t>(rooms);
            QVector<RoomChipRec> chips(n + 1);
            const QHash<QString, QDomElement> byName = XmlGuard::ChildrenByName(rooms);
            for (int i = 1; i <= n; ++i) {
                const QDomElement c = byName.value(QStringLiteral("roomchipnum%1").arg(i));
                if (c.isNull()) continue;
                chips[i].id = c.attribute(QStringLiteral("id"));
                chips[i].num = number<int32_t>(c, "num");
            }
            RoomChip = chips;
            RoomChipNum = n;
        }
        const QDomElement info = child(root, QStringLiteral("matchinfo"));
        if (info.isNull()) throw BadFile{"no matchinfo"};
        const int16_t m = number<int16_t>(info, "n");
        if (m < 1) refuse(info, "n", "names no match");
        QVector<MatchDef> defs(m + 1);
        const QHash<QString, QDomElement> byName = XmlGuard::ChildrenByName(info);
        const GoodsIndex goods = indexGoods();
        TextBudget budget(text.size());
        for (int i = 1; i <= m; ++i) {
            const QDomElement e = byName.value(QStringLiteral("m%1").arg(i));
            if (e.isNull())
                throw BadFile{"matchinfo: no m" + QByteArray::number(i) + " of its " + QByteArray::number(m)};
            MatchDef& d = defs[i];
            d.id = number<int32_t>(e, "id");
            d.na = e.attribute(QStringLiteral("na"));
            d.rm = e.attribute(QStringLiteral("rm"));
            bool ok = false;
            const double mt = e.attribute(QStringLiteral("mtype")).trimmed().toDouble(&ok);
            const auto mtype = ok ? fitted<int16_t>(mt) : std::nullopt;
            if (!mtype) refuse(e, "mtype", "is no number it can hold");
            d.mtype = *mtype;
            d.ex = e.attribute(QStringLiteral("ex"));
            d.feeText = buildFee(d.ex, goods, budget);
            d.ut = number<int32_t>(e, "ut");
            d.utl = number<int32_t>(e, "utl");
            d.des = e.attribute(QStringLiteral("des"));
            d.rl = e.attribute(QStringLiteral("rl"));
            d.pz = e.attribute(QStringLiteral("pz"));
            d.prizeTable = buildPrizes(e, d.pz, goods, budget);
        }
        AllMatch = defs;
        AllMatchNum = m;
    } catch (const BadFile& bad) {
        AllMatchNum = 0;
        AllMatch = QVector<MatchDef>(1);
        std::fprintf(stderr, "match configuration refused: %s\n", bad.why.constData());
        return false;
    } catch (const TextsTooLong&) {
        AllMatchNum = 0;
        AllMatch = QVector<MatchDef>(1);
        std::fprintf(stderr, "match configuration refused: fee and prize texts above %lld characters\n",
                     static_cast<long long>(kTextPerByte * text.size()));
        return false;
    }
    return true;
}

// The copy at name in match/ as opened (not open: nothing): a regular file of at most the cap, read
// without following a link and never by an open that waits. Anything else is not a copy of ours.
SafeFile::Found readCopy(const SafeFile::Folder& folder, const QString& name, QByteArray* out) {
    if (!folder.IsOpen()) return SafeFile::Found::Nothing;
    return folder.Read(name, Mod_Match::kMatchFileMaxBytes, out);
}

void refusedUnreadable() {
    std::fprintf(stderr, "match configuration refused: %s\n",
                 XmlGuard::Describe(XmlGuard::Refusal::Unreadable));
}

} // namespace

namespace Mod_Match {

QString MatchFilePath(const QString& name) {
    // Letters, digits, "_" and "-" in dot-separated pieces: no folder, no leading dot, no "..".
    // ASCII classes spelt out: a caseless match would let the Kelvin sign pass for a k.
    static const QRegularExpression ok(QRegularExpression::anchoredPattern(
        QStringLiteral("[A-Za-z0-9_-]+(\\.[A-Za-z0-9_-]+)*\\.[Xx][Mm][Ll]")));
    // Device names stay devices whatever their extension on some systems: never one of those either.
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[0-9]|lpt[0-9])\\."),
                                           QRegularExpression::CaseInsensitiveOption);
    if (name.size() > 68 || !ok.match(name).hasMatch() || device.match(name).hasMatch()) return QString();
    return QDir(ProgramFolder::Path()).filePath(QStringLiteral("match/") + name);
}

bool GetMatchFileName() {
    if (Md5_Server.isEmpty() || MatchUrl.isEmpty()) {
        MatchOn = 0;
        MatchFileName.clear();
        MatchListReady = 0;
        return false;
    }
    MatchFileName = MatchUrl.split(QLatin1Char('/')).last().trimmed();
    if (MatchFilePath(MatchFileName).isEmpty()) {
        // The operator's only clue why matches stay off; the name is the server's, so it is escaped.
        const QByteArray line = "match configuration name refused: \"" + printable(MatchFileName) + "\"\n";
        std::fputs(line.constData(), stderr);
        MatchListReady = 0;
        return false;
    }
    return true;
}

SafeFile::Folder MatchFolder() {
    const QString folder = QDir(ProgramFolder::Path()).filePath(QStringLiteral("match"));
    SafeFile::Folder open = SafeFile::Folder::Own(folder);
    if (open.IsOpen()) return open;
    const QByteArray line =
        "match folder refused (a link, or not a folder of our own): \"" + printable(folder) + "\"\n";
    std::fputs(line.constData(), stderr);
    return open;
}

bool MatchFolderReady() {
    return MatchFolder().IsOpen();
}

bool checkMd5() {
    QByteArray copy;
    if (Md5_Server.isEmpty() || MatchFilePath(MatchFileName).isEmpty() ||
        readCopy(MatchFolder(), MatchFileName, &copy) != SafeFile::Found::File) {
        MatchListReady = 0;
        return false;
    }
    return Mod_Md5::MD5ByteArray(copy.size(), copy).compare(Md5_Server, Qt::CaseInsensitive) == 0;
}

bool GetAllMatch() {
    const QString name = MatchFileName.trimmed();
    const SafeFile::Folder folder = MatchFolder();
    QByteArray text;
    const SafeFile::Found found =
        MatchFilePath(name).isEmpty() ? SafeFile::Found::Nothing : readCopy(folder, name, &text);
    if (found != SafeFile::Found::File) {
        AllMatchNum = 0;
        AllMatch = QVector<MatchDef>(1);
        if (found == SafeFile::Found::Other)
            refusedUnreadable();
        else
            std::fputs("match configuration refused: no copy at its name\n", stderr);
        return false;
    }
    if (loadDocument(text)) return true;
    // A refused copy would pass the digest check at the next announcement and be read again: without
    // it, that announcement downloads the file instead.
    folder.Remove(name);
    return false;
}

bool LoadMatchFile(const QString& path) {
    QByteArray text;
    const SafeFile::Found found = SafeFile::Read(path, kMatchFileMaxBytes, &text);
    if (found == SafeFile::Found::File) return loadDocument(text);
    AllMatchNum = 0;
    AllMatch = QVector<MatchDef>(1);
    if (found == SafeFile::Found::Other) refusedUnreadable();
    return false;
}

bool LoadMatchText(const QByteArray& text) {
    return loadDocument(text);
}

QByteArray EscapedForLog(const QString& s) {
    return printable(s);
}

} // namespace Mod_Match
