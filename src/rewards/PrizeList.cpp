// The prize winner lists: command 94's records merged into the nine newest and the three big prizes, and
// the list panel drawn from them.
#include "link/MainForm.h"
#include "match/Mod_Match.h"
#include "platform/ResImage.h"
#include "rewards/Mod_prize_chip.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QStringDecoder>
#include <QTimeZone>
#include <cmath>

QVector<PrizeWinner> prizesorts(10);
QVector<PrizeWinner> BigPrizes(4);
int16_t BigPrizeCount = 0;
int16_t prizeNeedUpdate = 0;
int16_t prizeFirstOpen = -1;
int16_t PrizeColWidth[6] = {120, 130, 105, 140, 120, 90};
int16_t PrizeLeft = 60, PrizeTop = 60, PrizeRowHeight = 20;
QVector<QStringList> PrizeRowsDrawn;

namespace {

// The four row colours of the ranking lists: gold, green, cyan, white.
const QColor kRowColours[4] = {QColor(255, 229, 0), QColor(3, 255, 0), QColor(0, 254, 255),
                               QColor(255, 255, 255)};

uint32_t le(const Frame& f, int p, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = v << 8 | f[p + i];
    return v;
}

// 32-bit wire numbers above the signed range do not occur; they are kept within it.
int32_t le32(const Frame& f, int p) {
    return static_cast<int32_t>(std::min<uint32_t>(le(f, p, 4), 0x7FFFFFFFu));
}

QString gbk(const QByteArray& bytes) {
    QStringDecoder dec("GBK");
    return dec.decode(bytes);
}

// The name: up to the first zero byte of its 16 bytes; a lead byte in the last takes the next byte.
QString nameAt(const Frame& f, int p) {
    QByteArray b;
    for (int i = p; i <= p + 15 && f[i] != 0; ++i) {
        b.append(static_cast<char>(f[i]));
        if (f[i] >= 0x80) b.append(static_cast<char>(f[++i]));
    }
    return gbk(b);
}

// The note: 24 bytes; a character that would start in the last two bytes (the last three for a
// double-byte one) is left out and "..." shows that the text goes on.
QString noteAt(const Frame& f, int p) {
    QByteArray b;
    const int end = p + 24;
    for (int i = p; i < end && f[i] != 0;) {
        const bool wide = f[i] >= 0x80;
        if ((wide && i >= end - 3) || (!wide && i >= end - 2)) return gbk(b) + QStringLiteral("...");
        b.append(static_cast<char>(f[i]));
        if (wide) b.append(static_cast<char>(f[i + 1]));
        i += wide ? 2 : 1;
    }
    return gbk(b);
}

void clearRecord(PrizeWinner& r) {
    r = PrizeWinner{};
    r.ItemIds = QVector<int32_t>(1);
    r.ItemNums = QVector<int32_t>(1);
}

// Offers a record to the big prizes: it takes an empty slot or one of its kind that is older.
void offerBig(const PrizeWinner& l) {
    if (l.Kind == 255 || l.ID <= 0) return;
    for (int k = 1; k <= 3; ++k) {
        if (BigPrizes[k].ID == l.ID) return;
        if (BigPrizes[k].ID < l.ID && (BigPrizes[k].Kind == l.Kind || BigPrizes[k].ID == 0)) {
            BigPrizes[k] = l;
            return;
        }
    }
}

} // namespace

namespace Mod_prize_chip {

void ClearPrizeLists() {
    prizeNeedUpdate = 0;
    prizeFirstOpen = -1;
    prizesorts = QVector<PrizeWinner>(10);
    for (PrizeWinner& r : prizesorts)
        clearRecord(r);
    BigPrizeCount = 0;
    BigPrizes = QVector<PrizeWinner>(4);
    for (PrizeWinner& r : BigPrizes)
        clearRecord(r);
    PrizeRowsDrawn.clear();
}

void Send94(int32_t n) {
    Frame f{};
    f[3] = 94;
    for (int i = 0; i < 4; ++i)
        f[16 + i] = static_cast<uint8_t>(static_cast<uint32_t>(n) >> (8 * i));
    Mod_Match::SendMatchCmd(f);
}

// 94: 16 kind (4 winner records), 17 255 = more wait, 18 c, then c records from 19, each 56 + 6 n bytes:
//     0-3 ID, 4-19 name, 20-23 time, 24-47 note, 48-49 short number, 50-53 long number, 54 n, n items of
//     6 bytes (16-bit goods id, 32-bit amount), then the kind. Reading stops at the last record that
//     ends inside the frame.
void RecvPrizeList(const Frame& msg) {
    if (msg[16] != 4) return;
    if (msg[17] == 255) prizeNeedUpdate = -1;
    const int c = msg[18];
    int p = 19;
    for (int r = 0; r < c; ++r) {
        if (p + 55 >= kFrameSize) break;
        const int n = msg[p + 54];
        if (p + 55 + 6 * n >= kFrameSize) break;
        PrizeWinner rec;
        rec.ID = le32(msg, p);
        rec.Name = nameAt(msg, p + 4);
        rec.Time = le32(msg, p + 20);
        rec.Note = noteAt(msg, p + 24);
        rec.ShortNum = static_cast<int16_t>(std::min<uint32_t>(le(msg, p + 48, 2), 0x7FFF));
        rec.LongNum = le32(msg, p + 50);
        rec.ItemCount = static_cast<uint8_t>(n);
        rec.ItemIds = QVector<int32_t>(n + 1);
        rec.ItemNums = QVector<int32_t>(n + 1);
        for (int j = 1; j <= n; ++j) {
            const int q = p + 55 + 6 * (j - 1);
            rec.ItemIds[j] = static_cast<int32_t>(le(msg, q, 2));
            rec.ItemNums[j] = le32(msg, q + 2);
        }
        rec.Kind = msg[p + 55 + 6 * n];
        InsertPrizeRecord(rec);
        p += 56 + 6 * n;
    }
    MainForm& mf = MainForm::instance();
    if (mf.Pic_prizesort && !mf.Pic_prizesort->isHidden()) DrawPrizeSortList();
}

void InsertPrizeRecord(const PrizeWinner& rec) {
    PrizeWinner left;
    clearRecord(left);
    bool placed = false;
    for (int i = 1; i <= 9; ++i) {
        if (prizesorts[i].ID == rec.ID) {
            placed = true;
            break;
        }
        if (prizesorts[i].ID < rec.ID) {
            for (int j = 9; j >= i + 1; --j) {
                if (prizesorts[j - 1].ID <= 0) continue;
                // The record about to leave the rows shown may still be a big prize.
                if (j == 9 - BigPrizeCount) left = prizesorts[j];
                prizesorts[j] = prizesorts[j - 1];
            }
            prizesorts[i] = rec;
            placed = true;
            break;
        }
    }
    if (!placed) left = rec;
    offerBig(left);
    if (left.Kind != 255 && left.ID > 0) {
        BigPrizeCount = 0;
        for (int k = 1; k <= 3; ++k)
            BigPrizeCount += BigPrizes[k].ID > 0;
    }
    if (!placed) offerBig(prizesorts[9 - BigPrizeCount]);
}

QString BuildPrizeText(uint8_t count, const QVector<int32_t>& ids, const QVector<int32_t>& nums) {
    QString s;
    for (int j = 1; j <= count && j < ids.size() && j < nums.size(); ++j) {
        const int16_t g = FindGoodsIndex(ids[j]);
        if (g <= 0) continue;
        s += MatchGoods[g].na + QString::number(nums[j]) + MatchGoods[g].un + QLatin1Char(' ');
    }
    return s;
}

int16_t FindGoodsIndex(int32_t goodsId) {
    for (int i = 0; i < MatchGoods.size(); ++i)
        if (MatchGoods[i].id == goodsId) return static_cast<int16_t>(i);
    return -1;
}

// Rows 1 to 9 from the newest; the last BigPrizeCount rows show the big prizes. The time is shown in
// UTC+8 whatever the computer's zone.
void DrawPrizeSortList() {
    MainForm& mf = MainForm::instance();
    PrizeRowsDrawn.clear();
    if (!mf.Pic_prizesort || !mf.PrizeSortCanvas) return;
    QLabel* canvas = mf.PrizeSortCanvas;
    QPixmap pm(mf.Pic_prizesort->size());
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(10);
    p.setFont(font);
    const QFontMetrics fm(font);
    int x[6];
    x[0] = PrizeLeft;
    for (int c = 1; c < 6; ++c)
        x[c] = x[c - 1] + PrizeColWidth[c - 1];
    const QTimeZone china = QTimeZone(8 * 3600);
    for (int i = 1; i <= 9; ++i) {
        if (prizesorts[i].ID <= 0) break;
        const PrizeWinner& r = i + BigPrizeCount > 9 ? BigPrizes[i + BigPrizeCount - 9] : prizesorts[i];
        const int y = (i + 1) * PrizeRowHeight + PrizeTop + (PrizeRowHeight - 28) / 2 + 3;
        p.setPen(kRowColours[i <= 3 ? i - 1 : 3]);
        const QStringList texts = {
            QDateTime::fromSecsSinceEpoch(r.Time, china).toString(QStringLiteral("MM-dd hh:mm")),
            r.Note,
            r.Name,
            QString::number(r.LongNum),
            BuildPrizeText(r.ItemCount, r.ItemIds, r.ItemNums),
            QString::number(r.ShortNum),
        };
        for (int c = 0; c < 6; ++c) {
            const int left = x[c] - static_cast<int>(std::lround(fm.horizontalAdvance(texts[c]))) / 2;
            p.drawText(left, y + fm.ascent(), texts[c]);
        }
        PrizeRowsDrawn.push_back(texts);
    }
    p.end();
    canvas->setGeometry(0, 0, pm.width(), pm.height());
    canvas->setPixmap(pm);
    canvas->repaint();
}

} // namespace Mod_prize_chip
