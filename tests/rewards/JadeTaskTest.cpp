/*
 * Checks the jade reward at the end of a hand: how jadetask.xml fills JadeLevels and JadeTasks,
 * and how a notice text or result frame drives the jade digits, the prize roll and the score
 * sheet. The tests share global flags, in which -1 stands for on and 0 for off, and a clock moved
 * by hand. The usual order is InitJadeTask, then handEnds to arm the wait, then a notice, then
 * ticks of 50 ms until the sheet appears. The last tests feed oversized or costly files, which
 * must leave the jade tables empty without delaying the start.
 */
#include "claims/SettleFixture.h"

#include "controls/APNG.h"
#include "match/Mod_Match.h"

#include <QElapsedTimer>
#include <QFile>

namespace {

class JadeTask : public SettleFixture {
  public:
    // A failed open leaves just this helper, not the calling test. The file is closed when f goes
    // out of scope, so its content is complete before InitJadeTask reads it.
    void writeXml(const QByteArray& text) {
        QFile f(home.filePath(QStringLiteral("jadetask.xml")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    // One main tick: the prize roll, then jade steps 1 and 2.
    static void tick() {
        Clock::Advance(50);
        // Each flag is read when its turn comes, and the roll stands first: a roll started by a
        // jade step below makes its first move in the next tick.
        if (MyPrizeAnimOn) Mod_prize_chip::RollMyPrize();
        if (JadeStep1On) Mod_Jadetask::JadeAnimStep1();
        if (JadeStep2On) Mod_Jadetask::JadeAnimStep2();
    }
    static void ticks(int n) {
        for (int i = 0; i < n; ++i)
            tick();
    }
    // exists() is asked first, so a sheet that has not been built yet counts as not shown.
    static bool sheetShown() { return Score::exists() && !Score::instance().isHidden(); }
    // The hand ends: the sheet is built and its step armed.
    static void handEnds() {
        // Set before the call, so that ShowScoreSheet finds a result pending.
        HandResultPending = -1;
        Operate::ShowScoreSheet();
    }
};

// Both lists stand in reverse order, lvl2 is absent, and an unknown attribute and element are
// mixed in, so a reader that goes by position would fail.
const QByteArray kGood = R"(<?xml version="1.0" encoding="UTF-8"?>
<jade>
  <task n="2">
    <task_2 id="12" des="打一局" des2="赢一局" prize="5:100;7:2" extra="x"/>
    <task_1 id="-3.4" des="" des2="" prize="1:1"/>
  </task>
  <other/>
  <rank n="3">
    <lvl3 color="255" mutiple="2.5"/>
    <lvl1 color="16711680" mutiple="4abc"/>
  </rank>
</jade>)";

TEST_F(JadeTask, ConfigurationIsReadByName) {
    writeXml(kGood);
    Mod_Jadetask::InitJadeTask();
    // The tables count from 1 and keep slot 0 unused: n="3" gives 4 entries.
    ASSERT_EQ(JadeLevels.size(), 4);
    EXPECT_EQ(JadeLevels[1].color, 16711680);
    // The leading number counts and the rest is dropped: "4abc" reads as 4.
    EXPECT_EQ(JadeLevels[1].mutiple, 4);
    EXPECT_EQ(JadeLevels[2].level, 0); // no lvl2: stays empty
    EXPECT_EQ(JadeLevels[3].level, 3);
    EXPECT_EQ(JadeLevels[3].mutiple, 2); // halves to even
    ASSERT_EQ(JadeTasks.size(), 3);
    // "-3.4" is rounded to a whole number, sign kept.
    EXPECT_EQ(JadeTasks[1].id, -3);
    EXPECT_EQ(JadeTasks[2].id, 12);
    EXPECT_EQ(JadeTasks[2].des2, QStringLiteral("赢一局"));
    EXPECT_EQ(JadeTasks[2].prizeCount, 2);
    // The pairs of "5:100;7:2" are split into two parallel lists: the numbers before the colons
    // here, those after them in prizeB.
    EXPECT_EQ(JadeTasks[2].prizeA, (QVector<int32_t>{5, 7}));
    EXPECT_EQ(JadeTasks[2].prizeB, (QVector<int32_t>{100, 2}));
}

TEST_F(JadeTask, MissingOrMalformedFileLeavesJadeOff) {
    // One fault refuses the whole file. In turn: text cut off, a colour that is no number, a
    // semicolon after the last prize pair, des2 missing, a mutiple of 256, a count above 32767, a
    // negative count.
    const QByteArray bad[] = {
        "", // no file
        "<jade><rank n='2'>",
        R"(<jade><rank n="1"><lvl1 color="red" mutiple="1"/></rank></jade>)",
        R"(<jade><task n="1"><task_1 id="1" des="" des2="" prize="5:100;"/></task></jade>)",
        R"(<jade><task n="1"><task_1 id="1" des="" prize="5:1"/></task></jade>)",
        R"(<jade><rank n="1"><lvl1 color="1" mutiple="256"/></rank></jade>)",
        R"(<jade><rank n="40000"/></jade>)",
        R"(<jade><task n="-1"/></jade>)",
    };
    for (const QByteArray& text : bad) {
        SetUp();
        if (!text.isEmpty()) writeXml(text);
        Mod_Jadetask::InitJadeTask();
        EXPECT_EQ(JadeLevels.size(), 1) << text.constData();
        EXPECT_EQ(JadeTasks.size(), 1) << text.constData();
        MainForm& mf = MainForm::instance();
        // The display controls must exist even when the configuration is refused, since a notice
        // may still use them.
        ASSERT_NE(mf.APNG_Jadefinish, nullptr);
        EXPECT_TRUE(mf.APNG_Jadefinish->isHidden());
        EXPECT_EQ(mf.APNG_JadeNum.size(), 1);
    }
}

TEST_F(JadeTask, EmptyCountsGiveEmptyTables) {
    // A count without a number acts as 0, leaving slot 0 alone in each table.
    writeXml(R"(<jade><rank n=""/><task n="abc"/></jade>)");
    Mod_Jadetask::InitJadeTask();
    EXPECT_EQ(JadeLevels.size(), 1);
    EXPECT_EQ(JadeTasks.size(), 1);
}

TEST_F(JadeTask, DisplayControlsArePlaced) {
    ScaleX = ScaleY = 0.78125f;
    Mod_Jadetask::InitJadeTask();
    // The places are worked out inside InitJadeTask, so restoring the global scale does not move
    // the controls checked below.
    ScaleX = ScaleY = 1.0f;
    MainForm& mf = MainForm::instance();
    EXPECT_EQ(mf.APNG_Jadefinish->geometry(), QRect(266, 134, 273, 273));
    EXPECT_EQ(mf.APNG_JadeKuang->geometry(), QRect(243, 368, 418, 86));
    EXPECT_EQ(mf.APNG_JadeNum[0]->geometry(), QRect(348, 391, 22, 29));
    EXPECT_TRUE(mf.APNG_Jadefinish->Running());
    EXPECT_EQ(mf.APNG_Jadefinish->ResourceId(), 803);
    EXPECT_EQ(mf.APNG_Jadefinish->FrameCount(), 16);
    EXPECT_FALSE(mf.APNG_JadeNum[0]->FramePicture().isNull()) << "the digit strip is drawn";
}

TEST_F(JadeTask, NoJadeShowsTheSheetAfter2001Ms) {
    Mod_Jadetask::InitJadeTask();
    handEnds();
    // 40 ticks make 2000 ms, just short of the 2001 ms wait; the next one reaches 2050.
    ticks(40);
    EXPECT_FALSE(sheetShown());
    tick();
    EXPECT_TRUE(sheetShown());
}

TEST_F(JadeTask, JadeAmountShowsDigitsForFiveSecondsThenTheSheet) {
    Mod_Jadetask::InitJadeTask();
    handEnds();
    ASSERT_TRUE(Mod_Jadetask::RecvJadeNotice(QStringLiteral("0;0;0;25")));
    MainForm& mf = MainForm::instance();
    ASSERT_EQ(mf.APNG_JadeNum.size(), 2);
    const int left = mf.APNG_JadeKuang->x();
    // The digits are centred on 200 in steps of 20: two start at 180, a single one at 190.
    EXPECT_EQ(mf.APNG_JadeNum[0]->x() - left, 180);
    EXPECT_EQ(mf.APNG_JadeNum[1]->x() - left, 200);
    EXPECT_EQ(mf.APNG_JadeNum[0]->CurrentFrame(), 2);
    EXPECT_EQ(mf.APNG_JadeNum[1]->CurrentFrame(), 5);
    EXPECT_FALSE(mf.APNG_JadeNum[1]->isHidden());
    EXPECT_FALSE(mf.APNG_Jadefinish->isHidden());
    // 4950 ms, long past the 2001 ms after which the sheet would come without jade.
    ticks(99);
    EXPECT_FALSE(sheetShown()); // the jade display holds the sheet back
    tick();                     // 5000 ms
    EXPECT_TRUE(mf.APNG_Jadefinish->isHidden());
    EXPECT_TRUE(mf.APNG_JadeNum[0]->isHidden());
    EXPECT_TRUE(sheetShown());
    EXPECT_EQ(JadeStep2On, 0);

    // A shorter amount drops the extra digit; five digits use the narrow spacing; letters show 0.
    Mod_Jadetask::RecvJadeNotice(QStringLiteral("0;0;0;7"));
    EXPECT_EQ(mf.APNG_JadeNum.size(), 1);
    EXPECT_EQ(mf.APNG_JadeNum[0]->x() - mf.APNG_JadeKuang->x(), 190);
    Mod_Jadetask::RecvJadeNotice(QStringLiteral("0;0;0;12e2"));
    // Place 2 holds the letter e of "12e2".
    EXPECT_EQ(mf.APNG_JadeNum[2]->CurrentFrame(), 0);
    Mod_Jadetask::RecvJadeNotice(QStringLiteral("0;0;0;12345"));
    // Five digits start at 140 and stand 16 apart, so the last is 4 x 16 = 64 further on.
    EXPECT_EQ(mf.APNG_JadeNum[4]->x() - mf.APNG_JadeKuang->x(), 140 + 64);
}

TEST_F(JadeTask, JadeAndPrizeRollBeforeTheSheet) {
    Mod_Jadetask::InitJadeTask();
    Mod_prize_chip::InitPrizeUI();
    handEnds();
    // The second field is the prize and the fourth the jade amount; the others may hold any text,
    // and a fifth field does no harm.
    ASSERT_TRUE(Mod_Jadetask::RecvJadeNotice(QStringLiteral("x;5000;y;3;z")));
    EXPECT_EQ(MyPrizeDue, -1);
    ticks(100); // jade display closes, the roll starts
    MainForm& mf = MainForm::instance();
    EXPECT_EQ(MyPrizeAnimOn, -1);
    EXPECT_FALSE(mf.APNG_prize->isHidden());
    EXPECT_FALSE(sheetShown());
    int waited = 0;
    // The bound of 400 ticks, 20 seconds on the test clock, turns a roll that does not end into a
    // failed check instead of a hang.
    while (MyPrizeAnimOn && waited < 400) {
        tick();
        ++waited;
        if (ReMyPrizeWeiState == 11 && waited < 400) {
            // Digits stop on 5 0 0 0 from the right-hand places.
            EXPECT_EQ(mf.APNG_prizenum[7]->CurrentFrame(), 5);
            EXPECT_EQ(mf.APNG_prizenum[10]->CurrentFrame(), 0);
        }
    }
    EXPECT_EQ(MyPrizeAnimOn, 0);
    EXPECT_EQ(MyPrizeDue, 0);
    EXPECT_TRUE(mf.APNG_prize->isHidden());
    EXPECT_TRUE(sheetShown());
}

TEST_F(JadeTask, PrizeBelow1000IsNoPrize) {
    Mod_Jadetask::InitJadeTask();
    handEnds();
    // The notice itself is accepted, but 999 is stored as 0, so no roll delays the sheet.
    ASSERT_TRUE(Mod_Jadetask::RecvJadeNotice(QStringLiteral("0;999;0;0")));
    EXPECT_EQ(NewMyPrize, 0.0);
    EXPECT_EQ(MyPrizeDue, 0);
    ticks(41);
    EXPECT_TRUE(sheetShown());
}

TEST_F(JadeTask, PrizeWithoutJadeRollsFromTheSheetStep) {
    Mod_Jadetask::InitJadeTask();
    Mod_prize_chip::InitPrizeUI();
    handEnds();
    Mod_Jadetask::RecvJadeNotice(QStringLiteral("0;2000;0;0"));
    // With a jade amount of 0 the ordinary 2001 ms wait runs; at its end the roll starts in place
    // of the sheet, which follows when the roll is over.
    ticks(40);
    EXPECT_EQ(MyPrizeAnimOn, 0);
    tick();
    EXPECT_EQ(MyPrizeAnimOn, -1);
    EXPECT_FALSE(sheetShown());
    ticks(300);
    EXPECT_TRUE(sheetShown());
}

TEST_F(JadeTask, MalformedNoticeIsIgnored) {
    Mod_Jadetask::InitJadeTask();
    // A known text is put in first, so that a refused notice overwriting it would show.
    JadeResultText = QStringLiteral("9");
    NewMyPrize = 0;
    // Both numbers must be valid before either is stored: "0;5000;0;five" may not leave the 5000
    // behind. 1e400 is too large for a double.
    for (const char* text : {"", "1;2;3", "0;abc;0;5", "0;5000;0;five", "0;1e400;0;1"}) {
        EXPECT_FALSE(Mod_Jadetask::RecvJadeNotice(QString::fromUtf8(text))) << text;
        EXPECT_EQ(JadeResultText, QStringLiteral("9"));
        EXPECT_EQ(JadeResult, 0);
        EXPECT_EQ(MyPrizeDue, 0);
        EXPECT_EQ(NewMyPrize, 0.0);
    }
}

} // namespace

namespace {

TEST_F(JadeTask, ResultFrameFromTheServer) {
    Mod_Jadetask::InitJadeTask();
    Frame f{};
    // Byte 3 is the command and byte 16 the kind; the text starts at byte 19 and ends at the first
    // zero of the cleared frame.
    f[3] = 95;
    f[16] = 7;
    const QByteArray text("1;0;2;36");
    for (int i = 0; i < text.size(); ++i)
        f[19 + i] = static_cast<uint8_t>(text[i]);
    Mod_Match::MsgDecodeMatch(f);
    EXPECT_EQ(JadeResultText, QStringLiteral("36"));
    EXPECT_EQ(JadeResult, -1);

    // Another kind, and a kind-7 text that runs to the end of the frame without a number, change nothing.
    f[16] = 1;
    f[22] = '9';
    EXPECT_FALSE(Mod_Jadetask::RecvJadeResultFrame(f));
    f[16] = 7;
    for (int i = 19; i < kFrameSize; ++i)
        f[i] = 'x';
    EXPECT_FALSE(Mod_Jadetask::RecvJadeResultFrame(f));
    EXPECT_EQ(JadeResultText, QStringLiteral("36"));
}

} // namespace

namespace {

TEST_F(JadeTask, CraftedFilesAreRefusedOrReadInOneWalk) {
    // 100 000 nested elements: refused before the document is built.
    QByteArray deep = "<jade><rank n=\"1\">";
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    for (int i = 0; i < 100000; ++i)
        deep += "</a>";
    deep += "<lvl1 color=\"1\" mutiple=\"1\"/></rank></jade>";
    writeXml(deep);
    Mod_Jadetask::InitJadeTask();
    // The level after the nesting is a good one and would make the size 2 if the file were read.
    EXPECT_EQ(JadeLevels.size(), 1) << "too deep: jade off";

    // 32 767 levels among 100 000 other elements: each level found without searching from the start.
    QByteArray wide = "<jade><rank n=\"32767\">";
    for (int i = 0; i < 100000; ++i)
        wide += "<x/>";
    wide += "<lvl32767 color=\"7\" mutiple=\"3\"/></rank></jade>";
    writeXml(wide);
    Mod_Jadetask::InitJadeTask();
    ASSERT_EQ(JadeLevels.size(), 32768);
    EXPECT_EQ(JadeLevels[32767].color, 7);
    EXPECT_EQ(JadeLevels[1].level, 0);

    // Above the size a real file could have: refused.
    writeXml("<jade><rank n=\"1\"><lvl1 color=\"1\" mutiple=\"1\"/></rank>" + QByteArray(2 << 20, ' ') +
             "</jade>");
    // The padding is 2 097 152 spaces between elements, which XML allows, so size is the one
    // reason to refuse this text.
    Mod_Jadetask::InitJadeTask();
    EXPECT_EQ(JadeLevels.size(), 1);

    // Texts that would hold the start for seconds in the document reader: refused at once. The last is
    // valid: default attributes declared for an element that never occurs, then empty elements.
    const QByteArray level = "<rank n=\"1\"><lvl1 color=\"1\" mutiple=\"1\"/></rank>";
    QByteArray declared = "<!DOCTYPE jade [<!ATTLIST z";
    for (int i = 0; i < 8000; ++i)
        declared += " a" + QByteArray::number(i, 36) + " CDATA \"\"";
    // A reader that goes through the declared attributes at each element would take 8000 x 30 000
    // = 240 million steps.
    declared += ">]><jade>" + level + QByteArray("<a/>").repeated(30000) + "</jade>";
    // The first text uses an undeclared prefix and leaves 87 000 elements open; the second would
    // grow to 4000 x 60 000 = 240 million characters in one attribute.
    const QByteArray crafted[] = {
        "<jade>" + level + "<x:a/>" + QByteArray("<a>").repeated(87000),
        "<!DOCTYPE jade [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]><jade>" + level + "<a b=\"" +
            QByteArray("&e;").repeated(60000) + "\"/></jade>",
        declared,
    };
    for (const QByteArray& text : crafted) {
        writeXml(text);
        QElapsedTimer t;
        t.start();
        Mod_Jadetask::InitJadeTask();
        EXPECT_LT(t.elapsed(), 1000) << "generous, to catch a freeze only";
        // Each text carries one good level, so a size of 1 shows that it was refused and not
        // merely read quickly.
        EXPECT_EQ(JadeLevels.size(), 1);
    }
}

} // namespace
