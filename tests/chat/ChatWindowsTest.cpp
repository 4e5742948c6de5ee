// The chat pop-ups: the phrase frame, the emoticon picker's gold and 7 s rules, the chat log's toggles and
// placement, the emoticon and phrase buttons, the boss key, the rules window.
#include "ChatFixture.h"
#include "chat/ChatSend.h"
#include "chat/Information.h"
#include "chat/Popup.h"
#include "chat/frmBiaoqing.h"
#include "claims/Score.h"
#include "controls/ucAniGIF.h"
#include "match/Mod_Match.h"
#include "platform/Clock.h"
#include "platform/ResImage.h"
#include "rewards/FrmVip.h"
#include "rewards/Mod_Prop.h"
#include "support/FakePropDll.h"
#include "support/FifoWatch.h"
#include "table/Image_Resource.h"
#include "ui/table/InputState.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStringEncoder>
#include <cmath>

namespace {

// Calls the chat pop-ups' click, hover and key handlers directly and checks the frames sent, the
// windows' visibility and position, and their picture ids. The windows are singletons and much of
// their state sits in globals such as WhisperPrefix, DBQ_click_time and TurnTime, so some loops
// call SetUp() again for each case, and tests of a missing file destroy the instance before asking
// for a new one. Each call to sent() gives the frames since the previous call, so reading it also
// clears the way for the next check. Time moves only through Clock::Advance, which lets the 7 s
// pause be tested to the millisecond.
class ChatWindowsTest : public ChatFixture {
  public:
    frmBiaoqing& picker() { return frmBiaoqing::instance(); }
    void pick(int cell) { picker().ucAni_DBQ_Click(cell); }
};

TEST_F(ChatWindowsTest, PhraseFrames) {
    huifu& h = huifu::instance();
    ASSERT_EQ(h.List1->count(), 3);
    EXPECT_TRUE(h.List1->item(1)->text().isEmpty()) << "a missing key keeps the later numbers";
    // Value 0 is the list and value 3 the row counted from 1, so list 1, row 2 gives 1 and 3.
    // Value 2 goes with the list, not with the whisper: both list 2 cases have 97. Value 1 is 0
    // unless a whisper target was clicked.
    struct Case {
        int list, row;
        bool whisper;
        QString text;
        int v0, v1, v2, v3;
    } cases[] = {
        {1, 2, false, QStringLiteral("老王说道: 快点"), 1, 0, 0, 3},
        {2, 1, false, QStringLiteral("老王说道: 再来"), 2, 0, 97, 2},
        {2, 0, true, QStringLiteral("老王对小李说: 好牌"), 2, 8, 97, 1},
    };
    for (const Case& c : cases) {
        // Text waits in the chat box before each double-click, so that an empty box afterwards
        // shows the phrase send dropped it instead of adding it to the frame.
        form().Chat->setText(QStringLiteral("没发出去"));
        if (c.whisper) click(1);
        h.show();
        h.List_DblClick(c.list, c.row);
        const std::vector<Frame> got = sent();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0][3], 19);
        EXPECT_EQ(got[0][6], 1);
        EXPECT_EQ(FrameBuilder::Value(got[0], 0), c.v0);
        EXPECT_EQ(FrameBuilder::Value(got[0], 1), c.v1);
        EXPECT_EQ(FrameBuilder::Value(got[0], 2), c.v2);
        EXPECT_EQ(FrameBuilder::Value(got[0], 3), c.v3);
        EXPECT_EQ(text(got[0]), c.text);
        EXPECT_EQ(name(got[0]), QStringLiteral("player1"));
        EXPECT_TRUE(form().Chat->text().isEmpty()) << "unsent text is discarded";
        EXPECT_TRUE(WhisperPrefix.isEmpty());
        EXPECT_TRUE(h.isHidden());
    }
    // Logged out, a double-click must change nothing at all: no frame, the window still open and
    // the typed text kept. The success path above clears the box and hides the window, so the
    // login check has to come before both.
    LoggedIn = 0;
    form().Chat->setText(QStringLiteral("留着"));
    h.show();
    h.List_DblClick(1, 0);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(h.isVisible());
    EXPECT_EQ(form().Chat->text(), QStringLiteral("留着"));
}

TEST_F(ChatWindowsTest, PhraseTabsAndAMissingFile) {
    huifu& h = huifu::instance();
    EXPECT_TRUE(h.List1->isVisibleTo(&h));
    EXPECT_FALSE(h.List2->isVisibleTo(&h));
    // Hover and selection have their own pictures: tab 2 goes to 853 under the mouse and to 852
    // once clicked, while tab 1 drops to its unselected 850.
    h.Picture_MouseMove(2);
    EXPECT_EQ(h.Picture2->resId(), 853);
    h.Picture_Click(2);
    EXPECT_TRUE(h.List2->isVisibleTo(&h));
    EXPECT_EQ(h.Picture1->resId(), 850);
    EXPECT_EQ(h.Picture2->resId(), 852);

    // The file goes first and the instance second, so the window asked for next is built with no
    // phrases to read. Double-clicking row 0 of its empty list must then be harmless and send
    // nothing.
    QFile::remove(folder + QStringLiteral("/chat.ini"));
    huifu::destroyInstance();
    EXPECT_EQ(huifu::instance().List1->count(), 0);
    huifu::instance().List_DblClick(1, 0);
    EXPECT_TRUE(sent().empty());
}

// Wherever a phrase list is scrolled, each phrase it shows is shown whole: no row cut at the bottom, and a
// phrase wider than the list wraps instead of running out of it.
TEST_F(ChatWindowsTest, PhraseListsShowEveryPhraseWhole) {
    // Eight phrases are short enough for one line; the last is far longer than 20 characters and
    // has to wrap. The length check further down relies on that gap to tell the two kinds apart.
    const QStringList many{"大家好，很高兴见到各位！",
                           "快点吧，我等到花儿都谢了。",
                           "你的牌打得太好了！",
                           "不要走，决战到天亮！",
                           "又断线了，网络怎么这么差啊。",
                           "和你合作真是太愉快了！",
                           "下次再玩吧，我要走了。",
                           "不好意思，我要离开一会儿。",
                           "这一句很长很长很长很长很长很长很长很长很长很长很长很长很长，一行放不下。"};
    // The section holds its count under "num" and the phrases under keys that start at 1, so these
    // nine phrases become num=9 and keys 1 to 9.
    std::vector<std::pair<QString, QString>> keys{{"num", QString::number(many.size())}};
    for (int i = 0; i < many.size(); ++i)
        keys.emplace_back(QString::number(i + 1), many[i]);
    // The second scale, 0.78125, stands for the 800 by 600 layout. The number itself resizes
    // nothing: it selects the FitWindow call and labels failures.
    for (float scale : {1.0f, 600.0f / 768.0f}) {
        SetUp();
        // Written after SetUp() and before the phrase button opens the window, so that the lists
        // it shows come from these phrases.
        Profile::WriteSection(QStringLiteral("Phrase1"), keys, folder + QStringLiteral("/chat.ini"));
        if (scale < 1.0f) form().FitWindow(800, 600);
        form().imgword2_Click();
        huifu& h = huifu::instance();
        ASSERT_TRUE(h.isVisible());
        for (int tab : {1, 2}) {
            h.Picture_Click(tab);
            QCoreApplication::processEvents(); // the list lays its rows out
            QListWidget* l = tab == 1 ? h.List1 : h.List2;
            ASSERT_GT(l->count(), 0);
            EXPECT_LE(l->geometry().bottom(), h.height()) << "the list stays inside the window";
            EXPECT_EQ(l->horizontalScrollBar()->maximum(), 0) << "no phrase runs out of list " << tab;
            // One-line phrases fill the list in whole rows; a row that still meets the bottom edge (a
            // wrapped phrase) is not drawn until it can be drawn whole.
            for (int top = 0; top < l->count(); ++top) {
                // Which row meets the bottom edge depends on which row is at the top, so each row
                // takes a turn there. Near the end of the list the scroll bar stops early and the
                // same view is simply checked again.
                l->scrollToItem(l->item(top), QAbstractItemView::PositionAtTop);
                const QRect view = l->viewport()->rect();
                const QImage shown = l->viewport()->grab().toImage();
                for (int r = 0; r < l->count(); ++r) {
                    const QRect row = l->visualItemRect(l->item(r));
                    // Skips rows wholly outside or wholly inside the view, which leaves those
                    // crossing an edge. In a view of y 0 to 99, a row at 90 to 120 intersects it
                    // but ends below 99, so it is examined.
                    if (!row.intersects(view) || (row.top() >= view.top() && row.bottom() <= view.bottom()))
                        continue;
                    EXPECT_GT(l->item(r)->text().size(), 20) << "only a wrapped phrase meets the edge";
                    // The band is the part of the cut row that lies in view, from its top left
                    // corner to the view's bottom right. If all its pixels have the list's base
                    // colour, nothing of the row was drawn; both loops stop at the first other
                    // pixel.
                    const QImage band = shown.copy(QRect(row.topLeft(), view.bottomRight()));
                    const QRgb base = l->palette().base().color().rgb();
                    bool blank = true;
                    for (int y = 0; y < band.height() && blank; ++y)
                        for (int x = 0; x < band.width() && blank; ++x)
                            blank = band.pixel(x, y) == base;
                    EXPECT_TRUE(blank) << "scale " << scale << ", list " << tab << ", top row " << top
                                       << ": row " << r << " is drawn cut";
                }
            }
            l->scrollToBottom();
            // Leaving a cut row undrawn is acceptable only if scrolling can still reveal it. In
            // list 1 the last row is the wrapped phrase, the hardest one to fit.
            const QRect last = l->visualItemRect(l->item(l->count() - 1));
            EXPECT_TRUE(l->viewport()->rect().contains(last)) << "the last phrase can be read whole";
        }
    }
}

TEST_F(ChatWindowsTest, EmoticonGoldAndSevenSecondRules) {
    // The limit is exclusive: exactly 1000 is refused and 1000.5 is enough, so the comparison must
    // neither accept equality nor round the gold to a whole number.
    Detail[0].gold = 1000;
    pick(0);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(log().join(QString()).contains(QStringLiteral("您的金币低于1000，不能发送表情!")));
    // If the refused click did start the pause, the pick below, made without moving the clock,
    // would be turned down as well.
    EXPECT_EQ(DBQ_click_time, 0) << "a refused click starts no pause";

    Detail[0].gold = 1000.5;
    click(2);
    picker().show();
    pick(3);
    std::vector<Frame> got = sent();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(FrameBuilder::Value(got[0], 0), 3);
    EXPECT_EQ(FrameBuilder::Value(got[0], 1), 4) << "the whisper target";
    // Emoticons are numbered from 1 across the pages, eight to a page: cell 3 of page 1 gives 0 *
    // 8 + 3 + 1 = 4, and cell 1 of page 3, at the end of this test, gives 2 * 8 + 1 + 1 = 18.
    EXPECT_EQ(FrameBuilder::Value(got[0], 3), 4);
    EXPECT_EQ(got[0][16], 0);
    EXPECT_EQ(name(got[0]), QStringLiteral("player1"));
    EXPECT_TRUE(WhisperPrefix.isEmpty());
    // Page 1 starts at resource 668, so cell 3 is 671. It shows at seat 0 straight after the
    // click, without waiting for any reply.
    EXPECT_EQ(form().ucAni_BBQS[0]->property("ResId").toInt(), 671);
    EXPECT_TRUE(form().ucAni_BBQS[0]->isVisible());
    EXPECT_TRUE(DBQS_flag);
    EXPECT_TRUE(picker().isHidden());

    // The refused click at 6900 ms must not restart the pause. Only 100 ms more are added before
    // the next pick succeeds, which also shows that exactly 7000 ms is long enough.
    Clock::Advance(6900);
    pick(0);
    EXPECT_TRUE(sent().empty()) << "6.9 s after the last one";
    Clock::Advance(100);
    pick(0);
    got = sent();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(FrameBuilder::Value(got[0], 1), 0) << "the whisper covered one emoticon";

    // An empty cell of page 3 sends nothing but starts the pause again.
    picker().Cmd_Dnp_Click();
    // Page 3 fills only cells 0 and 1, so cell 5 is empty. Its click comes after a full 7000 ms
    // and restarts the count: a pick 6000 ms later is refused, and one at 7000 ms goes out.
    picker().Cmd_Dnp_Click();
    Clock::Advance(7000);
    pick(5);
    EXPECT_TRUE(sent().empty());
    Clock::Advance(6000);
    pick(0);
    EXPECT_TRUE(sent().empty());
    Clock::Advance(1000);
    pick(1);
    got = sent();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(FrameBuilder::Value(got[0], 3), 18);
}

TEST_F(ChatWindowsTest, EmoticonPages) {
    frmBiaoqing& p = picker();
    // Reads the resource id each cell holds at the moment of the call, in cell order; 0 marks an
    // empty cell.
    const auto ids = [&p] {
        std::vector<int> out;
        for (ucAniGIF* c : p.ucAni_DBQ)
            out.push_back(c->property("ResId").toInt());
        return out;
    };
    EXPECT_EQ(ids(), (std::vector<int>{668, 669, 670, 671, 672, 673, 674, 675}));
    EXPECT_FALSE(p.Cmd_Dpp->isEnabled());
    p.Cmd_Dnp_Click();
    p.Cmd_Dnp_Click();
    // The 18 emoticons, 668 to 685, split 8, 8 and 2. The six zeros matter: cells the last page
    // does not fill must be emptied, or they would keep page 2's pictures.
    EXPECT_EQ(ids(), (std::vector<int>{684, 685, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(p.Lbl_Dcp->text(), QStringLiteral("3"));
    EXPECT_FALSE(p.Cmd_Dnp->isEnabled());
    // The forward button has a picture for each state: 776 when there is no further page, 773 at
    // rest and 775 under the mouse. Leaving the last page has to enable it again, or the hover
    // check below would fail.
    EXPECT_EQ(p.Cmd_Dnp->resId(), 776);
    p.Cmd_Dpp_Click();
    EXPECT_EQ(ids(), (std::vector<int>{676, 677, 678, 679, 680, 681, 682, 683}));
    EXPECT_EQ(p.Lbl_Dcp->text(), QStringLiteral("2"));
    EXPECT_EQ(p.Cmd_Dpp->resId(), 769);
    // Hover pictures once per hover, back over the panel.
    p.Cmd_Dnp_MouseMove();
    EXPECT_EQ(p.Cmd_Dnp->resId(), 775);
    p.Pic_dynamicBQ_MouseMove();
    EXPECT_EQ(p.Cmd_Dnp->resId(), 773);
    // A send leaves the page as it was.
    Detail[0].gold = 5000;
    pick(0);
    form().imgword1_Click();
    EXPECT_EQ(EmoPage[0], 2);
    EXPECT_TRUE(p.isVisible());
}

TEST_F(ChatWindowsTest, ChatLogTogglesAndPlacementAtBothScales) {
    for (float scale : {1.0f, 600.0f / 768.0f}) {
        SetUp();
        if (scale < 1.0f) form().FitWindow(800, 600);
        // Moved away from the screen's origin, so a placement that forgot to add the form's own
        // position would miss the expected point.
        form().move(40, 30);
        Talk& t = Talk::instance();
        huifu::instance().show();
        picker().show();
        form().Lbchat_Click();
        ASSERT_TRUE(t.isVisible());
        EXPECT_TRUE(huifu::instance().isHidden()) << "the chat button hides the phrase window";
        EXPECT_TRUE(picker().isVisible()) << "and leaves the picker open";
        EXPECT_TRUE(t.windowFlags() & Qt::WindowStaysOnTopHint);
        const QPoint o = form().pos() + form().Pic1->pos();
        // Both offsets start at Pic1's corner, but at full scale they are shares of Pic1's size
        // and at the smaller scale shares of the form's. The int casts drop the fraction, so a
        // width of 101 times 0.3 gives 30; code that rounds instead could be one pixel off.
        const QPoint want =
            scale == 1.0f ? o + QPoint(int(form().Pic1->width() * 0.3), int(form().Pic1->height() * 0.66))
                          : o + QPoint(int(form().width() * 0.22), int(form().height() * 0.6));
        EXPECT_EQ(t.pos(), want) << scale;
        form().Lbchat_Click();
        EXPECT_TRUE(t.isHidden());
        form().Sysmsg_Click(1);
        EXPECT_EQ(t.pos(), want);
        EXPECT_TRUE(t.isVisible());
        // Index 1 toggles the same log as the chat button, while the log's own Label1 only has to
        // close it.
        int16_t chatLog = 1;
        form().AnNiu_Click(chatLog);
        EXPECT_TRUE(t.isHidden());
        form().AnNiu_Click(chatLog);
        EXPECT_TRUE(t.isVisible());
        t.Label1_Click();
        EXPECT_TRUE(t.isHidden());
    }
}

// The log opens at its newest line with no row marked, however it is opened and whatever wrote the lines,
// and taking the keyboard focus marks none either.
TEST_F(ChatWindowsTest, ChatLogOpensAtItsNewestLineWithNoRowSelected) {
    const struct {
        const char* how;
        int lines;
        // A plain function pointer accepts only lambdas without captures, so each opener reaches
        // the form through MainForm::instance() and not through the fixture's form().
        void (*open)();
    } cases[] = {
        {"chat button, one line", 1, [] { MainForm::instance().Lbchat_Click(); }},
        {"chat button, a long log", 40, [] { MainForm::instance().Lbchat_Click(); }},
        {"system line", 40, [] { MainForm::instance().Sysmsg_Click(0); }},
    };
    for (const auto& c : cases) {
        SetUp();
        Talk& t = Talk::instance();
        // The lines are written before the log is opened, so opening it has to bring the newest
        // one into view. The single-line case covers a log that has nothing to scroll.
        for (int i = 0; i < c.lines; ++i)
            Mod_Match::ShowSysMsg(QStringLiteral("系统消息 %1").arg(i));
        c.open();
        ASSERT_TRUE(t.isVisible()) << c.how;
        QListWidget* log = t.Text1;
        EXPECT_TRUE(log->selectedItems().isEmpty()) << c.how;
        const QRect newest = log->visualItemRect(log->item(log->count() - 1));
        EXPECT_TRUE(log->viewport()->rect().contains(newest)) << c.how << ": the newest line shows";
        // A focus mark can be painted on a row that is not selected, and selectedItems() would not
        // reveal it. Comparing the pixels before and after the focus change catches that too.
        const QImage before = log->viewport()->grab().toImage();
        t.activateWindow();
        log->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        EXPECT_TRUE(log->hasFocus());
        EXPECT_TRUE(log->selectedItems().isEmpty()) << c.how;
        EXPECT_EQ(log->viewport()->grab().toImage(), before) << c.how << ": no row is marked by the focus";
        // A line typed too fast is shown the same way.
        form().Chat->setText(QStringLiteral("快"));
        // With ChatMaySend at 0 the typed line is held back, and the last row of the log is the
        // notice instead of the text. Adding that row must not select it either.
        ChatMaySend = 0;
        ChatSend::SendTypedLine();
        EXPECT_TRUE(log->selectedItems().isEmpty()) << c.how;
        EXPECT_EQ(log->item(log->count() - 1)->text(), QStringLiteral("（发送消息太快！）"));
    }
}

TEST_F(ChatWindowsTest, AltAndCInEitherOrderCloseTheLog) {
    Talk& t = Talk::instance();
    struct Case {
        // 18 is Alt and 67 is C. The third case puts another key, 65, between them: the two must
        // follow each other directly, so having pressed both at some time is not enough.
        std::vector<int16_t> keys;
        bool hidden;
    } cases[] = {{{18, 67}, true}, {{67, 18}, true}, {{18, 65, 67}, false}};
    for (const Case& c : cases) {
        // The keys seen so far outlive a case, so they are cleared; otherwise the last key of one
        // case could complete a pair with the first key of the next.
        AltCKeys[0] = AltCKeys[1] = 0;
        t.show();
        for (int16_t k : c.keys)
            t.Text1_KeyDown(k, 0);
        EXPECT_EQ(t.isHidden(), c.hidden);
    }
}

TEST_F(ChatWindowsTest, EmoticonAndPhraseButtonsExcludeEachOtherAndTheLog) {
    // The log is opened first so that the emoticon button has something to hide.
    Talk::instance().show();
    form().imgword1_Click();
    frmBiaoqing& p = picker();
    EXPECT_TRUE(p.isVisible());
    EXPECT_TRUE(Talk::instance().isHidden());
    EXPECT_EQ(p.Img_dd->resId(), 768);
    EXPECT_FALSE(p.Img_dd->isEnabled());
    const QPoint o = form().pos() + form().Pic1->pos();
    // The picker uses the same 0.3 of Pic1's width as the chat log at full scale, but 0.62 of its
    // height where the log uses 0.66.
    EXPECT_EQ(p.pos(), o + QPoint(int(form().Pic1->width() * 0.3), int(form().Pic1->height() * 0.62)));
    form().imgword2_Click();
    EXPECT_TRUE(p.isHidden());
    EXPECT_TRUE(huifu::instance().isVisible());
    form().imgword2_Click();
    EXPECT_TRUE(huifu::instance().isHidden());
    // The first click opens the picker and the second closes it, so each button is also the off
    // switch for its own window.
    form().imgword1_Click();
    form().imgword1_Click();
    EXPECT_TRUE(p.isHidden());

    form().imgword1_MouseMove();
    EXPECT_EQ(form().imgword1->resId(), 662);
    // Puts the resting picture back by hand without resetting the hover. If the handler loaded its
    // picture on every mouse move, 662 would return here.
    Image_Resource::LoadResPicture(660, QStringLiteral("GIF"), form().imgword1);
    form().imgword1_MouseMove();
    EXPECT_EQ(form().imgword1->resId(), 660) << "once per hover, until the hover reset";
}

TEST_F(ChatWindowsTest, BossKeysHideTheWindowsAndTheTable) {
    FakePropDll plugin;
    // A global now points at a local object. Both globals are put back at the end of the test,
    // because the pointer would dangle once the plug-in goes out of scope.
    PropDllObj = &plugin;
    Prop_GameDllState = 1;
    // Starts above zero so that the boss key's reset of the turn time can be seen.
    TurnTime = 8;
    for (bool fromLog : {false, true}) {
        Talk::instance().show();
        huifu::instance().show();
        VosSet::instance().show();
        rule::instance().show();
        picker().show();
        plugin.keys.clear();
        if (fromLog) {
            // F2 is sent first and must not reach the plug-in from here: the key list checked
            // below holds F1's 112 alone. Elsewhere, as the F3 check at the end shows, such keys
            // are passed on.
            form().Sysmsg_KeyDown(0, 113, 0);
            EXPECT_TRUE(Talk::instance().isVisible()) << "F2 there does nothing";
            form().Sysmsg_KeyDown(0, 112, 0);
        } else {
            key(Qt::Key_F1);
        }
        EXPECT_EQ(plugin.keys, std::vector<int>{112});
        EXPECT_TRUE(BossKey);
        EXPECT_EQ(TurnTime, 0);
        EXPECT_TRUE(form().isMinimized());
        for (QWidget* w : std::initializer_list<QWidget*>{&Talk::instance(), &VosSet::instance(),
                                                          &rule::instance(), &picker()})
            EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
        EXPECT_EQ(huifu::instance().isHidden(), fromLog) << "the chat box's F1 leaves the phrase window";
        // Restores the form so that the next pass has to minimize it by itself.
        form().showNormal();
    }
    key(Qt::Key_F3);
    EXPECT_EQ(plugin.keys.back(), 114) << "F2 to F6 go to the plug-in";
    PropDllObj = nullptr;
    Prop_GameDllState = 0;
}

TEST_F(ChatWindowsTest, RulesWindowShowsTheRulesFile) {
    QFile f(folder + QStringLiteral("/rule.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file's bytes are GBK, so the label can match only if the window decodes them as such;
    // the CR LF between the rules is kept as it is.
    f.write(QStringEncoder("GBK").encode(QStringLiteral("第一条\r\n第二条")));
    f.close();
    int16_t rules = 7;
    form().AnNiu_Click(rules);
    rule& r = rule::instance();
    EXPECT_TRUE(r.isVisible());
    EXPECT_EQ(r.Label1->text(), QStringLiteral("Tesmor麻将游戏规则"));
    EXPECT_EQ(r.LblInfo->text(), QStringLiteral("第一条\r\n第二条"));
    EXPECT_EQ(r.pos(),
              form().pos() + QPoint((form().width() - r.width()) / 2, (form().height() - r.height()) / 2));
    // Unlike index 1, which toggles the log, index 7 must leave the window open when clicked a
    // second time.
    form().AnNiu_Click(rules);
    EXPECT_TRUE(r.isVisible()) << "the rules button always ends with the window shown";

    // A new instance is needed for the missing file to be noticed. Only the rules text depends on
    // the file: the title stays.
    rule::destroyInstance();
    QFile::remove(folder + QStringLiteral("/rule.ini"));
    EXPECT_TRUE(rule::instance().LblInfo->text().isEmpty());
    EXPECT_EQ(rule::instance().Label1->text(), QStringLiteral("Tesmor麻将游戏规则"));

    // A FIFO at the name is no rules text, and the window does not wait on it.
    rule::destroyInstance();
    {
        // Opening a FIFO for reading normally blocks until something opens it for writing, so a
        // window that just opened the path would hang here. Such a name has to count as having no
        // text.
        FifoWatch fifo(QFile::encodeName(folder + QStringLiteral("/rule.ini")));
        ASSERT_TRUE(fifo.Made());
        EXPECT_TRUE(rule::instance().LblInfo->text().isEmpty());
        EXPECT_FALSE(fifo.Waited());
    }
    QFile::remove(folder + QStringLiteral("/rule.ini"));
}

} // namespace

namespace {

// A pop-up whose first child is a picture is still dragged by that picture: the drag helper is found by
// its type, not taken to be the first child (found with the sanitizers).
TEST_F(ChatWindowsTest, APopUpIsDraggedByItsPicturesWhateverItsFirstChild) {
    QWidget w;
    w.setGeometry(100, 100, 200, 100);
    // Created before either DragBy call, so the picture is the window's first child and whatever
    // those calls attach comes after it. The window owns it and deletes it.
    auto* pic = new ResImage(&w);
    pic->setGeometry(0, 0, 50, 50);
    Popup::DragBy(&w, pic);
    Popup::DragBy(&w, &w);
    w.show();
    const QPoint start = w.pos();
    const QPointF at(10, 10);
    // The picture lies at (0, 0), so its coordinates equal the window's, and mapping the point
    // through the window gives the right global position for an event sent to the picture.
    QMouseEvent press(QEvent::MouseButtonPress, at, w.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(pic, &press);
    const QPointF to(40, 30);
    QMouseEvent move(QEvent::MouseMove, to, w.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pic, &move);
    // The pointer goes from (10, 10) to (40, 30), so the window must move by the difference, (30,
    // 20).
    EXPECT_EQ(w.pos(), start + QPoint(30, 20));
}

} // namespace

namespace {

// Returns the first direct child picture that starts at (0, 0) and covers the whole window, which
// passes over buttons and other small pictures. The result is null if there is none, so callers
// check it before use.
QWidget* BackgroundOf(QWidget* w) {
    for (QObject* c : w->children())
        if (auto* r = dynamic_cast<ResImage*>(c); r && r->geometry().topLeft() == QPoint(0, 0) &&
                                                  r->width() >= w->width() && r->height() >= w->height())
            return r;
    return nullptr;
}

// Without a compositor a see-through window shows black where its picture is transparent, and an opaque one
// its window colour: every pop-up whose background has rounded corners is cut to its picture instead.
TEST_F(ChatWindowsTest, PopUpsAreCutToTheirRoundedPictures) {
    FrmVip::instance().initFrm(3);
    struct Case {
        const char* name;
        QWidget* w;
    } cases[] = {{"player card", &Information::instance()},
                 {"chat log", &Talk::instance()},
                 {"phrases", &huifu::instance()},
                 {"rules", &rule::instance()},
                 {"settings", &VosSet::instance()},
                 {"emoticons", &frmBiaoqing::instance()},
                 {"score sheet", &Score::instance()},
                 {"winners", &Hero::instance()},
                 {"VIP", &FrmVip::instance()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* bg = dynamic_cast<ResImage*>(BackgroundOf(c.w));
        ASSERT_NE(bg, nullptr);
        // A precondition for the mask checks: with an opaque corner in the picture, they would say
        // nothing about rounded corners.
        ASSERT_EQ(qAlpha(bg->picture().toImage().pixel(0, 0)), 0) << "the picture has a rounded corner";
        EXPECT_FALSE(c.w->testAttribute(Qt::WA_TranslucentBackground));
        const QRegion mask = c.w->mask();
        EXPECT_FALSE(mask.contains(QPoint(0, 0)));
        EXPECT_FALSE(mask.contains(QPoint(c.w->width() - 1, c.w->height() - 1)));
        EXPECT_TRUE(mask.contains(QPoint(c.w->width() / 2, c.w->height() / 2)));
        // Guards against cutting too much: a point 12 pixels from the left edge at mid height must
        // survive, so a mask shrunk well inside the frame fails.
        EXPECT_TRUE(mask.contains(QPoint(12, c.w->height() / 2))) << "the frame's edge stays";
    }
    // The cut follows the picture: the VIP window's level picture is taken away, and the window is whole.
    FrmVip::instance().Picture->clearPicture();
    // Qt returns an empty region when no mask is set, so empty here means that the full rectangle
    // shows, not that nothing does. This comes after the loop, which needs the picture in place.
    EXPECT_TRUE(FrmVip::instance().mask().isEmpty());
}

// The rules window's title is its dark red label: the picture gives it a light plate and no title of its
// own, so the label reads.
TEST_F(ChatWindowsTest, RulesTitleLabelStandsOnALightPlate) {
    rule& r = rule::instance();
    auto* bg = dynamic_cast<ResImage*>(BackgroundOf(&r));
    ASSERT_NE(bg, nullptr);
    // Scaled to the size on screen, so that the label's coordinates pick out the pixels that
    // really lie behind it.
    const QImage pic = bg->picture().toImage().scaled(bg->size());
    const QRect title = r.Label1->geometry();
    // Undoes the sRGB curve for each channel before weighting them. The weights add up to 1, so
    // black gives 0 and white gives 1.
    auto luminance = [](QRgb c) {
        auto lin = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(qRed(c)) + 0.7152 * lin(qGreen(c)) + 0.0722 * lin(qBlue(c));
    };
    const double ink = luminance(r.Label1->palette().color(QPalette::WindowText).rgb());
    // Starts at the highest possible luminance and keeps the lowest found. For dark ink the
    // darkest pixel behind the label is the worst case, so one dark spot is enough to fail.
    double darkest = 1;
    for (int y = title.top(); y <= title.bottom(); ++y)
        for (int x = title.left(); x <= title.right(); ++x)
            darkest = std::min(darkest, luminance(pic.pixel(x, y)));
    // The 0.05 on both sides keeps the ratio finite for pure black ink. With an ink of 0.05, for
    // example, the darkest pixel needs at least 4.5 * 0.10 - 0.05 = 0.40.
    EXPECT_GE((darkest + 0.05) / (ink + 0.05), 4.5) << "contrast of the title against its plate";
}

} // namespace
