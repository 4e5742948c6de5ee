// Pop-out video windows: size steps at both scales, placement, and the deferred redraw.
#include "VideoFixture.h"

#include "video/VShow.h"

namespace {

class PopOut : public VideoTest {
  protected:
    frm_Video* Open(int seat) {
        F().ImCmd_Click(int16_t(seat == 0 ? 1 : 4 * seat + 1));
        return VCapShow::Window(seat, false);
    }
};

TEST_F(PopOut, SizeStepsMoveOneStepAtATimeAtBothScales) {
    for (const float scale : {1.0f, 0.78125f}) {
        ScaleX = ScaleY = scale;
        frm_Video* w = Open(1);
        ASSERT_TRUE(w && w->isVisible());
        const int off = scale < 1.0f ? 3 : 0;
        EXPECT_EQ(w->BackgroundId, 871 + off);
        EXPECT_EQ(w->CurrentStep(), frm_Video::Normal);
        const struct {
            int button;
            frm_Video::Step after;
            int picture;
        } steps[] = {
            {2, frm_Video::Small, 870},  {2, frm_Video::Small, 870}, // shrink at small: nothing
            {1, frm_Video::Normal, 871}, {1, frm_Video::Large, 872},
            {1, frm_Video::Large, 872}, // enlarge at large: nothing
            {2, frm_Video::Normal, 871},
        };
        for (const auto& s : steps) {
            w->ImgCmd_Click(int16_t(s.button));
            EXPECT_EQ(w->CurrentStep(), s.after) << scale << " button " << s.button;
            EXPECT_EQ(w->BackgroundId, s.picture + off) << scale;
        }
        // Back at normal the buttons sit at the normal step's own places, at the normal size.
        const float lefts[3] = {3750, 3380, 3000};
        for (int i = 0; i <= 2; ++i) {
            EXPECT_FLOAT_EQ(w->BtnTw[i][0], lefts[i] * scale);
            EXPECT_NEAR(w->BtnTw[i][2], 225 * scale, 1e-3);
            EXPECT_NEAR(w->BtnTw[i][3], 240 * scale, 1e-3);
        }
        EXPECT_EQ(ZoomSeat, 1);
        w->ImgCmd_Click(0); // close
        QCoreApplication::processEvents();
        EXPECT_EQ(VCapShow::Window(1, false), nullptr);
    }
}

TEST_F(PopOut, LoadLaysTheButtonsOutFromTheRightEdge) {
    frm_Video* w = Open(0);
    ASSERT_TRUE(w);
    EXPECT_FLOAT_EQ(w->BtnTw[0][0], 3765);
    EXPECT_FLOAT_EQ(w->BtnTw[1][0], 3427.5f);
    EXPECT_FLOAT_EQ(w->BtnTw[2][0], 3090);
    EXPECT_EQ(w->ImgCmd[1]->toolTip(), QStringLiteral("放大"));
    EXPECT_TRUE(Open(1)->ImgCmd[1]->toolTip().isEmpty());
}

// Each seat's window has a place of its own after a size step; seat 3's no longer covers seat 1's.
TEST_F(PopOut, EverySeatsWindowTakesItsOwnPlace) {
    for (const int button : {2, 1}) { // small (then back to normal), large
        std::vector<QPoint> at;
        for (int seat = 0; seat <= 3; ++seat) {
            frm_Video* w = Open(seat);
            w->ImgCmd_Click(int16_t(button));
            at.push_back(w->pos());
        }
        for (int a = 0; a <= 3; ++a)
            for (int b = a + 1; b <= 3; ++b)
                EXPECT_NE(at[size_t(a)], at[size_t(b)]) << "seats " << a << " and " << b;
        for (int seat = 0; seat <= 3; ++seat)
            VCapShow::UnloadRemote(seat);
    }
}

TEST_F(PopOut, TheDeferredRedrawDrawsOnlyAnOpenWindowResizedLast) {
    LastFrame[1].clear();
    const QByteArray pic = BmpFrame::TestPattern(32, 24, 0);
    LastFrame[2].assign(pic.begin(), pic.end());
    LastFrame[1].assign(pic.begin(), pic.end());
    frm_Video* one = Open(1);
    frm_Video* two = Open(2);
    one->ImgCmd_Click(2);
    two->ImgCmd_Click(2);
    F().Timer_Zoom_Timer();
    EXPECT_EQ(two->vshow1->FramesShown, 1);
    EXPECT_EQ(one->vshow1->FramesShown, 0);
    EXPECT_FALSE(F().Timer_Zoom.Enabled());
    // Closed before the redraw: nothing is drawn, nothing breaks.
    two->ImgCmd_Click(1);
    two->ImgCmd_Click(0);
    QCoreApplication::processEvents();
    F().Timer_Zoom_Timer();
    EXPECT_EQ(VCapShow::Window(2, false), nullptr);
}

} // namespace

namespace {

// Who hides and who closes the pop-out windows.
TEST_F(PopOut, SwitchingOffHidesLeavingClosesTheRemoteOnesMinimisingClosesAll) {
    MainForm& f = F();
    for (int seat = 0; seat <= 3; ++seat)
        Open(seat);
    f.VideoSwitchOff();
    for (int seat = 0; seat <= 3; ++seat) {
        ASSERT_NE(VCapShow::Window(seat, false), nullptr) << seat; // hidden, still loaded
        EXPECT_FALSE(VCapShow::Window(seat, false)->isVisible());
    }
    VCapShow::Window(0, false)->show();
    VCapShow::Window(2, false)->show();
    f.VideoLeaveTable();
    EXPECT_NE(VCapShow::Window(0, false), nullptr);
    for (int seat = 1; seat <= 3; ++seat)
        EXPECT_EQ(VCapShow::Window(seat, false), nullptr) << seat;
    Open(1)->hide();
    f.VideoMinimized(); // the shown one goes, the hidden one stays
    EXPECT_EQ(VCapShow::Window(0, false), nullptr);
    EXPECT_NE(VCapShow::Window(1, false), nullptr);
    // The toolbar's second press closes the window it opened; the next opens a fresh one at normal size.
    frm_Video* w = Open(2);
    w->ImgCmd_Click(2);
    Open(2);
    EXPECT_EQ(VCapShow::Window(2, false), nullptr);
    EXPECT_EQ(Open(2)->CurrentStep(), frm_Video::Normal);
}

} // namespace
