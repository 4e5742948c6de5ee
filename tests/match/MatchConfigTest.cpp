// The configuration file: its name, its digest check and its loader.
#include "MatchFixture.h"
#include "match/Mod_Md5.h"
#include "platform/XmlGuard.h"
#include "support/FolderSwap.h"
#include "table/SeatRec.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>
#include <ostream>

namespace {

class MatchConfigTest : public MatchTest {
  protected:
    bool Load(const QByteArray& xml) {
        MatchFileName = QStringLiteral("cfg.xml");
        WriteFile(QStringLiteral("match/cfg.xml"), xml);
        return Mod_Match::GetAllMatch();
    }
    // One match with the given fee and prize texts, beside the example's goods.
    QByteArray WithMatch(const QString& ex, const QString& pz) {
        QByteArray x = ExampleConfig();
        const int a = static_cast<int>(x.indexOf("ex=\""));
        const int b = static_cast<int>(x.indexOf("\" ut="));
        x.replace(a, b - a + 1, QByteArray("ex=\"") + ex.toUtf8() + "\"");
        const int c = static_cast<int>(x.indexOf("pz=\""));
        const int d = static_cast<int>(x.indexOf("\"/>", c));
        x.replace(c, d - c + 1, QByteArray("pz=\"") + pz.toUtf8() + "\"");
        return x;
    }
};

TEST_F(MatchConfigTest, ExampleFileLoadsAsDescribed) {
    Region = 2;
    ASSERT_TRUE(Load(ExampleConfig()));
    ASSERT_EQ(MatchGoodsNum, 2);
    EXPECT_EQ(MatchGoods[1].id, 3);
    EXPECT_EQ(MatchGoods[1].price, 300);
    EXPECT_EQ(MatchGoods[1].sid, 472);
    EXPECT_EQ(MatchGoods[2].price, 60);
    EXPECT_EQ(MatchGoods[2].sid, 858);
    ASSERT_EQ(RoomChipNum, 2);
    EXPECT_EQ(RoomChip[2].id, QStringLiteral("other"));
    EXPECT_EQ(RoomChip[2].num, 5);
    ASSERT_EQ(AllMatchNum, 1);
    const MatchDef& m = AllMatch[1];
    EXPECT_EQ(m.id, 101);
    EXPECT_EQ(m.mtype, 2);
    EXPECT_EQ(m.utl, 8);
    EXPECT_EQ(m.ut, 64);
    EXPECT_EQ(m.feeText, QStringLiteral("500金币+10Chip"));
    ASSERT_EQ(m.prizeTable.upper(), 1);
    EXPECT_EQ(m.prizeTable.place[0], QStringLiteral("第1名"));
    EXPECT_EQ(m.prizeTable.reward[0], QStringLiteral("10000金币+翡翠奖励×5"));
    EXPECT_EQ(m.prizeTable.jade[0], QStringLiteral("5"));
    EXPECT_EQ(m.prizeTable.place[1], QStringLiteral("第2-3名"));
    EXPECT_EQ(m.prizeTable.reward[1], QStringLiteral("5000金币+20pcsChip"));
    EXPECT_EQ(m.prizeTable.jade[1], QString());
    EXPECT_EQ(Mod_Match::GetMatchType(101), 2);
    EXPECT_EQ(Mod_Match::GetMatchType(102), 1);
    // Another region reads the other price.
    Region = 1;
    ASSERT_TRUE(Load(ExampleConfig()));
    EXPECT_EQ(MatchGoods[1].price, 200);
}

TEST_F(MatchConfigTest, FeeAndPrizeGrammars) {
    struct Case {
        const char* ex;
        const char* pz;
        const char* fee;
        const char* reward0;
        const char* jade0;
        const char* place1;
    };
    const Case cases[] = {
        {"g:100;;3:1", "1;g:1", "100金币", "1金币", "", nullptr},
        {"3:1:2;g:5", "1;g:1", "", "1金币", "", nullptr},
        {"9:4;g:5", "1;g:1", "5金币", "1金币", "", nullptr},
        {"g:1", "1;g:10|2|3;g:5", "1金币", "10金币", "", ""},
        {"g:1", "1;g:0;g:-5;3:2", "1金币", "2pcsChip", "", nullptr},
        {"g:1", "1;1:2;1:3", "1金币", "翡翠奖励×2+翡翠奖励×3", "3", nullptr},
        {"g:1", "1; g:5", "1金币", "", "", nullptr},
        {"g:1", "1;g:5:6;3:1|2;g:7", "1金币", "", "", "第2名"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.ex) + " / " + c.pz);
        ASSERT_TRUE(Load(WithMatch(QString::fromUtf8(c.ex), QString::fromUtf8(c.pz))));
        const MatchDef& m = AllMatch[1];
        EXPECT_EQ(m.feeText, QString::fromUtf8(c.fee));
        EXPECT_EQ(m.prizeTable.reward[0], QString::fromUtf8(c.reward0));
        EXPECT_EQ(m.prizeTable.jade[0], QString::fromUtf8(c.jade0));
        if (c.place1) {
            EXPECT_EQ(m.prizeTable.place[1], QString::fromUtf8(c.place1));
        }
    }
}

TEST_F(MatchConfigTest, BrokenFilesLoadNothing) {
    const QByteArray good = ExampleConfig();
    auto without = [&](const char* what) {
        QByteArray x = good;
        x.replace(what, "");
        return x;
    };
    const QByteArray broken[] = {
        QByteArray("<config><matchinfo n=\"1\">"),                              // not well-formed
        QByteArray(),                                                           // empty
        QByteArray(good).replace("<matchinfo n=\"1\">", "<matchinfo n=\"0\">"), // no matches
        QByteArray(good).replace("<matchinfo n=\"1\">", "<matchinfo n=\"2\">"), // m2 missing
        QByteArray(good).replace("mtype=\"2\"", "mtype=\"two\""),               // mtype no number
        QByteArray(good).replace("utl=\"8\"", "utl=\"99999999999\""),           // too large
        QByteArray(good).replace("<item n=\"2\">", "<item n=\"-1\">"),          // negative count
        QByteArray(good).replace("<item n=\"2\">", "<item n=\"70000\">"),       // past 16 bits
        without("<matchinfo n=\"1\">"),
    };
    for (const QByteArray& x : broken) {
        ASSERT_TRUE(Load(good));
        EXPECT_FALSE(Load(x)) << x.left(60).toStdString();
        EXPECT_EQ(AllMatchNum, 0);
        EXPECT_EQ(AllMatch.size(), 1);
    }
    // A file without goods or rooms keeps the previous ones; a missing room entry stays empty.
    ASSERT_TRUE(Load(good));
    QByteArray noGoods = good;
    noGoods.replace("<item n=\"2\">", "<itemx n=\"2\">").replace("</item>", "</itemx>");
    noGoods.replace("<roomchipnum1 id=\"1\" num=\"10\"/>", "");
    ASSERT_TRUE(Load(noGoods));
    EXPECT_EQ(MatchGoodsNum, 2);
    EXPECT_EQ(RoomChip[1].id, QString());
    EXPECT_EQ(RoomChip[2].num, 5);
    // Numbers are read by their leading number, hexadecimal included.
    ASSERT_TRUE(Load(QByteArray(good)
                         .replace("ut=\"64\"", "ut=\" 6 4 people\"")
                         .replace("utl=\"8\"", "utl=\"&amp;H10\"")));
    EXPECT_EQ(AllMatch[1].ut, 64);
    EXPECT_EQ(AllMatch[1].utl, 16);
}

// How the loader read numbers before it read them by hand: the reading the files were written for.
double RegexReading(QString s) {
    static const QRegularExpression blanks(QStringLiteral("[ \\t\\r\\n]"));
    s.remove(blanks);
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
    static const QRegularExpression re(QStringLiteral("^([+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?)"));
    const QRegularExpressionMatch m = re.match(s);
    if (!m.hasMatch()) return 0;
    const double v = m.captured(1).toDouble();
    return std::isfinite(v) ? v : 0;
}

uint64_t Bits(double v) {
    return std::bit_cast<uint64_t>(v);
}

// The hand-written reading gives what the regular expression gave, to the bit (the sign of a zero
// included): on the tricky texts, and on every text of up to four characters from signs, points,
// exponents, blanks, prefixes, letters and digits of other scripts.
TEST(MatchConfigNumbers, ReadAsTheRegularExpressionReadThem) {
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"", 0},
        {" 12", 12},
        {"-3x", -3},
        {"1.5.2", 1.5},
        {"+4", 4},
        {"\xef\xbc\x91\xef\xbc\x92", 0}, // full-width 12
        {"1\xef\xbc\x91", 1},
        {"1e5", 100000},
        {"1E-2", 0.01},
        {"1e", 1},
        {"1e+", 1},
        {"2e+x", 2},
        {".5", 0.5},
        {".", 0},
        {".e1", 0},
        {"-.5e-1", -0.05},
        {"5.", 5},
        {"-0", -0.0},
        {"--1", 0},
        {"+", 0},
        {"0x10", 0},
        {"6 4 people", 64},
        {"\t\r\n7", 7},
        {"1\xc2\xa0"
         "2",
         1}, // a no-break space is no blank
        {"99999999999", 99999999999.0},
        {"1e400", 0},
        {"-1e400", 0},
        {"1e-400", 0},
        {"&H1F", 31},
        {"&hff", 255},
        {"& H 1 0", 16},
        {"&O17", 15},
        {"&O8", 0},
        {"&H", 0},
        {"&Hg", 0},
        {"&H-1", 0},
        {"&x12", 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Bits(RegexReading(text)), Bits(c.value)) << RegexReading(text);
        EXPECT_EQ(Bits(Mod_Match::LeadingNumber(text)), Bits(c.value)) << Mod_Match::LeadingNumber(text);
    }
    const QString huge = QStringLiteral("1") + QString(400, QLatin1Char('0'));
    for (const QString& t :
         {huge, huge + QStringLiteral(".5"), QStringLiteral("0.") + QString(400, u'0') + QStringLiteral("1"),
          QString(300, QLatin1Char('9')) + QStringLiteral("e-300")})
        EXPECT_EQ(Bits(Mod_Match::LeadingNumber(t)), Bits(RegexReading(t))) << t.left(20).toStdString();

    const QString alphabet = QString::fromUtf8("09+-.eE &HhOx\xef\xbc\x91\xd9\xa3\t");
    QString t;
    int differ = 0;
    std::function<void(int)> each = [&](int left) {
        if (Bits(Mod_Match::LeadingNumber(t)) != Bits(RegexReading(t)) && ++differ <= 10)
            ADD_FAILURE() << "\"" << t.toStdString() << "\": " << Mod_Match::LeadingNumber(t) << " against "
                          << RegexReading(t);
        if (left == 0) return;
        for (const QChar c : alphabet) {
            t.append(c);
            each(left - 1);
            t.chop(1);
        }
    };
    each(4);
    EXPECT_EQ(differ, 0);
}

// Goods g<n> down to g1 (a scan for each number finds it last), one match whose fee names the first
// 2000.
QByteArray GoodsInReverse(int n) {
    QByteArray x = "<config><item n=\"" + QByteArray::number(n) + "\">";
    for (int i = n; i >= 1; --i)
        x += "<g" + QByteArray::number(i) + " id=\"" + QByteArray::number(i) + "\" na=\"x\" price=\"1\"/>";
    QByteArray fee;
    for (int i = 1; i <= 2000 && i <= n; ++i)
        fee += QByteArray::number(i) + ":" + QByteArray::number(i) + ";";
    return x + "</item><matchinfo n=\"1\"><m1 id=\"101\" mtype=\"2\" ex=\"" + fee +
           "\" ut=\"1\" utl=\"1\" pz=\"1;g:1\"/></matchinfo></config>";
}

QByteArray Nested(int depth) {
    return "<config>" + QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth) +
           "<matchinfo n=\"1\"><m1 id=\"1\" mtype=\"1\" ut=\"1\" utl=\"1\"/></matchinfo></config>";
}

// What a server can make the client load: a file above the cap and one nested too deep are refused
// before a document is built (bench_files times them), and a list of the most entries the cap lets
// through is walked once. Each case finishes at once; a refused one loads nothing.
TEST_F(MatchConfigTest, LargeDeepAndLongFilesAreRefusedBeforeTheyAreBuilt) {
    const QByteArray good = ExampleConfig();
    QByteArray atCap = good;
    atCap.insert(atCap.indexOf("<config>"),
                 "<!--" + QByteArray(int(Mod_Match::kMatchFileMaxBytes) - good.size() - 7, 'x') + "-->");
    struct Case {
        const char* what;
        QByteArray file;
        bool loads;
    };
    const Case cases[] = {
        {"32767 goods in reverse order (1.3 MB)", GoodsInReverse(32767), false},
        {"200000 nested elements (1.4 MB)", Nested(200000), false},
        {"30000 nested elements within the cap", Nested(30000), false},
        {"17 levels", Nested(16), false},
        {"16 levels", Nested(15), true},
        {"the cap and one byte", atCap + " ", false},
        {"the cap", atCap, true},
        {"6000 goods in reverse order within the cap", GoodsInReverse(6000), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Load(good));
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(Load(c.file), c.loads);
        // Generous, to catch a freeze only (bench_files has the figures).
        EXPECT_LT(t.elapsed(), 5000);
        EXPECT_EQ(AllMatchNum, c.loads ? 1 : 0);
    }
    // The long list is read whole and in its numbers' order, and the fee finds every one of its goods.
    ASSERT_TRUE(Load(GoodsInReverse(6000)));
    ASSERT_EQ(MatchGoodsNum, 6000);
    EXPECT_EQ(MatchGoods[1].id, 1);
    EXPECT_EQ(MatchGoods[6000].id, 6000);
    EXPECT_TRUE(AllMatch[1].feeText.startsWith(QStringLiteral("1x+2x+3x")));
    EXPECT_EQ(AllMatch[1].feeText.count(QLatin1Char('x')), 2000);
}

// One goods of an n-character name and unit and one match whose fee and prize texts name it: `ex` and `pz`
// with "9" for its id.
QByteArray NamedOften(int n, const QByteArray& ex, const QByteArray& pz) {
    const QByteArray name(n, 'n');
    return "<config><item n=\"1\"><g1 id=\"9\" na=\"" + name + "\" un=\"" + name.left(n / 2) +
           "\" price=\"1\"/></item><matchinfo n=\"1\"><m1 id=\"1\" mtype=\"2\" ut=\"1\" utl=\"1\" ex=\"" +
           ex + "\" pz=\"" + pz + "\"/></matchinfo></config>";
}

// A goods name is written out for every piece that names it: a long name in many short pieces would cost
// their product (a 96 kB file, 512 M characters). Such a file is refused at once, with a line on the error
// output; fee and prize texts as long as a real file has load as before.
TEST_F(MatchConfigTest, TextsThatNameALongGoodsNameOverAndOverAreRefused) {
    QByteArray real = "<config><item n=\"40\">";
    for (int i = 1; i <= 40; ++i)
        real += "<g" + QByteArray::number(i) + " id=\"" + QByteArray::number(i + 20) +
                "\" na=\"豪华大礼包与参赛券组合第" + QByteArray::number(i) + "号\" un=\"个\" price=\"1\"/>";
    real += "</item><matchinfo n=\"200\">";
    for (int i = 1; i <= 200; ++i) {
        QByteArray pz;
        for (int line = 1; line <= 12; ++line)
            pz += QByteArray(line > 1 ? "|" : "") + QByteArray::number(line) +
                  ";g:" + QByteArray::number(1000 * line) + ";1:5;" + QByteArray::number(21 + line) + ":2;" +
                  QByteArray::number(40 + line % 20) + ":1";
        real += "<m" + QByteArray::number(i) + " id=\"" + QByteArray::number(i) +
                "\" na=\"周末杯\" mtype=\"2\" ut=\"64\" utl=\"8\" ex=\"g:500;21:1;22:1;23:1\" pz=\"" + pz +
                "\"/>";
    }
    real += "</matchinfo></config>";
    struct Case {
        const char* what;
        QByteArray file;
        int matches; // 0: refused
    };
    const Case cases[] = {
        {"a 32000-character name in 16000 fee pieces",
         NamedOften(32000, QByteArray("9:1;").repeated(16000), "1;g:1"), 0},
        {"the name in 16000 rewards of one prize line",
         NamedOften(32000, "g:1", "1;" + QByteArray("9:1;").repeated(16000)), 0},
        {"the name in 12000 prize lines", NamedOften(32000, "g:1", QByteArray("1;9:1|").repeated(12000)), 0},
        {"the name in a fee and a prize of three pieces each",
         NamedOften(32000, "9:1;9:2;9:3", "1;9:1;9:2|2;9:1"), 1},
        {"200 matches with twelve prize lines each, forty goods", real, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LE(c.file.size(), Mod_Match::kMatchFileMaxBytes);
        ASSERT_TRUE(Load(ExampleConfig()));
        QElapsedTimer t;
        t.start();
        testing::internal::CaptureStderr();
        EXPECT_EQ(Load(c.file), c.matches > 0);
        const std::string err = testing::internal::GetCapturedStderr();
        // Generous, to catch a freeze only (bench_files has the figures).
        EXPECT_LT(t.elapsed(), 5000);
        EXPECT_EQ(AllMatchNum, c.matches);
        if (c.matches > 0) {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_NE(err.find("match configuration refused: fee and prize texts"), std::string::npos) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
    }
    // The long name, read whole, in the few pieces that name it.
    ASSERT_TRUE(Load(NamedOften(32000, "9:1;9:2", "1;9:1")));
    EXPECT_EQ(AllMatch[1].feeText, QString(QStringLiteral("1") + QString(32000, u'n') + QStringLiteral("+2") +
                                           QString(32000, u'n')));
    EXPECT_EQ(AllMatch[1].prizeTable.reward[0].size(), 1 + 16000 + 32000);
    ASSERT_TRUE(Load(real));
    EXPECT_EQ(AllMatch[200].feeText,
              QStringLiteral("500金币+1豪华大礼包与参赛券组合第1号+1豪华大礼包与参赛券组合第2号+"
                             "1豪华大礼包与参赛券组合第3号"));
    EXPECT_EQ(AllMatch[200].prizeTable.reward[11],
              QStringLiteral(
                  "12000金币+翡翠奖励×5+2个豪华大礼包与参赛券组合第13号+1个豪华大礼包与参赛券组合第32号"));
    EXPECT_EQ(AllMatch[200].prizeTable.jade[11], QStringLiteral("5"));
}

// `file` made exactly `bytes` long by a comment before its root element.
QByteArray Padded(QByteArray file, qsizetype bytes) {
    const qsizetype fill = bytes - file.size() - 7;
    return fill < 0 ? file : file.insert(0, "<!--" + QByteArray(fill, 'x') + "-->");
}

// The fee and prize texts of a file, with the list's copy of each prize table, are held to eight characters
// per byte of the file: one budget for the whole file, however its matches share it, and one that counts
// the entrant counts the list writes in place of the jade amounts (an amount beyond 32 bits refuses the
// file: 1e307 would be written out in 308 digits for every reward).
TEST_F(MatchConfigTest, TheTextsOfAFileAndTheListsCopyAreHeldToEightCharactersAByte) {
    // A 2000-character name in 100 fee pieces: 200199 characters.
    const QByteArray fee = NamedOften(2000, QByteArray("9:1;").repeated(100), "1;g:1");
    // 100 matches, each of a 1000-character name in 10 fee pieces: 10019 characters a match, 1 M in all.
    QByteArray many = "<config><item n=\"1\"><g1 id=\"9\" na=\"" + QByteArray(1000, 'n') +
                      "\" price=\"1\"/></item><matchinfo n=\"100\">";
    for (int i = 1; i <= 100; ++i)
        many += "<m" + QByteArray::number(i) + " id=\"" + QByteArray::number(i) +
                "\" mtype=\"2\" ut=\"1\" utl=\"1\" ex=\"" + QByteArray("9:1;").repeated(10) + "\"/>";
    many += "</matchinfo></config>";
    // A fee of 100199 characters beside n jade rewards of 1e9, each 12 characters in the file's texts
    // and 24 in the list's copy at the least entrant count.
    auto jade = [](int n) {
        return Padded(
            NamedOften(1000, QByteArray("9:1;").repeated(100), "1;" + QByteArray("1:1e9;").repeated(n)),
            17000);
    };
    struct Case {
        const char* what;
        QByteArray file;
        bool loads;
    };
    const Case cases[] = {
        {"texts of 7 characters a byte", Padded(fee, 200199 / 7), true},
        {"texts of 9 characters a byte", Padded(fee, 200199 / 9), false},
        {"100 matches within 8 a byte each, 70 a byte in all", many, false},
        {"1000 jade rewards beside the fee", jade(1000), true},
        {"2000 jade rewards beside the fee, whose copy would pass 8 a byte", jade(2000), false},
        {"a jade amount of 2147483647", NamedOften(10, "g:1", "1;1:2147483647"), true},
        {"a jade amount of 2147483648", NamedOften(10, "g:1", "1;1:2147483648"), false},
        {"jade amounts of 1e307", NamedOften(10, "g:1", "1;" + QByteArray("1:1e307;").repeated(30000)),
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LE(c.file.size(), Mod_Match::kMatchFileMaxBytes);
        testing::internal::CaptureStderr();
        const bool loaded = Load(c.file);
        const std::string err = testing::internal::GetCapturedStderr();
        ASSERT_EQ(loaded, c.loads) << err;
        if (!loaded) {
            EXPECT_EQ(err.rfind("match configuration refused: ", 0), 0u) << err;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            continue;
        }
        // Every match in the list with its copy of the prize table, at the entrant count that writes the
        // longest counts.
        CurMatch = QVector<MatchCur>(AllMatchNum + 1);
        CurMatchNum = AllMatchNum;
        qsizetype built = 0;
        for (int i = 1; i <= AllMatchNum; ++i) {
            CurMatch[i].CId = AllMatch[i].id;
            CurMatch[i].DefIdx = static_cast<int16_t>(i);
            ASSERT_TRUE(Mod_Match::SetCurMatchPrize(CurMatch[i].CId, std::numeric_limits<int32_t>::min(),
                                                    std::nullopt));
            const PrizeTable& copy = CurMatch[i].Prize;
            built += AllMatch[i].feeText.size();
            for (int j = 0; j <= copy.upper(); ++j)
                built += copy.place[j].size() + copy.reward[j].size() + copy.jade[j].size();
        }
        EXPECT_LE(built, 8 * c.file.size());
    }
    // The counts the copy writes.
    ASSERT_TRUE(Load(NamedOften(10, "g:1", "1;1:2147483647;1:2147483647")));
    CurMatch = QVector<MatchCur>(2);
    CurMatchNum = 1;
    CurMatch[1].CId = 1;
    CurMatch[1].DefIdx = 1;
    ASSERT_TRUE(Mod_Match::SetCurMatchPrize(1, std::numeric_limits<int32_t>::min(), std::nullopt));
    EXPECT_EQ(CurMatch[1].Prize.reward[0],
              QStringLiteral("-4611686016279904256个翡翠+-4611686016279904256个翡翠"));
}

// The example with `extra` just inside the root element and `prolog` before it.
QByteArray Around(const QByteArray& prolog, const QByteArray& extra) {
    QByteArray x = ExampleConfig();
    x.insert(x.indexOf("<config>") + 8, extra);
    return x.insert(x.indexOf("<config>"), prolog);
}

// Default attributes of an element that never occurs, declared in the document type.
QByteArray Declared(int n) {
    QByteArray x = "<!DOCTYPE config [<!ATTLIST z";
    for (int i = 0; i < n; ++i)
        x += " a" + QByteArray::number(i, 36) + " CDATA \"\"";
    return x + ">]>";
}

} // namespace

namespace XmlGuard {
void PrintTo(Refusal why, std::ostream* os) {
    *os << Describe(why) << " (" << static_cast<int>(why) << ")";
}
} // namespace XmlGuard

namespace {

// Crafted texts under the cap: each is refused or loaded in milliseconds, for the reason the guard gives
// before the document reader could spend seconds on it, and the texts a server may really send
// (entities, CDATA, comments, a document type, prefixes, other encodings) still load.
TEST_F(MatchConfigTest, CraftedTextsAreRefusedOrLoadedAtOnce) {
    const QByteArray good = ExampleConfig();
    QByteArray crowded = "<config><matchinfo n=\"1\"><m1 id=\"1\" mtype=\"1\" ut=\"1\" utl=\"1\"";
    for (int i = 0; crowded.size() < 250000; ++i)
        crowded += " a" + QByteArray::number(i, 36) + "=\"\"";
    crowded += "/></matchinfo></config>";
    QByteArray laughs = "<!DOCTYPE config [<!ENTITY l0 \"lol\">";
    for (int i = 1; i <= 9; ++i)
        laughs += "<!ENTITY l" + QByteArray::number(i) + " \"" +
                  QByteArray("&l" + QByteArray::number(i - 1) + ";").repeated(10) + "\">";
    laughs += "]>";
    const QByteArray equalsSigns = QByteArray(" = ").repeated(300);
    QByteArray utf16;
    utf16.append("\xff\xfe");
    for (const QChar c : QString::fromUtf8(QByteArray(good).replace("encoding=\"UTF-8\"", "")))
        utf16.append(static_cast<char>(c.unicode() & 0xff)).append(static_cast<char>(c.unicode() >> 8));
    using R = XmlGuard::Refusal;
    struct Case {
        const char* what;
        QByteArray file;
        R refusal;
    };
    const Case cases[] = {
        {"an undeclared prefix, then 87000 unclosed elements",
         "<match><x:a/>" + QByteArray("<a>").repeated(87000), R::TooDeep},
        {"an undeclared prefix, then 36000 nested elements",
         Around("", "<x:a/>" + QByteArray("<a>").repeated(36000) + QByteArray("</a>").repeated(36000)),
         R::TooDeep},
        {"87000 unclosed elements", "<config>" + QByteArray("<a>").repeated(87000), R::TooDeep},
        {"a 4000-character entity 60000 times",
         "<!DOCTYPE config [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]><config a=\"" +
             QByteArray("&e;").repeated(60000) + "\"/>",
         R::ReaderError},
        {"entities nested ten deep", Around(laughs, "<a b=\"&l9;\"/>"), R::ReaderError},
        {"an entity that opens elements", Around("<!DOCTYPE config [<!ENTITY e \"<a><a><a><a>\">]>", "&e;"),
         R::ReaderError},
        {"a 100000-character default attribute on 30000 elements",
         Around("<!DOCTYPE config [<!ATTLIST a d CDATA \"" + QByteArray(100000, 'x') + "\">]>",
                QByteArray("<a/>").repeated(30000)),
         R::Declarations},
        {"35000 attributes on one element", crowded, R::CrowdedTag},
        {"16000 attribute declarations", Around(Declared(16000), ""), R::Declarations},
        {"8000 attribute declarations and 30000 empty elements",
         Around(Declared(8000), QByteArray("<a/>").repeated(30000)), R::Declarations},
        {"a parameter entity that brings a declaration in",
         Around("<!DOCTYPE config [<!ENTITY % d \"<!ATTLIST a b CDATA 'c'>\"> %d;]>", "<a/>"),
         R::Declarations},
        {"an element declaration", Around("<!DOCTYPE config [<!ELEMENT config ANY>]>", ""), R::Declarations},
        {"badly encoded UTF-8", QByteArray(good).replace("Weekend", "\xff\xfe"), R::BadEncoding},
        {"an undeclared prefix alone", Around("", "<x:note/>"), R::None},
        {"a declared prefix on the root",
         QByteArray(good)
             .replace("<config>", "<c:config xmlns:c=\"urn:c\">")
             .replace("</config>", "</c:config>"),
         R::None},
        {"an entity in an attribute",
         Around("<!DOCTYPE config [<!ENTITY cup \"Weekend C&#117;p\">]>", "")
             .replace("\"Weekend Cup\"", "\"&cup;\""),
         R::None},
        {"50000 predefined entities", QByteArray(good).replace("a chip", QByteArray("&amp;").repeated(50000)),
         R::None},
        {"a 200000-character CDATA section",
         Around("", "<![CDATA[" + QByteArray("<a>").repeated(66000) + "]]>"), R::None},
        {"a document type with brackets, quotes and '>' in its subset",
         Around("<!DOCTYPE config SYSTEM \"a]b>.dtd\" [<!-- it's ] > --><!ENTITY q \"'>]\"><?pi ' ?>]>", ""),
         R::None},
        {"'=' in a comment, a CDATA section and a value",
         Around("<!--" + equalsSigns + "-->",
                "<![CDATA[" + equalsSigns + "]]><a b=\"" + equalsSigns + "\"/>"),
         R::None},
        {"UTF-16 with a byte-order mark", utf16, R::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LE(c.file.size(), Mod_Match::kMatchFileMaxBytes);
        ASSERT_TRUE(Load(good));
        const bool loads = c.refusal == R::None;
        XmlGuard::Refusal why = R::None;
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(XmlGuard::Parse(c.file, Mod_Match::kMatchFileMaxBytes, Mod_Match::kMatchFileMaxDepth, &why)
                      .has_value(),
                  loads);
        EXPECT_EQ(why, c.refusal);
        EXPECT_EQ(Load(c.file), loads);
        // Generous, to catch a freeze only (bench_files has the figures).
        EXPECT_LT(t.elapsed(), 1000);
        EXPECT_EQ(AllMatchNum, loads ? 1 : 0);
        if (loads) {
            EXPECT_EQ(AllMatch[1].na, QStringLiteral("Weekend Cup"));
        }
    }
    // A server's own encoding, declared.
    QStringEncoder gbk("GBK");
    ASSERT_TRUE(gbk.isValid());
    const QByteArray named = gbk.encode(
        QString::fromUtf8(QByteArray(good).replace("UTF-8", "GBK").replace("Weekend Cup", "周末杯")));
    ASSERT_TRUE(Load(named));
    EXPECT_EQ(AllMatch[1].na, QStringLiteral("周末杯"));
}

TEST_F(MatchConfigTest, FileNameRule) {
    struct Case {
        const char* url;
        bool ok;
        const char* name;
    };
    const Case cases[] = {
        {"http://h/a/match_1.xml", true, "match_1.xml"},
        {"http://h/a/m-2.xml  ", true, "m-2.xml"},
        {"m.xml", true, "m.xml"},
        {"http://h/a/", false, ""},
        {"http://h/a/..", false, ".."},
        {"http://h/a\\b.xml", false, "a\\b.xml"},
        {"http://h/cfg.xml?v=2", false, "cfg.xml?v=2"},
        {"http://h/CON", false, "CON"},
        {"http://h/con.xml", false, "con.xml"},
        {"http://h/Lpt1.xml", false, "Lpt1.xml"},
        {"http://h/console.xml", true, "console.xml"},
        {"http://h/.xml", false, ".xml"},
        {"http://h/tmp.txt", false, "tmp.txt"},
        {"http://h/match.v2.xml", true, "match.v2.xml"},
        {"http://h/Match.XML", true, "Match.XML"},
        {"http://h/a.b-c_d.Xml", true, "a.b-c_d.Xml"},
        {"http://h/a..xml", false, "a..xml"},
        {"http://h/..a.xml", false, "..a.xml"},
        {"http://h/.hidden.xml", false, ".hidden.xml"},
        {"http://h/a.xml.", false, "a.xml."},
        {"http://h/a.xml.bak", false, "a.xml.bak"},
        {"http://h/a b.xml", false, "a b.xml"},
        {"http://h/con.v2.xml", false, "con.v2.xml"},
        {"http://h/\xe6\xaf\x94\xe8\xb5\x9b.xml", false, "\xe6\xaf\x94\xe8\xb5\x9b.xml"},
    };
    for (const Case& c : cases) {
        Md5_Server = QStringLiteral("abc");
        MatchUrl = QString::fromUtf8(c.url);
        MatchOn = MatchListReady = -1;
        testing::internal::CaptureStderr();
        EXPECT_EQ(Mod_Match::GetMatchFileName(), c.ok) << c.url;
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(MatchFileName, QString::fromUtf8(c.name)) << c.url;
        EXPECT_EQ(MatchListReady, c.ok ? -1 : 0) << c.url;
        EXPECT_EQ(MatchOn, -1) << c.url;
        // A refused name is one line on the error output that names it; a used one says nothing.
        if (c.ok) {
            EXPECT_EQ(err, "") << c.url;
        } else {
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
            EXPECT_EQ(err.back(), '\n');
        }
        const std::string name = c.name;
        if (!c.ok && std::all_of(name.begin(), name.end(), [](char ch) { return ch > ' ' && ch != '\\'; })) {
            EXPECT_NE(err.find("\"" + name + "\""), std::string::npos) << err;
        }
    }
    // What the server wrote cannot move the operator's terminal: control and other characters are escaped.
    MatchUrl = QStringLiteral("http://h/a\x1b[2J\n\u6bd4.xml");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Mod_Match::GetMatchFileName());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("\"a\\u001b[2J\\u000a\\u6bd4.xml\""), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(Mod_Match::MatchFilePath(QString(64, QLatin1Char('a')) + QStringLiteral(".xml")).size() > 0);
    EXPECT_TRUE(Mod_Match::MatchFilePath(QString(65, QLatin1Char('a')) + QStringLiteral(".xml")).isEmpty());
    // No address or digest: off.
    MatchUrl.clear();
    EXPECT_FALSE(Mod_Match::GetMatchFileName());
    EXPECT_EQ(MatchOn, 0);
    EXPECT_EQ(MatchFileName, QString());
}

TEST_F(MatchConfigTest, DigestCheckIgnoresCaseAndNeedsTheFile) {
    MatchFileName = QStringLiteral("cfg.xml");
    Md5_Server = QStringLiteral("D41D8CD98F00B204E9800998ECF8427E");
    MatchListReady = -1;
    EXPECT_FALSE(Mod_Match::checkMd5());
    EXPECT_EQ(MatchListReady, 0);
    WriteFile(QStringLiteral("match/cfg.xml"), QByteArray());
    MatchListReady = -1;
    EXPECT_TRUE(Mod_Match::checkMd5());
    WriteFile(QStringLiteral("match/cfg.xml"), "x");
    EXPECT_FALSE(Mod_Match::checkMd5());
    EXPECT_EQ(MatchListReady, -1); // a stale copy changes no flag
    // The file must be inside match/, never directly in the program folder.
    WriteFile(QStringLiteral("cfg2.xml"), QByteArray());
    MatchFileName = QStringLiteral("cfg2.xml");
    EXPECT_FALSE(Mod_Match::checkMd5());
}

// match/ and a link to a folder elsewhere trade places while the copy is checked and loaded: what is read
// is always match/'s own copy, never the one where the link leads, though that one has the announced
// digest.
TEST_F(MatchConfigTest, TheCopyIsReadThroughTheFolderNeverThroughALinkPutAtItsName) {
    QTemporaryDir outside;
    QByteArray other = ExampleConfig();
    other.replace("Weekend Cup", "Other Cup");
    {
        QFile f(outside.filePath(QStringLiteral("cfg.xml")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(other);
    }
    WriteFile(QStringLiteral("match/cfg.xml"), ExampleConfig());
    const QString swap = QDir(home).filePath(QStringLiteral("swap"));
    ASSERT_TRUE(QFile::link(outside.path(), swap));
    MatchFileName = QStringLiteral("cfg.xml");
    Md5_Server = Mod_Md5::MD5ByteArray(other.size(), other);
    int loads = 0;
    testing::internal::CaptureStderr(); // "match folder refused" whenever the link stands there
    {
        FolderSwap swapper(QDir(home).filePath(QStringLiteral("match")), swap);
        for (int i = 0; i < 300; ++i) {
            swapper.Turn();
            EXPECT_FALSE(Mod_Match::checkMd5()) << i;
            swapper.Turn();
            if (Mod_Match::GetAllMatch()) {
                ++loads;
                EXPECT_EQ(AllMatch[1].na, QStringLiteral("Weekend Cup")) << i;
            }
        }
    }
    testing::internal::GetCapturedStderr();
    EXPECT_GT(loads, 0);
    QFile f(outside.filePath(QStringLiteral("cfg.xml")));
    EXPECT_EQ(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>"), other);
}

} // namespace
