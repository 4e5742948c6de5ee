// Speech bubbles: each beside its own seat at both scales, shaped once, and the fade schedule tick by tick.
#include "ChatFixture.h"
#include "chat/Mod_SpeakBox.h"
#include "link/MainForm.h"
#include "match/Mod_Match.h"

#include <QLabel>
#include <QRegion>

namespace {

// Adds access to the bubble windows by seat. Mod_SpeakBox holds them outside the fixture, so
// TearDown unloads them to keep one test's windows from reaching the next.
class BubbleTest : public ChatFixture {
  public:
    void TearDown() override { Mod_SpeakBox::UnloadAll(); }
    // Makes the seat's window if there is none and then looks it up by its key, "speak0" to
    // "speak3". Calling it again for the same seat is harmless, since an existing window is left
    // as it is.
    frmSpeakBox* bubble(int seat) {
        Mod_SpeakBox::InitSpeakBox(static_cast<int16_t>(seat));
        return Mod_SpeakBox::Find(QStringLiteral("speak%1").arg(seat));
    }
    // Reads the opacity from the widget's "Alpha" property, which the tests follow tick by tick.
    static int alpha(QWidget* w) { return w->property("Alpha").toInt(); }
};

TEST_F(BubbleTest, EachSeatsBubbleStandsBesideItsSeatAtBothScales) {
    for (float scale : {1.0f, 600.0f / 768.0f}) {
        // Each pass builds the state afresh, so the second scale does not start from the first
        // one's table.
        SetUp();
        if (scale < 1.0f) form().FitWindow(800, 600);
        form().move(100, 50);
        const QPoint t = form().pos();
        // Turns table coordinates, 15 to a pixel at scale 1, into a screen position. With ScaleX
        // 1, 1500 becomes 100 pixels from the window's left edge; with 0.78125 it is 78.125,
        // rounded to 78.
        const auto at = [&](double x, double y) {
            return t + QPoint(int(std::nearbyint(x * ScaleX / 15)), int(std::nearbyint(y * ScaleY / 15)));
        };
        const QPoint want[4] = {at(1500, 7950), at(1050, 3000), at(6150, 1050), at(11400, 3000)};
        for (int s = 0; s < 4; ++s) {
            frmSpeakBox* b = bubble(s);
            ASSERT_NE(b, nullptr);
            b->showMe(static_cast<int16_t>(s), QStringLiteral("好牌"), 210, 8, 4, 2000);
            EXPECT_EQ(b->pos(), want[s]) << "seat " << s << " scale " << scale;
            EXPECT_EQ(b->labPhrase->text(), QStringLiteral("好牌"));
        }
        // The left seat's bubble on the left half of the table, the right seat's on the right half.
        const int middle = t.x() + form().width() / 2;
        EXPECT_LT(Mod_SpeakBox::Find(QStringLiteral("speak1"))->x(), middle);
        EXPECT_GT(Mod_SpeakBox::Find(QStringLiteral("speak3"))->x(), middle);
        // Each has its own picture's size.
        const QSize sizes[4] = {{174, 92}, {198, 92}, {208, 104}, {208, 104}};
        // The same sizes are expected in both passes: the position follows the table's scale, the
        // bubble's size does not.
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(Mod_SpeakBox::Find(QStringLiteral("speak%1").arg(s))->size(), sizes[s]);
        Mod_SpeakBox::UnloadAll();
        // Lets events left over from unloading run before the next pass makes new windows under
        // the same keys.
        QCoreApplication::processEvents();
    }
}

TEST_F(BubbleTest, AWindowIsMadeAndShapedOncePerSeat) {
    frmSpeakBox* b = bubble(1);
    ASSERT_NE(b, nullptr);
    // Parked means moved off the screen, not hidden, so x is negative while isVisible stays true.
    EXPECT_LT(b->x(), 0) << "parked off the screen until the seat speaks";
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(b->mask().isEmpty());
    EXPECT_NE(b->mask(), QRegion(b->rect())) << "the surround is cut away";
    b->showMe(1, QStringLiteral("一"), 210, 8, 4, 2000);
    const QPoint placed = b->pos();
    // A second call for the same seat must not add a window, move it or clear its phrase; the
    // three checks below cover one of these each.
    Mod_SpeakBox::InitSpeakBox(1);
    EXPECT_EQ(Mod_SpeakBox::All().size(), 1);
    EXPECT_EQ(b->pos(), placed) << "an existing window is not moved";
    EXPECT_EQ(b->labPhrase->text(), QStringLiteral("一"));

    // The colour goes in and comes out through the same argument. Both 0x00FF00 and 0xFF00FF read
    // the same with red and blue swapped, so the checks do not depend on the byte order.
    int32_t colour = 0x00FF00;
    frmSpeakBox other(nullptr);
    EXPECT_FALSE(Mod_SpeakBox::ShapeFormByPicture(&other, 1, colour)) << "seat 1 has its window";
    EXPECT_TRUE(Mod_SpeakBox::ShapeFormByPicture(&other, 2, colour));
    EXPECT_EQ(colour, 0x00FF00) << "a given colour is used as it is";
    int32_t picked = 0;
    frmSpeakBox third(nullptr);
    EXPECT_TRUE(Mod_SpeakBox::ShapeFormByPicture(&third, 3, picked));
    EXPECT_EQ(picked, 0xFF00FF) << "colour 0 means that of pixel (0, 0)";
}

TEST_F(BubbleTest, FadeInHoldFadeOutAndPark) {
    frmSpeakBox* b = bubble(1);
    ASSERT_NE(b, nullptr);
    b->showMe(1, QStringLiteral("再来"), 210, 8, 4, 2000);
    std::vector<int> alphas;
    for (int tick = 1; tick <= 329; ++tick) {
        // The timer is fired by hand, so 329 ticks pass without waiting, and alphas[i] holds the
        // value after tick i + 1.
        b->tmrFadeIn.fire();
        alphas.push_back(alpha(b));
    }
    EXPECT_EQ(alphas[0], 8);
    // The fade in climbs by 8 a tick: 26 * 8 = 208, and one more step would pass the limit of 210.
    // The value then stays for the 250 ticks from 27 to 276.
    EXPECT_EQ(alphas[25], 208) << "tick 26";
    EXPECT_EQ(alphas[26], 208);
    EXPECT_EQ(alphas[275], 208) << "held to tick 276";
    // The fade out steps down by 4 from the limit of 210, not from 208, hence 206 first. After 52
    // steps, at tick 328, 210 - 4 * 52 = 2 is left, and the next step would fall below zero.
    EXPECT_EQ(alphas[276], 206) << "tick 277";
    EXPECT_EQ(alphas[327], 2) << "tick 328";
    EXPECT_EQ(alphas[328], 2) << "-2 is not applied";
    // The last tick stops the timer, clears the phrase and parks the window two widths left of the
    // screen, -396 for a width of 198. It stays visible there.
    EXPECT_FALSE(b->tmrFadeIn.Enabled());
    EXPECT_TRUE(b->labPhrase->text().isEmpty());
    EXPECT_EQ(b->x(), -2 * b->width());
    EXPECT_TRUE(b->isVisible());

    // A new phrase restarts the cycle at its first step.
    b->showMe(1, QStringLiteral("又来"), 210, 8, 4, 2000);
    // The first tick gives 8, not 2 + 8, so nothing of the old cycle's opacity is carried over.
    b->tmrFadeIn.fire();
    EXPECT_EQ(alpha(b), 8);
    EXPECT_EQ(b->labPhrase->text(), QStringLiteral("又来"));
    // The top seats park above the screen.
    frmSpeakBox* top = bubble(2);
    top->showMe(2, QStringLiteral("嗯"), 210, 8, 4, 2000);
    for (int tick = 0; tick < 329; ++tick)
        top->tmrFadeIn.fire();
    EXPECT_EQ(top->y(), -2 * top->height());
}

TEST_F(BubbleTest, MinimisingHidesThemAndRestoringStopsThem) {
    frmSpeakBox* b = bubble(0);
    b->showMe(0, QStringLiteral("好"), 210, 8, 4, 2000);
    Mod_SpeakBox::TableResized(true);
    EXPECT_TRUE(b->isHidden());
    // Shown again by hand, so that the next two calls can be told apart by whether they hide it.
    b->show();
    JuNum = 0;
    Mod_SpeakBox::TableResized(false);
    EXPECT_TRUE(b->isVisible()) << "before the first hand nothing happens";
    // Once a hand has been played, restoring the table hides the bubble, stops its timer and sets
    // the opacity to 0.
    JuNum = 1;
    Mod_SpeakBox::TableResized(false);
    EXPECT_TRUE(b->isHidden());
    EXPECT_FALSE(b->tmrFadeIn.Enabled());
    EXPECT_EQ(alpha(b), 0);
}

TEST_F(BubbleTest, AMoveOfTheTableLeavesTheParkedBubblesOffTheScreen) {
    form().move(100, 50);
    QCoreApplication::processEvents();
    frmSpeakBox* speaking = bubble(1);
    speaking->showMe(1, QStringLiteral("快点"), 210, 8, 4, 2000);
    // These three are made but never given a phrase, so they are still at their parking places
    // when the table moves.
    frmSpeakBox* parked[3] = {bubble(0), bubble(2), bubble(3)};
    const QPoint from = speaking->pos();
    QRect before[3];
    for (int i = 0; i < 3; ++i)
        before[i] = parked[i]->geometry();
    // Dragged down and to the right, further than a parked bubble's size.
    form().move(400, 350);
    QCoreApplication::processEvents();
    // The table goes from (100, 50) to (400, 350), so the speaking bubble has to shift by exactly
    // (300, 300).
    EXPECT_EQ(speaking->pos(), from + QPoint(300, 300)) << "a bubble on show goes with its seat";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(parked[i]->geometry(), before[i]) << i;
        EXPECT_TRUE(parked[i]->x() < 0 || parked[i]->y() < 0) << i;
    }
    // The table window is a shared instance, so the test puts it back at the origin.
    form().move(0, 0);
    QCoreApplication::processEvents();
}

TEST_F(BubbleTest, ABubbleLeavesTheMatchListAndTheSettingsWhole) {
    form().move(0, 0);
    Mod_Match::initMatchUI();
    QWidget* list = form().Pic_matchDetail;
    ASSERT_NE(list, nullptr);
    frmSpeakBox* b = bubble(1);
    b->showMe(1, QStringLiteral("你好"), 210, 8, 4, 2000);
    b->tmrFadeIn.fire();
    // The uncovered shape, kept after one tick, is what the mask must return to once the list is
    // closed.
    const QRegion whole = b->mask();
    ASSERT_FALSE(whole.isEmpty());
    // What of the bubble shows on a window, in the window's own coordinates.
    const auto onWindow = [b](QWidget* w) {
        // The mask is relative to the bubble, so it is shifted to screen coordinates and cut with
        // the window's rectangle there. An empty result means that no part of the bubble lies over
        // that window.
        return b->mask().translated(b->mapToGlobal(QPoint(0, 0))) &
               QRegion(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
    };
    // The match list opened over the bubble's right half.
    list->move(list->parentWidget()->mapFromGlobal(b->mapToGlobal(QPoint(b->width() / 2, -20))));
    list->show();
    // The bubble looks at the windows over it on its timer tick, so each change below is followed
    // by one fire() before the checks.
    b->tmrFadeIn.fire();
    EXPECT_TRUE(onWindow(list).isEmpty());
    EXPECT_FALSE(b->mask().isEmpty()) << "its left half still shows";
    EXPECT_TRUE(b->isVisible());
    list->hide();
    b->tmrFadeIn.fire();
    EXPECT_EQ(b->mask(), whole);
    // The settings window over the whole bubble: the bubble waits under it.
    VosSet& settings = VosSet::instance();
    settings.show();
    settings.move(b->pos() - QPoint(10, 10));
    // Makes sure that the settings window really covers the whole bubble; otherwise the hidden
    // check would prove nothing.
    ASSERT_TRUE(QRect(settings.pos(), settings.size()).contains(b->geometry()));
    b->tmrFadeIn.fire();
    EXPECT_TRUE(b->isHidden());
    // Now only the rightmost 30 pixels are covered. The tick still works while the bubble is
    // hidden, which is how it comes back, with that strip cut away.
    settings.move(b->pos() + QPoint(b->width() - 30, 0));
    b->tmrFadeIn.fire();
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(onWindow(&settings).isEmpty());
    EXPECT_FALSE(b->mask().isEmpty());
    settings.hide();
    VosSet::destroyInstance();
}

} // namespace
