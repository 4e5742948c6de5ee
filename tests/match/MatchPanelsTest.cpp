// The match and ranking panels: list pages, paging, detail, sign-up, ranking pages, drag.
#include "match/MatchPanels.h"
#include "MatchFixture.h"
#include "chat/frmBiaoqing.h"
#include "claims/Score.h"
#include "controls/moveWord.h"
#include "dispatch/MsgDecode.h"
#include "dispatch/UserDetail.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/frmExit.h"
#include "match/Mod_Md5.h"
#include "platform/Clock.h"
#include "platform/ResImage.h"
#include "support/FakeHall.h"
#include "support/FrameBuilder.h"
#include "support/MarkupBait.h"
#include "table/Image_Resource.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <functional>

namespace {

constexpr uint32_t kStart = 1700000000;

int32_t IdOf(const Frame& f) {
    return static_cast<int32_t>(f[16] | f[17] << 8 | f[18] << 16 | uint32_t(f[19]) << 24);
}

// A configuration of `n` matches, ids 101 on, named M1, M2, ..., each with the prize text `pz`.
QByteArray Config(int n, const QByteArray& pz = "1;g:1000|2-3;g:500") {
    QByteArray x =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n<item n=\"0\"/>\n<room_chip n=\"0\"/>\n";
    x += "<matchinfo n=\"" + QByteArray::number(n) + "\">\n";
    for (int i = 1; i <= n; ++i)
        x += "<m" + QByteArray::number(i) + " id=\"" + QByteArray::number(100 + i) + "\" na=\"M" +
             QByteArray::number(i) +
             "\" rm=\"\" mtype=\"1\" ex=\"g:100\" ut=\"100\" utl=\"4\" des=\"about M" +
             QByteArray::number(i) + "\" rl=\"most points\" pz=\"" + pz + "\"/>\n";
    x += "</matchinfo>\n</config>\n";
    return x;
}

class MatchPanelsTest : public MatchTest {
  protected:
    void SetUp() override {
        MatchTest::SetUp();
        MainForm& f = MainForm::instance();
        Image_Resource::InitResIds();
        NewGame::InitDeskLayout();
        f.show();
    }
    // The configuration of `defs` matches loaded, `open` of them offered (82; with `noRound` none has a
    // round) and the player's list (74) with `mine` entries (id, state).
    void Ready(int defs, int open, bool noRound = false, std::vector<std::pair<int, int>> mine = {}) {
        WriteFile(QStringLiteral("match/cfg.xml"), config.isEmpty() ? Config(defs, prizes) : config);
        digest = Mod_Md5::FileMD5(QDir(home).filePath(QStringLiteral("match/cfg.xml")));
        Announce();
        ASSERT_EQ(MatchOn, -1);
        MF o(82);
        o.u8(16, open);
        for (int i = 0; i < open; ++i)
            o.u32(17 + 14 * i, 101 + i)
                .u32(21 + 14 * i, noRound ? 0x80000000u : kStart + 600 * i)
                .u32(25 + 14 * i, 1800)
                .u16(29 + 14 * i, 4);
        Decode(o);
        ServerTime = kStart - 100;
        MF l(74);
        l.u8(16, static_cast<int>(mine.size()));
        for (size_t i = 0; i < mine.size(); ++i)
            l.u32(17 + 9 * int(i), mine[i].first)
                .u32(21 + 9 * int(i), kStart + 600 * (mine[i].first - 101))
                .u8(25 + 9 * int(i), mine[i].second);
        Decode(l);
        SentFrames();
    }
    // The configuration announced again, the copy in place.
    void Announce() {
        Decode(MF(80).text(16, digest).text(48, QStringLiteral("http://127.0.0.1:9/cfg.xml")));
    }
    // Ready with match 101 running and the player in it, so the ranking button opens its panel.
    void ReadyRunning() {
        Ready(2, 2, false, {{101, 2}});
        Decode(MF(75).u32(16, 101).u32(20, kStart).u8(24, 1));
        ASSERT_EQ(MatchView.sortMatchId, 101);
        SentFrames();
    }
    QString digest;
    QByteArray prizes = "1;g:1000|2-3;g:500"; // every match's prize text
    QByteArray config;                        // a configuration of the case's own instead of Config()
    MatchListPanel& P() { return *Mod_Match::ListPanel(); }
    SortPanel& S() { return *Mod_Match::RankPanel(); }
    static QString Tag(const QObject* o) { return o->property("Tag").toString(); }
    QStringList RowNames() {
        QStringList out;
        for (QLabel* l : P().LblMathName)
            if (!l->text().isEmpty()) out << l->text().mid(QStringLiteral(" Tesmor麻将").size());
        return out;
    }
    void Open() {
        Mod_Match::ImgShowMatch_MouseDown();
        ASSERT_TRUE(P().isVisible());
    }
    // The server's table frames through the real socket, rings, decoder and main tick.
    void Play(const std::vector<Frame>& frames) {
        MainForm& f = MainForm::instance();
        f.Winsock1.SetFake(true);
        f.Winsock1.SetFakeState(Winsock::sckConnected);
        f.Winsock1.FakeReceive(FrameBuilder::Bytes(frames));
        for (int i = 0; i < 10 * static_cast<int>(frames.size()) + 10 && RecvRead != RecvWrite; ++i)
            f.TimerBong_Timer();
        ASSERT_EQ(RecvRead, RecvWrite) << "frames left undecoded";
    }
    // Seated at server seat bit 2 (the left seat is bit 1), a hand dealt with the player as the dealer.
    void SeatAndDeal() {
        custom[0].name = QStringLiteral("me");
        std::vector<Frame> frames;
        for (const auto& [bit, name] : {std::pair{1, "east"}, {2, "me"}, {4, "west"}, {8, "north"}}) {
            Frame n = FrameBuilder::Make(3, static_cast<uint8_t>(bit));
            FrameBuilder::PutText(n, 16, QString::fromLatin1(name));
            frames.push_back(n);
        }
        frames.push_back(FrameBuilder::Make(41, 2, {3, 4, 0x15, 0x14}));
        frames.push_back(FrameBuilder::Make(4, 2, {3, 4, 2, 5}));
        const int order[4] = {2, 4, 8, 1};
        for (int round = 0; round < 3; ++round)
            for (int b : order)
                frames.push_back(FrameBuilder::Make(1, static_cast<uint8_t>(b),
                                                    b == 2 ? std::array<int, 4>{0x11, 0x12, 0x13, 0x21}
                                                           : std::array<int, 4>{0, 0, 0, 0}));
        for (int b : order)
            frames.push_back(FrameBuilder::Make(5, static_cast<uint8_t>(b), {b == 2 ? 0x22 : 0, 0, 0, 0}));
        frames.push_back(FrameBuilder::Make(5, 2, {0x23, 0, 0, 0x23}));
        Play(frames);
    }
    // A press and release of the left button where the player points on `on`: the control Qt hands it to
    // (the topmost there that takes the mouse) gets it, and passes on what it ignores.
    static void PressAt(QWidget* on, QPoint at) {
        QWidget* w = on->childAt(at);
        if (!w) w = on;
        const QPoint local = w->mapFrom(on, at);
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, QPointF(local), w->mapToGlobal(QPointF(local)), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(w, &e);
        }
    }
};

// Pages as the list and the asked page make them: the page drawn, its rows, the pager.
TEST_F(MatchPanelsTest, PagesFollowTheListAndClampThePage) {
    struct Case {
        int open;
        int16_t asked;
        bool drawn;
        int16_t page;
        QStringList rows;
        QString caption;
        bool pager;
    };
    const QList<Case> cases{
        {1, 1, true, 1, {"M1"}, "1/1", false},
        {5, 1, true, 1, {"M1", "M2", "M3", "M4", "M5"}, "1/1", false},
        {6, 2, true, 2, {"M6"}, "2/2", true},
        {7, 9, true, 2, {"M6", "M7"}, "2/2", true},
        {7, 0, true, 1, {"M1", "M2", "M3", "M4", "M5"}, "1/2", true},
        {7, -3, true, 1, {"M1", "M2", "M3", "M4", "M5"}, "1/2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 matches, page %2").arg(c.open).arg(c.asked).toStdString());
        Ready(7, c.open);
        int16_t page = c.asked;
        EXPECT_EQ(Mod_Match::InitCurMatchShow(page), c.drawn);
        EXPECT_EQ(page, c.page) << "the clamped page is written back";
        EXPECT_EQ(MatchView.listPage, c.page);
        EXPECT_EQ(RowNames(), c.rows);
        EXPECT_EQ(P().LblShowPage->text(), c.caption);
        EXPECT_EQ(!P().ImgDownpage->isHidden() && P().ImgDownpage->isEnabled(), c.pager);
        EXPECT_EQ(P().ImgDownpage->resId(), c.pager ? 455 : 457);
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(P().ImgMatch[k]->isHidden(), k >= c.rows.size()) << "row " << k;
        EXPECT_EQ(Tag(P().LblMathStart[0]), QString::number((c.page - 1) * 5 + 1));
        EXPECT_TRUE(P().LblMathLeft[0]->text().isEmpty()) << "no countdown before the clock has one";
        // With seconds left, a row not yet started shows them and its entrants.
        CurMatchShow[MatchView.firstRow].LeftSec = 90;
        Mod_Match::InitCurMatchShow(page);
        EXPECT_EQ(P().LblMathLeft[0]->text().left(7), QStringLiteral("距离开赛时间："));
        EXPECT_EQ(P().LblMathNum[0]->text(), QStringLiteral("0人已报名"));
    }
}

// Matches offered without any round give no rows: nothing drawn, no page, the pager hidden.
TEST_F(MatchPanelsTest, AListWithoutRoundsDrawsNoPage) {
    Ready(3, 3, true);
    EXPECT_EQ(MatchOn, 0) << "the failed first page switches the feature off";
    EXPECT_TRUE(MainForm::instance().ImgShowMatch->isHidden());
    EXPECT_FALSE(MainForm::instance().ImgShowMatch->isEnabled());
    int16_t page = 1;
    EXPECT_FALSE(Mod_Match::InitCurMatchShow(page));
    EXPECT_EQ(MatchView.listPage, 0);
    EXPECT_TRUE(RowNames().isEmpty());
    EXPECT_EQ(P().LblShowPage->text(), QStringLiteral("1/1"));
    EXPECT_TRUE(P().LblShowPage->isHidden());
    // No current match at all: nothing touched, false.
    CurMatchNum = 0;
    P().LblShowPage->setText(QStringLiteral("x"));
    EXPECT_FALSE(Mod_Match::InitCurMatchShow(page));
    EXPECT_EQ(P().LblShowPage->text(), QStringLiteral("x"));
}

// A match whose definition the configuration lacks fails the page, and the feature goes off with its buttons.
TEST_F(MatchPanelsTest, AnUnknownMatchSwitchesTheFeatureOff) {
    Ready(2, 3);
    EXPECT_EQ(MatchOn, 0);
    EXPECT_EQ(MatchListReady, 0);
    MainForm& f = MainForm::instance();
    for (QWidget* w : {static_cast<QWidget*>(f.ImgShowMatch), static_cast<QWidget*>(f.ImgShowSort),
                       static_cast<QWidget*>(f.ImgOpenMatchBtn)})
        EXPECT_TRUE(w->isHidden() && !w->isEnabled());
}

// Paging of seven rows from the buttons, the detail following the first row; a match starting meanwhile.
TEST_F(MatchPanelsTest, PagingMovesTheDetailAndSurvivesAStart) {
    Ready(7, 7);
    Open();
    EXPECT_EQ(Tag(P().LblShowName), QStringLiteral("1"));
    Mod_Match::ImgUppage_Click(0);
    EXPECT_EQ(MatchView.listPage, 1) << "no page before the first";
    Mod_Match::ImgDownpage_Click(0);
    EXPECT_EQ(RowNames(), (QStringList{"M6", "M7"}));
    EXPECT_EQ(Tag(P().LblShowName), QStringLiteral("6"));
    Mod_Match::ImgDownpage_Click(0);
    EXPECT_EQ(MatchView.listPage, 2) << "no page after the last";
    // Row 6 chosen; then match 106, which the player is not in, starts: it leaves the list, the page is
    // drawn again with M7 alone and the detail follows the match it showed.
    Mod_Match::LblMathStart_Click(1);
    EXPECT_EQ(P().LblShowName->text(), QStringLiteral(" Tesmor麻将M7"));
    Decode(MF(75).u32(16, 106).u32(20, kStart + 3000).u8(24, 1));
    EXPECT_EQ(MatchView.listPage, 2);
    EXPECT_EQ(RowNames(), (QStringList{"M7"}));
    EXPECT_EQ(P().LblShowName->text(), QStringLiteral(" Tesmor麻将M7"));
    EXPECT_FALSE(P().ImgSign->isHidden()) << "M7 is still open for sign-up";
    EXPECT_EQ(P().LblShowPage->text(), QStringLiteral("2/2"));
    // An empty row keeps the detail.
    Mod_Match::LblMathStart_Click(4);
    EXPECT_EQ(P().LblShowName->text(), QStringLiteral(" Tesmor麻将M7"));
    Mod_Match::ImgUppage_Click(0);
    EXPECT_EQ(RowNames().size(), 5);
    EXPECT_EQ(Tag(P().LblShowName), QStringLiteral("1"));
}

// A prize text of thousands of lines, and one ending in tens of thousands of empty ones: the detail makes
// only the lines its panel has room for, at once, and the table keeps no column after its end.
TEST_F(MatchPanelsTest, APrizeTextOfManyLinesShowsTheLinesThePanelHolds) {
    struct Case {
        const char* what;
        QByteArray pz;
        int columns;
    };
    const Case cases[] = {
        {"3000 lines", QByteArray("1;g:5|").repeated(2999) + "1;g:5", 3000},
        {"a line, then an end and 50000 empty lines", "1;g:5|2-3;g:1|x" + QByteArray("|").repeated(50000), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prizes = c.pz;
        QElapsedTimer t;
        t.start();
        Ready(1, 1);
        Open();
        // Generous, to catch a freeze only.
        EXPECT_LT(t.elapsed(), 5000);
        EXPECT_EQ(AllMatch[1].prizeTable.upper() + 1, c.columns);
        int shown = 0, empty = 0, off = 0;
        for (const QLabel* l : P().LblPrizeInfo) {
            if (l->isHidden()) continue;
            ++shown;
            empty += l->text().isEmpty() || l->text().endsWith(QStringLiteral(": "));
            off += l->geometry().bottom() > 400;
        }
        EXPECT_GE(shown, std::min(c.columns, 3));
        EXPECT_EQ(empty, 0);
        EXPECT_EQ(off, 0) << "lines off the panel";
        EXPECT_LT(P().LblPrizeInfo.size(), 30);
        Mod_Match::ImgCloseList_Click(0);
    }
}

// On every screen a zoomed panel stands over the table, not over the whole table picture, which at
// 1280 x 720 is taller than the table and holds the toolbar below it.
TEST_F(MatchPanelsTest, ZoomedPanelsStandOverTheTableOffTheToolbar) {
    const QSize screens[] = {{800, 600}, {1024, 600}, {1280, 720}, {1280, 1024}};
    int buttonEdges = 0;
    for (const QSize screen : screens)
        for (bool ranking : {false, true}) {
            SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height()
                                            << (ranking ? ", ranking panel" : ", match panel"));
            SetUp();
            MainForm& f = MainForm::instance();
            f.FitWindow(screen.width(), screen.height());
            NewGame::InitDeskLayout();
            NewGame::InitDeskPanels();
            ReadyRunning();
            ranking ? Mod_Match::ImgShowSort_MouseDown() : Open();
            QWidget& panel = ranking ? static_cast<QWidget&>(S()) : P();
            ASSERT_TRUE(panel.isVisible());
            ASSERT_EQ(panel.parentWidget(), f.Pic1);
            EXPECT_EQ(panel.size(), QSize(620, 400));
            const QRect table(0, 0, std::min(f.Pic1->width(), static_cast<int>(std::lround(1024 * ScaleX))),
                              std::min(f.Pic1->height(), static_cast<int>(std::lround(768 * ScaleY))));
            EXPECT_TRUE(table.contains(panel.geometry())) << "inside the table";
            for (int i = 0; i <= 8; ++i)
                EXPECT_FALSE(panel.geometry().intersects(f.AnNiu[i]->geometry())) << "toolbar button " << i;
            EXPECT_FALSE(panel.geometry().intersects(f.Time_Img->geometry())) << "the clock's column";
            // The buttons that open the panels stay whole in front of the panel's edge, also after the table
            // raised a tile and the next tick put the panel back over the table.
            for (int again = 0; again < 2; ++again) {
                if (again) {
                    f.MJ_Image[0]->show();
                    f.MJ_Image[0]->raise();
                    Mod_Match::KeepPanelsOnTop();
                }
                for (QWidget* b :
                     {static_cast<QWidget*>(f.ImgShowMatch), static_cast<QWidget*>(f.ImgOpenMatchBtn),
                      static_cast<QWidget*>(f.ImgShowSort)}) {
                    const QRect over = b->geometry().intersected(panel.geometry());
                    if (over.isEmpty()) continue;
                    ++buttonEdges;
                    EXPECT_EQ(f.Pic1->childAt(over.center()), b) << b->objectName().toStdString() << again;
                }
                QWidget* hit = f.Pic1->childAt(panel.geometry().center());
                EXPECT_TRUE(hit == &panel || panel.isAncestorOf(hit));
            }
        }
    EXPECT_GT(buttonEdges, 0) << "the small table has no room for a panel beside the match buttons";
}

// The countdowns of a signed round: its whole length at a start that our clock has not reached yet,
// and nothing left on the open panel once the round has ended.
TEST_F(MatchPanelsTest, CountdownsAtTheRoundsStartAndEnd) {
    for (bool ranking : {false, true}) {
        SCOPED_TRACE(ranking ? "ranking panel" : "match panel");
        SetUp();
        Clock::InstallFake(1000000);
        LoggedIn = -1;
        Ready(2, 2, false, {{101, 0}});
        Decode(MF(81).u32(16, kStart - 2));
        Decode(MF(75).u32(16, 101).u32(20, kStart).u8(24, 1));
        ranking ? Mod_Match::ImgShowSort_MouseDown() : Open();
        Clock::Advance(1000);
        Mod_Match::RefreshMatchShow();
        ASSERT_EQ(CurMatchShow[1].CId, 101);
        EXPECT_EQ(CurMatchShow[1].LeftSec, 1800) << "not the 3 s of a round past its end";
        QLabel* left = ranking ? S().LblSortInfo[3] : P().LblShowLeftTime;
        if (ranking)
            EXPECT_EQ(MatchView.sortLeft, QStringLiteral("还有") + Mod_Match::TimeNumToStr(1800, false));
        else
            EXPECT_EQ(MatchView.rowLeft[0],
                      QStringLiteral("距离结束时间：") + Mod_Match::TimeNumToStr(1800, false));
        Clock::Advance(60000);
        Mod_Match::RefreshMatchShow();
        EXPECT_FALSE(left->isHidden());
        EXPECT_FALSE(left->text().isEmpty());
        // The round ends while the panel is open: its countdown goes at the next pass.
        Decode(MF(75).u32(16, 101).u32(20, kStart).u8(24, 2));
        Clock::Advance(1000);
        Mod_Match::RefreshMatchShow();
        EXPECT_TRUE(left->isHidden()) << left->text().toStdString();
        Clock::UninstallFake();
    }
}

// The match and ranking buttons stay clear of the banker marker and of the left seat's tiles and
// clock, whole on the table, at both scales: on the small table the marker sits where the match button
// would go, and below it the left seat's hand. The detail's description stays off the fee line.
TEST_F(MatchPanelsTest, MatchButtonsStayClearOfTheMarkerAndTheLeftSeat) {
    for (const QSize screen : {QSize(1280, 1024), QSize(800, 600)}) {
        SCOPED_TRACE(screen.width());
        SetUp();
        MainForm::destroyInstance();
        MainForm& f = MainForm::instance();
        NewGame::CreateDeskControls();
        f.FitWindow(screen.width(), screen.height());
        Image_Resource::InitResIds();
        NewGame::InitDeskLayout();
        NewGame::InitDeskPanels();
        f.show();
        ReadyRunning();
        SeatAndDeal();
        ASSERT_EQ(custom[1].sum, 13);
        // The left seat pungs a discard and then thinks, its clock beside the marker.
        Frame prompt = FrameBuilder::Make(6, 1);
        prompt[100] = 10;
        Play({FrameBuilder::Make(2, 8, {0, 0, 0, 0x23}), FrameBuilder::Make(7, 1, {8, 0x23, 0x23, 0x23}),
              prompt});
        ASSERT_FALSE(f.Time_Img->isHidden());
        std::vector<QWidget*> shown{f.Host, f.Time_Img};
        for (int i = 0; i < 136; ++i)
            if (!f.MJ_Image[i]->isHidden()) shown.push_back(f.MJ_Image[i]);
        ASSERT_GT(shown.size(), 60u);
        for (QWidget* b : {static_cast<QWidget*>(f.ImgShowMatch), static_cast<QWidget*>(f.ImgOpenMatchBtn),
                           static_cast<QWidget*>(f.ImgShowSort)}) {
            SCOPED_TRACE(b->objectName().toStdString());
            EXPECT_TRUE(f.Pic1->rect().contains(b->geometry()));
            for (QWidget* w : shown)
                EXPECT_FALSE(b->geometry().intersects(w->geometry())) << w->objectName().toStdString();
        }
        EXPECT_EQ(f.Pic1->childAt(f.ImgShowMatch->geometry().center()), f.ImgShowMatch);
        EXPECT_EQ(f.Pic1->childAt(f.ImgShowSort->geometry().center()), f.ImgShowSort);
        EXPECT_GT(f.ImgShowSort->y(), f.ImgShowMatch->geometry().bottom());
        // The detail's description starts below the fee line.
        EXPECT_GT(P().LblNote->y(), P().LblShowTip[3]->geometry().bottom());
        EXPECT_GT(P().LblNote->y(), P().LblShowInfo[3]->geometry().bottom());
    }
    MainForm::destroyInstance();
    ScaleX = ScaleY = 1.0f;
}

// An open panel stays over what the table raises, claim buttons included, at the next main tick; the
// contest notice stays over it.
TEST_F(MatchPanelsTest, AnOpenPanelStaysOverTheTable) {
    Ready(2, 2);
    Open();
    MainForm& f = MainForm::instance();
    QWidget* host = P().parentWidget();
    auto* discard = new QWidget(host);
    discard->show();
    discard->raise();
    ASSERT_TRUE(f.Operation.Has(0));
    f.Operation[0]->show();
    f.Operation[0]->raise();
    Mod_Match::KeepPanelsOnTop();
    const QObjectList& kids = host->children();
    EXPECT_LT(kids.indexOf(discard), kids.indexOf(&P()));
    EXPECT_LT(kids.indexOf(f.Operation[0]), kids.indexOf(&P()));
    // The contest notice shown over the panel stays over it.
    f.pic_gskh_back->show();
    f.pic_gskh_back->raise();
    discard->raise();
    Mod_Match::KeepPanelsOnTop();
    EXPECT_GT(host->children().indexOf(f.pic_gskh_back), host->children().indexOf(&P()));
    f.pic_gskh_back->hide();
    // Nothing new above it: the order stays as it is.
    const QObjectList before = host->children();
    Mod_Match::KeepPanelsOnTop();
    EXPECT_EQ(host->children(), before);
    f.Operation[0]->hide();
    delete discard;
}

// A claim offered while the panel is open lies over it, already in the tick that shows it, and stays there
// as the ticks keep the panel over the table; the player answers it with the panel still open.
TEST_F(MatchPanelsTest, AClaimOfferedOverAnOpenPanelIsAnsweredWithThePanelOpen) {
    MainForm& f = MainForm::instance();
    NewGame::InitDeskPanels();
    f.ConnectTableInput();
    LoggedIn = -1;
    ReadyRunning();
    SeatAndDeal();
    Play({FrameBuilder::Make(2, 2, {0, 0, 0, 0x23}), FrameBuilder::Make(5, 1),
          FrameBuilder::Make(2, 1, {0, 0, 0, 0x29})});
    f.Winsock1.TakeFakeSent();
    Open();
    Frame offer = FrameBuilder::Make(6, 2, {1 | 8, 0, 0, 0}, 0x33);
    offer[100] = 8;
    Play({offer});
    ResImage* pass = f.Operation[4];
    ASSERT_TRUE(pass->isEnabled() && !pass->isHidden());
    const QPoint at = pass->geometry().center();
    ASSERT_TRUE(P().geometry().contains(at));
    const auto over = [&f, this] {
        const QObjectList& kids = f.Pic1->children();
        for (int i = 1; i <= 4; ++i)
            EXPECT_GT(kids.indexOf(f.Operation[i]), kids.indexOf(&P())) << "claim button " << i;
    };
    over();
    EXPECT_EQ(f.Pic1->childAt(at), pass);
    // Two seconds on, the offer still stands over the panel and its clock has counted.
    for (int i = 0; i < 40; ++i) {
        Clock::Advance(50);
        f.TimerBong_Timer();
    }
    EXPECT_EQ(TimeLeft, 6);
    EXPECT_TRUE(pass->isEnabled() && !pass->isHidden());
    over();
    // The tick hands what it sends to the socket.
    auto sent = [&f] {
        std::vector<Frame> out;
        for (const Frame& s : FrameBuilder::Split(f.Winsock1.TakeFakeSent()))
            if (FrameBuilder::Cmd(s) != 24) out.push_back(s); // keep-alives aside
        return out;
    };
    EXPECT_TRUE(sent().empty());
    ASSERT_FALSE(P().isHidden());
    EXPECT_EQ(f.Pic1->childAt(at), pass);
    PressAt(f.Pic1, at);
    for (int i = 0; i < 4; ++i)
        f.TimerBong_Timer();
    const std::vector<Frame> out = sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(FrameBuilder::Cmd(out[0]), 7);
    EXPECT_EQ(FrameBuilder::Value(out[0], 0), 1) << "the pass";
    EXPECT_FALSE(P().isHidden());
}

// The detail of an open match: its lines, the prize lines, and the sign-up sent once from the button.
TEST_F(MatchPanelsTest, SignUpFromTheDetailSendsOneFrameAndShowsTheAnswer) {
    Ready(7, 7);
    Open();
    Mod_Match::LblMathStart_Click(2);
    EXPECT_EQ(P().LblShowInfo[1]->text(), QStringLiteral("4-100"));
    EXPECT_EQ(P().LblShowInfo[3]->text(), AllMatch[3].feeText);
    EXPECT_EQ(P().LblNote->text(), QStringLiteral("about M3"));
    EXPECT_FALSE(P().LblPrizeInfo[0]->text().isEmpty());
    EXPECT_FALSE(P().LblPrizeInfo[1]->text().isEmpty());
    ASSERT_FALSE(P().ImgSign->isHidden());
    EXPECT_EQ(P().ImgSign->resId(), 442);
    Mod_Match::ImgSign_Click();
    Mod_Match::ImgSign_Click();
    const auto sent = SentFrames();
    ASSERT_EQ(sent.size(), 1u) << "the button is spent by the first click";
    EXPECT_EQ(sent[0][3], 72);
    EXPECT_EQ(IdOf(sent[0]), 103);
    EXPECT_EQ(P().ImgSign->resId(), 460);
    EXPECT_FALSE(P().ImgSign->isEnabled());
    // The server's answer: signed up, the detail shows the stamp and the answer is on the system line.
    Decode(MF(72).u32(16, 103).u32(20, kStart + 1200).u8(24, 1).u16(25, 9).u32(27, 9).text(31, "报名成功"));
    EXPECT_TRUE(P().ImgSign->isHidden());
    EXPECT_FALSE(P().ImgShowSign->isHidden());
    EXPECT_EQ(P().ImgShowSign->resId(), 441);
    EXPECT_TRUE(LogLines().join('\n').contains(QStringLiteral("报名成功")));
    // Withdrawn (73 status 1): the button is offered again.
    Decode(MF(73).u32(16, 103).u32(20, kStart + 1200).u8(24, 1).text(25, "取消报名"));
    EXPECT_FALSE(P().ImgSign->isHidden());
    EXPECT_EQ(P().ImgSign->resId(), 442);
}

// The configuration's texts (the match's name and description, a goods name in the fee and the prize
// lines) are shown as typed: one that looks like markup opens no file when the panel paints.
TEST_F(MatchPanelsTest, ConfigurationTextsThatLookLikeMarkupShowAsTyped) {
    MarkupBait bait;
    ASSERT_TRUE(bait.Ready());
    const QByteArray b = bait.text.toHtmlEscaped().toUtf8();
    config = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<config>\n<item n=\"1\">\n<g1 id=\"3\" na=\"" + b +
             "\" des=\"" + b + "\" un=\"" + b +
             "\" sid=\"0\" price=\"1\" pricenorth=\"1\"/>\n</item>\n<room_chip n=\"0\"/>\n"
             "<matchinfo n=\"1\">\n<m1 id=\"101\" na=\"" +
             b + "\" rm=\"" + b + "\" mtype=\"1\" ex=\"3:10\" ut=\"100\" utl=\"4\" des=\"" + b + "\" rl=\"" +
             b + "\" pz=\"1;3:5\"/>\n</matchinfo>\n</config>\n";
    Ready(1, 1);
    Open();
    // A label shows the text as typed, cut with an ellipsis where it is wider than the label.
    const auto asTyped = [](const QLabel* l, const QString& whole) {
        const QString shown = l->text();
        if (shown == whole) return true;
        return shown.endsWith(QChar(0x2026)) && shown.size() > 1 && whole.startsWith(shown.chopped(1));
    };
    EXPECT_TRUE(asTyped(P().LblShowName, QStringLiteral(" Tesmor麻将") + bait.text))
        << P().LblShowName->text().toStdString();
    EXPECT_TRUE(asTyped(P().LblNote, bait.text)) << P().LblNote->text().toStdString();
    EXPECT_TRUE(asTyped(P().LblMathName[0], QStringLiteral(" Tesmor麻将") + bait.text))
        << P().LblMathName[0]->text().toStdString();
    EXPECT_TRUE(P().LblShowInfo[3]->text().contains(QStringLiteral("<img src=")))
        << P().LblShowInfo[3]->text().toStdString();
    EXPECT_TRUE(P().LblPrizeInfo[0]->text().contains(QStringLiteral("<img src=")))
        << P().LblPrizeInfo[0]->text().toStdString();
    (void)P().grab();
    EXPECT_FALSE(bait.Opened());
    for (const QLabel* l : P().findChildren<QLabel*>())
        EXPECT_EQ(l->textFormat(), Qt::PlainText) << l->objectName().toStdString();
}

// The match button toggles the panel and closes the ranking; the close button hides only its panel.
TEST_F(MatchPanelsTest, ButtonsOpenAndCloseThePanels) {
    Ready(7, 7);
    MainForm& f = MainForm::instance();
    f.Pic_sortDetail->show();
    Open();
    EXPECT_FALSE(f.Pic_sortDetail->isVisible());
    EXPECT_EQ(P().size(), QSize(620, 400));
    EXPECT_EQ(P().x(), (f.Pic1->width() - 620) / 2);
    Mod_Match::ImgDownpage_Click(0);
    Mod_Match::ImgShowMatch_MouseDown();
    EXPECT_FALSE(P().isVisible());
    Mod_Match::ImgShowMatch_MouseDown();
    EXPECT_EQ(MatchView.listPage, 2) << "opened again on the page shown last";
    EXPECT_EQ(Tag(P().LblShowName), QStringLiteral("6"));
    Mod_Match::ImgCloseList_Click(1);
    EXPECT_TRUE(P().isVisible());
    Mod_Match::ImgCloseList_Click(0);
    EXPECT_FALSE(P().isVisible());
    // The drawer arrow.
    f.ImgShowMatch->show();
    Mod_Match::ImgOpenMatchBtn_MouseUp();
    EXPECT_TRUE(f.ImgShowMatch->isHidden());
    EXPECT_EQ(f.ImgOpenMatchBtn->resId(), 468);
    Mod_Match::ImgOpenMatchBtn_MouseUp();
    EXPECT_FALSE(f.ImgShowMatch->isHidden());
    EXPECT_EQ(f.ImgOpenMatchBtn->x(), f.ImgShowMatch->x() + 94);
    EXPECT_EQ(f.ImgOpenMatchBtn->resId(), 470);
}

// Pixels of the ranking drawing within 40 of `c` on every channel (the inside of its glyphs, not their
// blended edges), in row band `band` (-1: the header line) from x0 to x1.
int Ink(const QImage& img, int band, int x0, int x1, const QColor& c) {
    const int top = 68 + (band + 1) * 28;
    int n = 0;
    for (int y = top; y < top + 28 && y < img.height(); ++y)
        for (int x = x0; x < x1 && x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            n += std::abs(p.red() - c.red()) <= 40 && std::abs(p.green() - c.green()) <= 40 &&
                 std::abs(p.blue() - c.blue()) <= 40;
        }
    return n;
}

void Mouse(QWidget* w, QEvent::Type t, QPoint at, Qt::MouseButton b, Qt::MouseButtons held) {
    QMouseEvent e(t, QPointF(at), w->mapToGlobal(QPointF(at)), b, held, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// A drag moves the panel by whole steps of 5 or more while held, and by the rest on release.
TEST_F(MatchPanelsTest, PanelsDragWithTheLeftButton) {
    Ready(7, 7);
    Open();
    for (QWidget* w : {static_cast<QWidget*>(&P()), static_cast<QWidget*>(&S())}) {
        w->show();
        const QPoint start = w->pos();
        Mouse(w, QEvent::MouseButtonPress, {300, 200}, Qt::LeftButton, Qt::LeftButton);
        Mouse(w, QEvent::MouseMove, {303, 200}, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(w->pos(), start) << "3 pixels move nothing while held";
        Mouse(w, QEvent::MouseButtonRelease, {303, 200}, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(w->pos(), start + QPoint(3, 0));
        Mouse(w, QEvent::MouseButtonPress, {300, 200}, Qt::LeftButton, Qt::LeftButton);
        Mouse(w, QEvent::MouseMove, {310, 220}, Qt::NoButton, Qt::LeftButton);
        EXPECT_EQ(w->pos(), start + QPoint(13, 20));
        Mouse(w, QEvent::MouseButtonRelease, {300, 200}, Qt::LeftButton, Qt::NoButton);
        EXPECT_EQ(w->pos(), start + QPoint(13, 20));
        Mouse(w, QEvent::MouseButtonPress, {300, 200}, Qt::RightButton, Qt::RightButton);
        Mouse(w, QEvent::MouseMove, {340, 240}, Qt::NoButton, Qt::RightButton);
        EXPECT_EQ(w->pos(), start + QPoint(13, 20)) << "the right button drags nothing";
    }
}

// Ranking rows from command 79 frames: the panel's page, pager, own place and the refresh request.
TEST_F(MatchPanelsTest, RankingRowsFromFramesWithOwnPlaceAndPaging) {
    Detail[0].username = QStringLiteral("me");
    Ready(2, 2, false, {{101, 2}});
    Decode(MF(75).u32(16, 101).u32(20, kStart).u8(24, 1));
    ASSERT_EQ(MatchView.sortMatchId, 101);
    SentFrames();
    Mod_Match::ImgShowSort_MouseDown();
    ASSERT_TRUE(S().isVisible());
    auto sent = SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][3], 79);
    EXPECT_EQ(IdOf(sent[0]), 101);
    ResImage* refresh = MainForm::instance().ImgRefresh;
    EXPECT_FALSE(refresh->isEnabled());
    EXPECT_EQ(refresh->resId(), 465);
    // Reopened without an answer: no second request.
    Mod_Match::ImgShowSort_MouseDown();
    Mod_Match::ImgShowSort_MouseDown();
    EXPECT_TRUE(SentFrames().empty());
    // Twelve rows in two frames of six; the player is the eighth with 30 points behind a leader of 150.
    auto rows = [](int first) {
        MF m(79);
        m.u32(16, 101).u32(20, kStart).u16(24, first).u16(26, 6);
        for (int j = 0; j < 6; ++j) {
            const int place = first + j;
            m.text(28 + 36 * j, place == 8 ? QStringLiteral("me") : QStringLiteral("p%1").arg(place));
            m.u32(60 + 36 * j, 160 - 10 * place);
        }
        return m;
    };
    Decode(rows(1));
    Decode(rows(7));
    EXPECT_EQ(MatchView.sortFirstRow, 1);
    EXPECT_EQ(S().LblShowPage->text(), QStringLiteral("1/2"));
    EXPECT_FALSE(S().ImgDownpage->isHidden());
    EXPECT_TRUE(refresh->isEnabled()) << "the answer gives the refresh back";
    EXPECT_EQ(refresh->resId(), 463) << "and its normal picture with it";
    EXPECT_EQ(Tag(refresh), QStringLiteral("0"));
    Mod_Match::SyncPanelTexts();
    EXPECT_EQ(S().LblSortInfo[0]->text(), QStringLiteral("8/%1").arg(CurMatch[1].SignNum));
    EXPECT_EQ(S().LblSortInfo[2]->text(), QStringLiteral("70"));
    EXPECT_EQ(S().LblSortInfo[4]->text(), QStringLiteral("比赛规则：most points"));
    Mod_Match::ImgDownpage_Click(1);
    EXPECT_EQ(MatchView.sortFirstRow, 11);
    EXPECT_EQ(S().LblShowPage->text(), QStringLiteral("2/2"));
    Mod_Match::ImgDownpage_Click(1);
    EXPECT_EQ(MatchView.sortFirstRow, 11);
    Mod_Match::ImgUppage_Click(1);
    EXPECT_EQ(MatchView.sortFirstRow, 1);
    // The refresh asks once and waits.
    Mod_Match::ImgRefresh_Click();
    Mod_Match::ImgRefresh_Click();
    sent = SentFrames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][3], 79);
    // The pages drawn: the header in its colour over the three columns, a row per place in the place's
    // colour (gold, green, cyan, then white), nothing below the last row.
    const QColor gold(255, 229, 0), green(3, 255, 0), cyan(0, 254, 255), white(255, 255, 255);
    const QColor place[4] = {gold, green, cyan, white};
    auto expectPage = [&](int first) {
        SCOPED_TRACE(first);
        const QImage shot = S().grab().toImage();
        for (int x0 : {25, 80, 240})
            EXPECT_GT(Ink(shot, -1, x0, x0 + 50, cyan), 3) << "header at " << x0;
        for (const QColor& c : {gold, green, white})
            EXPECT_EQ(Ink(shot, -1, 25, 300, c), 0) << "header in " << c.name().toStdString();
        for (int k = 0; k < 10; ++k) {
            const int r = first + k;
            for (int c = 0; c < 4; ++c) {
                const bool want = r <= 12 && c == std::min(r, 4) - 1;
                const QString what = QStringLiteral("row %1 in %2").arg(r).arg(place[c].name());
                if (want) {
                    EXPECT_GT(Ink(shot, k, 25, 80, place[c]), 3) << what.toStdString() << ": place";
                    EXPECT_GT(Ink(shot, k, 80, 160, place[c]), 3) << what.toStdString() << ": name";
                    EXPECT_GT(Ink(shot, k, 240, 260, place[c]), 3) << what.toStdString() << ": score";
                } else {
                    EXPECT_EQ(Ink(shot, k, 25, 260, place[c]), 0) << what.toStdString();
                }
            }
        }
    };
    expectPage(1);
    Mod_Match::ImgDownpage_Click(1);
    expectPage(11);
    // Esc closes the panel.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&S(), &esc);
    EXPECT_FALSE(S().isVisible());
}

// The ranking of a match that is not running asks nothing and hides the refresh.
TEST_F(MatchPanelsTest, RankingOfAStoppedMatchAsksNothing) {
    Ready(2, 2, false, {{101, 1}});
    MatchView.sortMatchId = 101;
    Mod_Match::ImgShowSort_MouseDown();
    EXPECT_TRUE(S().isVisible());
    EXPECT_TRUE(SentFrames().empty());
    EXPECT_TRUE(MainForm::instance().ImgRefresh->isHidden());
    EXPECT_EQ(S().LblSortInfo[2]->text(), QStringLiteral("0"));
    // Without a known match the button opens nothing.
    Mod_Match::ImgShowSort_MouseDown();
    MatchView.sortMatchId = 999;
    Mod_Match::ImgShowSort_MouseDown();
    EXPECT_FALSE(S().isVisible());
}

// The first row asked is corrected to a page start: past the list or not at a start, the last page.
TEST_F(MatchPanelsTest, RankingPagesCorrectTheFirstRow) {
    ReadyRunning();
    struct Case {
        int rows;
        int16_t asked, first, page;
        const char* caption;
        bool more;
    };
    const Case cases[] = {
        {7, 1, 1, 1, "1/1", false},   {25, 11, 11, 2, "2/3", true}, {25, 31, 21, 3, "3/3", true},
        {25, 15, 21, 3, "3/3", true}, {20, 20, 11, 2, "2/2", true}, {10, 10, 1, 1, "1/1", false},
        {21, 21, 21, 3, "3/3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 rows from %2").arg(c.rows).arg(c.asked).toStdString());
        CurMatch[1].SortList = QVector<SortRow>(c.rows + 1, SortRow{QStringLiteral("p"), 1});
        EXPECT_EQ(Mod_Match::DrawSortList(c.asked), c.more);
        EXPECT_EQ(MatchView.sortFirstRow, c.first);
        EXPECT_EQ(MatchView.sortPage, c.page);
        EXPECT_EQ(MatchView.sortPageCaption, QString::fromLatin1(c.caption));
    }
    // No rows: false, and the pager's texts stay as they were.
    CurMatch[1].SortList = QVector<SortRow>(1);
    EXPECT_FALSE(Mod_Match::DrawSortList(1));
    EXPECT_EQ(MatchView.sortPageCaption, QStringLiteral("3/3"));
}

// A ranking request that gets no answer locks the refresh out for 15.5 s. The clock looks once a second:
// a request 0.5 s after its pass comes back at the 16th pass (15.5 s), one 0.6 s after at the 17th.
TEST_F(MatchPanelsTest, TheRefreshComesBackAfterFifteenAndAHalfSeconds) {
    for (const auto& [after, back] : {std::pair{500, 15500}, std::pair{600, 16400}}) {
        SCOPED_TRACE(after);
        SetUp();
        Clock::InstallFake(1000000);
        LoggedIn = -1;
        ReadyRunning();
        Decode(MF(81).u32(16, kStart));
        Mod_Match::RefreshMatchShow();
        Clock::Advance(after);
        Mod_Match::ImgShowSort_MouseDown();
        ASSERT_EQ(SentFrames().size(), 1u);
        ResImage* refresh = MainForm::instance().ImgRefresh;
        ASSERT_FALSE(refresh->isHidden());
        int64_t t = 0;
        while (t < 20000 && !refresh->isEnabled()) {
            Clock::Advance(100);
            t += 100;
            Mod_Match::RefreshMatchShow();
        }
        EXPECT_EQ(t, back);
        EXPECT_EQ(refresh->resId(), 463);
        Mod_Match::ImgRefresh_Click();
        const auto sent = SentFrames();
        ASSERT_EQ(sent.size(), 1u) << "the refresh asks again";
        EXPECT_EQ(sent[0][3], 79);
        Clock::UninstallFake();
    }
}

// A panel opened while the other one grows is the only one open; a configuration announced while a panel
// grows closes it for good.
TEST_F(MatchPanelsTest, APanelOpenedDuringAZoomIsTheOnlyOneOpen) {
    using Press = void (*)();
    const Press match = Mod_Match::ImgShowMatch_MouseDown, sort = Mod_Match::ImgShowSort_MouseDown;
    struct Case {
        const char* name;
        Press first;
        std::function<void()> second;
        bool matchOpen, sortOpen;
    };
    const Case cases[] = {
        {"ranking during the match zoom", match, sort, false, true},
        {"match during the ranking zoom", sort, match, true, false},
        {"announcement during the match zoom", match, [this] { Announce(); }, false, false},
        {"announcement during the ranking zoom", sort, [this] { Announce(); }, false, false},
    };
    for (const Case& c : cases) {
        for (int delay : {0, 90}) { // before the first step shows the panel, and halfway
            SCOPED_TRACE(
                QStringLiteral("%1 after %2 ms").arg(QLatin1String(c.name)).arg(delay).toStdString());
            ReadyRunning();
            P().hide();
            S().hide();
            QTimer::singleShot(delay, c.second);
            c.first();
            QCoreApplication::processEvents();
            EXPECT_EQ(P().isVisible(), c.matchOpen);
            EXPECT_EQ(S().isVisible(), c.sortOpen);
            QWidget* open = c.matchOpen ? static_cast<QWidget*>(&P()) : c.sortOpen ? &S() : nullptr;
            if (open) {
                EXPECT_EQ(open->size(), QSize(620, 400));
            }
        }
    }
}

// The server's login reply, accepted.
void LoginReply() {
    Msg = MF(18).u8(6, 1).u8(15, 1);
    MsgHead h;
    h.cmd = 18;
    h.seat = 1;
    h.Value[3] = 1;
    MsgDecode(h);
}

// The player confirms leaving while a panel grows: the zoom stops and the panel stays closed. The next
// table's login reply lets the panels open again.
TEST_F(MatchPanelsTest, ALeaveConfirmedDuringTheZoomKeepsThePanelClosed) {
    ReadyRunning();
    HallTitle = QStringLiteral("Orvik山庄");
    FakeHall hall(HallTitle);
    QTimer::singleShot(0, [] { frmExit::instance().pbCloseMe_Click(); });
    Mod_Match::ImgShowMatch_MouseDown();
    QCoreApplication::processEvents();
    EXPECT_EQ(hall.Restores(), 1) << "the leave went through";
    EXPECT_TRUE(P().isHidden());
    LoginReply();
    ReadyRunning();
    Mod_Match::ImgShowMatch_MouseDown();
    EXPECT_TRUE(P().isVisible());
}

// A login reply in the middle of a match puts the match module back to its start: the feature is off,
// its panels and buttons away, until the next announcement. The room bet limits stay.
TEST_F(MatchPanelsTest, ALoginReplyResetsTheMatchModule) {
    LoggedIn = -1;
    ReadyRunning();
    Decode(MF(81).u32(16, kStart));
    Decode(MF(85).u8(16, 1).u16(17, 9).u32(19, 2));
    RoomChip = QVector<RoomChipRec>{RoomChipRec{}, RoomChipRec{QStringLiteral("other"), 5}};
    RoomChipNum = 1;
    Mod_Match::ImgShowSort_MouseDown();
    ASSERT_TRUE(S().isVisible());
    ASSERT_TRUE(SortReqStamp);
    MainForm& f = MainForm::instance();
    LoginReply();
    EXPECT_EQ(MatchOn, 0);
    EXPECT_EQ(MatchListReady, 0);
    EXPECT_EQ(MatchConfigLoaded, 0);
    EXPECT_EQ(ServerTime, 0);
    EXPECT_FALSE(TimeSyncTick || SortReqStamp);
    EXPECT_EQ(Mod_Match::FindCurMatchIndex(101), 0);
    EXPECT_EQ(Mod_Match::FindAllMatchIndex(101), 0);
    EXPECT_EQ(MatchItem.size(), 1);
    EXPECT_TRUE(MatchFileName.isEmpty());
    for (QWidget* w : {static_cast<QWidget*>(&P()), static_cast<QWidget*>(&S()),
                       static_cast<QWidget*>(f.ImgShowMatch), static_cast<QWidget*>(f.ImgShowSort)})
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    EXPECT_EQ(RoomChipNum, 1);
    EXPECT_EQ(RoomChip[1].num, 5);
    // The player's list before an announcement is not taken; after one it is.
    Decode(MF(74).u8(16, 1).u32(17, 101).u32(21, kStart).u8(25, 2));
    EXPECT_EQ(MatchListArrived, 0);
    ReadyRunning();
    EXPECT_EQ(MatchOn, -1);
    EXPECT_EQ(Mod_Match::FindCurMatchIndex(101), 1);
}

// A contest ticket gained brings up the contest notice and puts the pop-ups away; a count that did not
// grow shows nothing.
TEST_F(MatchPanelsTest, AContestTicketGainedShowsTheNoticeOverThePopups) {
    Ready(1, 1);
    QWidget* notice = MainForm::instance().pic_gskh_back;
    const std::vector<QWidget*> popups{&frmBiaoqing::instance(), &rule::instance(), &Hero::instance(),
                                       &Score::instance()};
    struct Case {
        uint32_t count;
        bool shown;
    } cases[] = {{2, true}, {2, false}, {1, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        notice->hide();
        for (QWidget* w : popups)
            w->show();
        Decode(MF(86).u16(16, 4).u32(18, c.count));
        EXPECT_EQ(notice->isVisible(), c.shown);
        for (QWidget* w : popups)
            EXPECT_EQ(w->isVisible(), !c.shown) << w->objectName().toStdString();
    }
    for (QWidget* w : popups)
        w->hide();
}

// The contest notice closes from either of its pictures.
TEST_F(MatchPanelsTest, ContestNoticeClosesFromEitherPicture) {
    Ready(1, 1);
    QWidget* notice = MainForm::instance().pic_gskh_back;
    ASSERT_NE(notice, nullptr);
    for (const char* name : {"btn_gskh_ok", "btn_gskh_no"}) {
        notice->show();
        auto* b = notice->findChild<ResImage*>(QLatin1String(name));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->hasPicture());
        Mouse(b, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
        Mouse(b, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
        EXPECT_FALSE(notice->isVisible()) << name;
    }
}

} // namespace

namespace {

// Hover pictures: a button lights on the pointer and goes back when the pointer is on the panel; a spent
// sign-up button keeps its picture.
TEST_F(MatchPanelsTest, HoverPicturesReturnOnThePanel) {
    Ready(7, 7);
    Open();
    Mouse(P().ImgUppage, QEvent::MouseMove, {3, 3}, Qt::NoButton, Qt::NoButton);
    Mouse(P().ImgMatch[1], QEvent::MouseMove, {3, 3}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(P().ImgUppage->resId(), 453);
    EXPECT_EQ(P().ImgMatch[1]->resId(), 438);
    Mod_Match::ImgSign_Click();
    Mouse(&P(), QEvent::MouseMove, {340, 20}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(P().ImgUppage->resId(), 452);
    EXPECT_EQ(P().ImgMatch[1]->resId(), 437);
    EXPECT_EQ(P().ImgSign->resId(), 460);
}

// The match and ranking buttons are image buttons: the hover picture on the pointer, the normal one back
// once the pointer is on the bare table; a press opens the panel.
TEST_F(MatchPanelsTest, MatchButtonsLightUnderThePointerAndOpenOnAPress) {
    Ready(7, 7, false, {{101, 1}});
    MainForm& f = MainForm::instance();
    f.ConnectTableInput();
    f.ImgShowSort->show();
    for (auto [b, hover] : {std::pair{f.ImgShowMatch, 431}, std::pair{f.ImgShowSort, 433}}) {
        ASSERT_FALSE(b->isHidden());
        Mouse(b, QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(b->iState(), 1);
        const QImage pic = Image_Resource::GetResPicture(hover, QStringLiteral("GIF")).toImage();
        EXPECT_EQ(b->Surface().pixel(b->width() / 2, 2), pic.pixel(pic.width() / 2, 2)) << hover;
        Mouse(f.Pic1, QEvent::MouseMove, {600, 500}, Qt::NoButton, Qt::NoButton);
        EXPECT_EQ(b->iState(), 0) << hover;
    }
    Mouse(f.ImgShowMatch, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(P().isVisible());
}

// Yellow caption pixels of an image button, all of them or only in its three outer columns on each side
// (where a caption wider than its button runs off).
int CaptionPixels(const inode_pic* b, bool edgesOnly) {
    const QImage& img = b->Surface();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (edgesOnly && x >= 3 && x < img.width() - 3) continue;
            const QColor c = img.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 150 && c.blue() < 120) ++n;
        }
    return n;
}

// Every caption the match button and the list title show lies whole on its button, at both scales of the
// table; a short one keeps the design's 12 points. The title names the match whose detail is shown.
TEST_F(MatchPanelsTest, CaptionsFitTheirButtonsAndTheTitleNamesTheChosenMatch) {
    const char* const captions[] = {" Tesmor麻将..", " Tesmor麻将...", "1000积分",      "第12名",
                                    "无排名",        "剩180分结束",    " 点击查看排名", "99人已报名",
                                    "剩600分开始",   "点击查看详细",   "10000金币..",   "点击报名"};
    for (float scale : {1.0f, 0.78125f}) {
        MainForm::destroyInstance();
        ScaleX = ScaleY = scale;
        MainForm& f = MainForm::instance();
        Image_Resource::InitResIds();
        NewGame::InitDeskLayout();
        f.show();
        Ready(7, 7);
        for (inode_pic* b : {f.ImgShowMatch, P().ImgMatchListName})
            for (const char* c : captions) {
                Mod_Match::ShowCaption(b, QString::fromUtf8(c));
                EXPECT_GT(CaptionPixels(b, false), 0) << c;
                EXPECT_EQ(CaptionPixels(b, true), 0) << c << " runs off at " << scale;
            }
        Mod_Match::ShowCaption(f.ImgShowMatch, QStringLiteral("1000积分"));
        EXPECT_EQ(f.ImgShowMatch->iFontSize(), 12);

        Open();
        EXPECT_EQ(P().ImgMatchListName->iCaption(), QStringLiteral("M1")) << "the first row's match";
        Mod_Match::LblMathStart_Click(2);
        EXPECT_EQ(P().ImgMatchListName->iCaption(), QStringLiteral("M3"));
        Mod_Match::ImgDownpage_Click(0);
        EXPECT_EQ(P().ImgMatchListName->iCaption(), QStringLiteral("M6"));
    }
    MainForm::destroyInstance();
    ScaleX = ScaleY = 1.0f;
}

// A configuration within the cap may give a label hundreds of thousands of characters: a goods name written
// out for each of 63000 fee pieces or 40000 rewards, or a match name, description and rules of 80000 each.
// Every label of both panels is given what it can show, no more characters than it has pixels and one line
// no wider than the label, elided where it was cut; the list title lies whole on its button.
TEST_F(MatchPanelsTest, EveryLabelIsGivenWhatItCanShow) {
    auto file = [](const QByteArray& na, const QByteArray& text, const QByteArray& ex, const QByteArray& pz) {
        return "<config><item n=\"1\"><g1 id=\"9\" na=\"" + QByteArray(29, 'n') +
               "\" un=\"u\" price=\"1\"/></item><matchinfo n=\"1\"><m1 id=\"101\" na=\"" + na +
               "\" rm=\"\" mtype=\"1\" ut=\"100\" utl=\"4\" des=\"" + text + "\" rl=\"" + text + "\" ex=\"" +
               ex + "\" pz=\"" + pz + "\"/></matchinfo></config>";
    };
    const QByteArray longText(80000, 'w');
    struct Case {
        const char* what;
        QByteArray file;
        std::function<const QLabel*(MatchListPanel&)> cut; // the label given the long text
        const char* starts;
    };
    const Case cases[] = {
        {"a goods name in 63000 fee pieces", file("Cup", "", QByteArray("9:1;").repeated(63000), "1;g:1"),
         [](MatchListPanel& p) { return p.LblShowInfo[3]; }, "1nnnnnnnnn"},
        {"a goods name in 40000 rewards of a prize line",
         file("Cup", "", "g:1", "1;" + QByteArray("9:1;").repeated(40000)),
         [](MatchListPanel& p) { return p.LblPrizeInfo[0]; }, "第1名: 1unnnn"},
        {"an 80000-character name, description and rules", file(longText, longText, "g:1", "1;g:1"),
         [](MatchListPanel& p) { return p.LblShowName; }, " Tesmor麻将www"},
    };
    auto within = [](const QWidget* panel) {
        QStringList over;
        for (const QLabel* l : panel->findChildren<QLabel*>()) {
            const QString& t = l->text();
            const int w = l->width();
            const QFontMetrics fm(l->font());
            const QRect box = l->contentsRect();
            if (t.size() > qsizetype(w) * l->height() ||
                (!l->wordWrap() && (t.size() > w || fm.horizontalAdvance(t) > w)) ||
                (l->wordWrap() &&
                 fm.boundingRect(QRect(0, 0, box.width(), 1 << 20), Qt::TextWordWrap, t).height() >
                     box.height()))
                over << l->objectName() + QStringLiteral(": %1 characters").arg(t.size());
        }
        return over;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LE(c.file.size(), Mod_Match::kMatchFileMaxBytes);
        config = c.file;
        Ready(1, 1, false, {{101, 2}});
        Decode(MF(75).u32(16, 101).u32(20, kStart).u8(24, 1));
        // A finished round too, so the overlay shows the name.
        Decode(MF(89).u32(16, 101).u32(20, kStart - 7200).text(24, QStringLiteral("冠军甲")));
        ASSERT_EQ(AllMatchNum, 1);
        Open();
        ASSERT_TRUE(P().LMatchShow->isVisible());
        EXPECT_EQ(within(&P()), QStringList());
        const QString shown = c.cut(P())->text();
        EXPECT_TRUE(shown.startsWith(QString::fromUtf8(c.starts))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        EXPECT_EQ(CaptionPixels(P().ImgMatchListName, true), 0) << "the title runs off its button";
        if (P().LblNote->text().size() > 1) {
            EXPECT_TRUE(P().LblNote->text().endsWith(QChar(0x2026)))
                << "the description shows where it is cut";
        }
        Mod_Match::ImgShowSort_MouseDown();
        ASSERT_TRUE(S().isVisible());
        EXPECT_EQ(within(&S()), QStringList());
        Mod_Match::ImgCloseList_Click(1);
    }
}

// A finished round's overlay is drawn whole over the rows it lies on, which stay empty, and takes the
// presses there, so no row under it is chosen; the next match follows in the row below it.
TEST_F(MatchPanelsTest, FinishedRoundOverlayCoversTheRowsUnderIt) {
    Ready(7, 7);
    Decode(MF(89)
               .u32(16, 101)
               .u32(20, kStart - 7200)
               .text(24, QStringLiteral("冠军甲"))
               .text(56, QStringLiteral("奖杯")));
    Open();
    QWidget* overlay = P().LMatchShow;
    ASSERT_TRUE(overlay->isVisible());
    ASSERT_EQ(overlay->pos(), P().ImgMatch[1]->pos()) << "the finished round is the second row";
    for (int k : {2, 3}) {
        ASSERT_TRUE(overlay->geometry().intersects(P().ImgMatch[k]->geometry()));
        EXPECT_TRUE(P().ImgMatch[k]->isHidden() && P().LblMathName[k]->text().isEmpty()) << k;
    }
    EXPECT_FALSE(overlay->geometry().intersects(P().ImgMatch[4]->geometry()));
    EXPECT_EQ(RowNames(), (QStringList{"M1", "M2"}));
    const QImage panel = P().grab().toImage();
    const QImage alone = overlay->grab().toImage();
    // The overlay's picture has rounded corners, where the panel shows through by design.
    const QImage back = Image_Resource::GetResPicture(2041, QStringLiteral("GIF")).toImage();
    int differ = 0;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width(); ++x)
            differ += qAlpha(back.pixel(x, y)) >= 128 &&
                      panel.pixel(overlay->x() + x, overlay->y() + y) != alone.pixel(x, y);
    EXPECT_EQ(differ, 0) << "the panel shows through the overlay";
    const QString detail = P().LblShowName->text();
    PressAt(&P(), P().ImgMatch[2]->geometry().center());
    EXPECT_EQ(P().LblShowName->text(), detail) << "a press on the overlay chooses nothing";
}

// A finished round's overlay takes three rows: what it would lie over moves on to the next page, so the
// pager is never under it and every match can be seen and chosen on some page, wherever the finished
// rounds fall in the list.
TEST_F(MatchPanelsTest, FinishedRoundsLeaveThePagerAndEveryMatchInReach) {
    struct Case {
        const char* name;
        std::vector<int> finished; // matches with a champion: their finished round follows their row
        int pages;
    };
    const Case cases[] = {
        {"the second row", {101}, 2},
        {"the fourth row", {103}, 3},
        {"the fifth row", {104}, 3},
        {"the second and fourth rows", {101, 102}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Ready(7, 7);
        for (int id : c.finished)
            Decode(MF(89)
                       .u32(16, id)
                       .u32(20, kStart - 7200)
                       .text(24, QStringLiteral("冠军%1").arg(id))
                       .text(56, QStringLiteral("奖杯")));
        Open();
        QStringList chosen, finished;
        QWidget* overlay = P().LMatchShow;
        for (int page = 1;; ++page) {
            SCOPED_TRACE(page);
            ASSERT_EQ(MatchView.listPage, page);
            EXPECT_EQ(P().LblShowPage->text(), QStringLiteral("%1/%2").arg(page).arg(c.pages));
            if (!overlay->isHidden()) {
                finished << P().LblInfoLMatch[5]->text();
                EXPECT_TRUE(P().rect().contains(overlay->geometry())) << "the overlay is cut off";
                for (QWidget* w :
                     {static_cast<QWidget*>(P().ImgUppage), static_cast<QWidget*>(P().ImgDownpage),
                      static_cast<QWidget*>(P().LblShowPage)})
                    EXPECT_FALSE(overlay->geometry().intersects(w->geometry()))
                        << w->objectName().toStdString();
            }
            // Each row shown is chosen by a press on it.
            for (int k = 0; k < 5; ++k) {
                if (P().ImgMatch[k]->isHidden() || Tag(P().LblMathStart[k]).isEmpty()) continue;
                const QString name = P().LblMathName[k]->text();
                PressAt(&P(), P().ImgMatch[k]->geometry().center());
                EXPECT_EQ(P().LblShowName->text(), name) << "row " << k;
                chosen << name.mid(QStringLiteral(" Tesmor麻将").size());
            }
            const QPoint down = P().ImgDownpage->geometry().center();
            ASSERT_EQ(P().childAt(down), P().ImgDownpage) << "the next-page button is covered";
            EXPECT_EQ(P().childAt(P().ImgUppage->geometry().center()), P().ImgUppage);
            if (page == c.pages) break;
            PressAt(&P(), down);
        }
        PressAt(&P(), P().ImgDownpage->geometry().center());
        EXPECT_EQ(MatchView.listPage, c.pages) << "no page after the last";
        PressAt(&P(), P().ImgUppage->geometry().center());
        EXPECT_EQ(MatchView.listPage, c.pages - 1);
        chosen.sort();
        EXPECT_EQ(chosen, (QStringList{"M1", "M2", "M3", "M4", "M5", "M6", "M7"}));
        QStringList champions;
        for (int id : c.finished)
            champions << QStringLiteral("冠军%1").arg(id);
        EXPECT_EQ(finished, champions);
    }
}

// A page that begins with a finished round shows the detail of its first match, and the title names it;
// a page with no match to show has an empty detail, without field names, under the list's own title. A
// frame that redraws the open page follows the same rule.
TEST_F(MatchPanelsTest, APageBeginningWithAFinishedRoundShowsItsFirstMatchOrNone) {
    struct Case {
        const char* name;
        int matches;
        int finished;       // its finished round follows its row and begins page 2
        const char* detail; // the match page 2 shows, "" none
    };
    const Case cases[] = {{"a match after it", 7, 104, "M5"}, {"nothing after it", 4, 104, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Ready(c.matches, c.matches);
        Decode(MF(89)
                   .u32(16, c.finished)
                   .u32(20, kStart - 7200)
                   .text(24, QStringLiteral("冠军乙"))
                   .text(56, QStringLiteral("奖杯")));
        Open();
        ASSERT_EQ(P().ImgMatchListName->iCaption(), QStringLiteral("M1"));
        const QString detail = QString::fromUtf8(c.detail);
        const auto check = [&] {
            ASSERT_EQ(MatchView.listPage, 2);
            ASSERT_EQ(P().LMatchShow->pos(), P().ImgMatch[0]->pos()) << "the page begins with the round";
            EXPECT_EQ(P().LblShowName->text(),
                      detail.isEmpty() ? QString() : QStringLiteral(" Tesmor麻将") + detail);
            EXPECT_EQ(P().ImgMatchListName->iCaption(),
                      detail.isEmpty() ? QStringLiteral(" Tesmor麻将") : detail);
            for (QLabel* l : P().LblShowTip)
                EXPECT_EQ(l->isVisibleTo(&P()), !detail.isEmpty()) << l->text().toStdString();
            EXPECT_EQ(P().LblPrizeTip->isVisibleTo(&P()), !detail.isEmpty());
            EXPECT_EQ(P().LblShowInfo[3]->text().isEmpty(), detail.isEmpty()) << "the fee";
        };
        Mod_Match::ImgDownpage_Click(0);
        check();
        Decode(MF(87).u32(16, 101).u32(20, kStart).u16(24, 9).u32(26, 0));
        check();
        Mod_Match::ImgUppage_Click(0);
        EXPECT_EQ(P().ImgMatchListName->iCaption(), QStringLiteral("M1"));
        EXPECT_TRUE(P().LblShowTip[0]->isVisibleTo(&P()));
    }
}

// The zoom ends full size at its place; a confirmed leave of the table stops it with the panel hidden.
TEST_F(MatchPanelsTest, ZoomEndsInPlaceOrStopsOnLeave) {
    Ready(1, 1);
    Mod_Match::ZoomShowPic(&P(), 620, 400, 100, 50, 5, 200);
    EXPECT_EQ(P().geometry(), QRect(100, 50, 620, 400));
    EXPECT_TRUE(P().isVisible());
    P().hide();
    ZoomAbort = 1;
    Mod_Match::ZoomShowPic(&P(), 620, 400, 100, 50, 5, 200);
    ZoomAbort = 0;
    EXPECT_FALSE(P().isVisible());
}

} // namespace

namespace {

// The ticker is laid over the table by the scale and takes the queued texts on the clock's pass.
TEST_F(MatchPanelsTest, TickerTakesTheQueuedTexts) {
    Ready(1, 1);
    moveWord* w = MainForm::instance().moveWord1;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->geometry(),
              QRect(qRound(156 * ScaleX), qRound(97 * ScaleY), qRound(728 * ScaleX), qRound(25 * ScaleY)));
    Mod_Match::TickerAdd(QStringLiteral("一"));
    Mod_Match::TickerAdd(QStringLiteral("二"), 255);
    Mod_Match::SyncPanelTexts();
    EXPECT_TRUE(TickerQueue.isEmpty());
    EXPECT_EQ(w->WaitingCount(), 2) << "both wait their turn on the ticker";
}

} // namespace
