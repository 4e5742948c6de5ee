// Hovering over the own-seat label and the remote viewers asks the plug-in once per hover to show that
// seat's video; the inside test follows the system's rounding.
#include "VideoFixture.h"

#include "chat/Information.h"

#include "dispatch/UserDetail.h"
#include "support/FakePropDll.h"
#include "ui/table/InputState.h"
#include <QApplication>
#include <QMouseEvent>

namespace {

struct HoverProp : FakePropDll {
    HoverProp() { videoAnswer = true; }
    std::vector<int> asked() const {
        std::vector<int> seats;
        for (const auto& v : videos)
            if (v.second) seats.push_back(v.first);
        return seats;
    }
};

class Hover : public VideoTest {
  protected:
    void SetUp() override {
        VideoTest::SetUp();
        PropDllObj = &prop;
        Prop_GameDllState = 1;
        HoverVideoAsked = HoverVideoSeat = 0;
    }
    void TearDown() override {
        PropDllObj = nullptr;
        Prop_GameDllState = 0;
        VideoTest::TearDown();
    }
    HoverProp prop;
};

TEST_F(Hover, ThePointerCountsAsInsideByTheSystemsRounding) {
    MainForm& f = F();
    f.Proponeself->resize(60, 60);
    f.vshow1[2]->resize(60, 60);
    Detail[2].username = QStringLiteral("二号");
    const struct {
        bool label;
        float x, y;
        bool inside;
    } cases[] = {
        {true, 899.4f, 10, true}, {true, 899.6f, 10, false}, {true, 0, 10, false},  {true, 10, 0, false},
        {false, 899, 10, true},   {false, 900, 10, false},   {false, 0, 10, false},
    };
    for (const auto& c : cases) {
        HoverVideoAsked = HoverVideoSeat = 0;
        prop.videos.clear();
        if (Information::exists()) Information::instance().hide();
        if (c.label)
            f.Proponeself_MouseMove(0, 0, c.x, c.y);
        else
            f.vshow1_MouseMove(2, 0, 0, c.x, c.y);
        EXPECT_EQ(prop.asked().size(), c.inside ? 1u : 0u) << c.label << " " << c.x << "," << c.y;
        if (c.inside) {
            EXPECT_EQ(HoverVideoSeat, c.label ? 1 : 3);
        }
    }
}

TEST_F(Hover, ThePluginIsAskedOnceUntilTheHoverIsReset) {
    MainForm& f = F();
    f.Proponeself->resize(60, 60);
    prop.videoAnswer = false;
    for (int i = 0; i < 3; ++i)
        f.Proponeself_MouseMove(0, 0, 150, 150);
    EXPECT_EQ(prop.asked(), std::vector<int>{0});
    EXPECT_EQ(HoverVideoSeat, 0); // it did not agree
    // A remote viewer of an empty seat asks nothing.
    HoverVideoAsked = 0;
    f.vshow1[1]->resize(60, 60);
    f.vshow1_MouseMove(1, 0, 0, 150, 150);
    EXPECT_EQ(prop.asked().size(), 1u);
}

} // namespace

namespace {

TEST_F(Hover, AViewerOfASeatedPlayerOpensThePlayerCardUnderItsThird) {
    MainForm& f = F();
    Detail[3].username = QStringLiteral("三号");
    f.vshow1[3]->resize(60, 60);
    // A real move over the viewer reaches the handler; outside the viewer the card comes all the same.
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(f.vshow1[3], &move);
    EXPECT_TRUE(move.isAccepted()); // not passed on to the table, whose hover reset would hide the card
    ASSERT_TRUE(Information::exists());
    Information& card = Information::instance();
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(card.Inf[0]->text(), QStringLiteral("三号"));
    const int wide = static_cast<int>(std::nearbyint(2.0 * f.width()));
    EXPECT_EQ(card.pos(),
              QPoint(f.Pic1->x() + f.x() + wide / 3, f.Pic1->y() + f.y() + int(f.height() * 0.14)));
    Information::destroyInstance();
}

} // namespace
