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

// After a size step each window is placed by the table window's rectangle (L, T, W, H in twips): small
// and normal around the table's centre, large at its edges; seat 3 at seat 1's place.
TEST_F(PopOut, ASizeStepPlacesEachSeatsWindowByTheTableWindow) {
    struct Place {
        float dx, dy;              // small and normal: shift from the centre, in table widths and heights
        bool largeRight, largeLow; // large: at the right edge, at the bottom edge
    };
    const Place places[4] = {{-0.2f, 0.2f, false, true},
                             {-0.2f, -0.2f, false, false},
                             {0.2f, -0.2f, true, false},
                             {-0.2f, -0.2f, false, false}};
    const float steps[3][2] = {{2625, 2070}, {4140, 3225}, {6510, 5115}};
    MainForm& f = F();
    f.move(40, 30);
    for (const float scale : {1.0f, 0.78125f}) {
        ScaleX = ScaleY = scale;
        const double L = f.x() * 15.0, T = f.y() * 15.0, W = f.width() * 15.0, H = f.height() * 15.0;
        ASSERT_GT(W, 0);
        QPoint at[4][3];
        for (int seat = 0; seat <= 3; ++seat) {
            frm_Video* w = Open(seat);
            ASSERT_TRUE(w);
            // Normal to small, back to normal, then large.
            for (const auto& [button, step] : {std::pair{2, 0}, std::pair{1, 1}, std::pair{1, 2}}) {
                w->ImgCmd_Click(int16_t(button));
                ASSERT_EQ(w->CurrentStep(), frm_Video::Step(step));
                const double ww = steps[step][0] * scale, wh = steps[step][1] * scale;
                const Place& p = places[seat];
                double left, top;
                if (step == 2) {
                    left = p.largeRight ? L + W - ww - 0.05 * W : L + 0.05 * W;
                    top = p.largeLow ? T + H - wh - 0.07 * H : T + 0.07 * H;
                } else {
                    left = L + (W - ww) / 2 + p.dx * W;
                    top = T + (H - wh) / 2 + p.dy * H;
                }
                const std::string what = "seat " + std::to_string(seat) + " step " + std::to_string(step) +
                                         " scale " + std::to_string(scale);
                EXPECT_NEAR(w->x(), left / 15, 1) << what;
                EXPECT_NEAR(w->y(), top / 15, 1) << what;
                at[seat][step] = w->pos();
            }
            VCapShow::UnloadRemote(seat);
        }
        for (int step = 0; step <= 2; ++step) {
            EXPECT_EQ(at[3][step], at[1][step]) << "seats 1 and 3 cover each other, step " << step;
            EXPECT_NE(at[0][step], at[1][step]);
            EXPECT_NE(at[2][step], at[1][step]);
        }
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
