// Hovering over the own-seat label and the remote viewers asks the plug-in once per hover to show that
// seat's video; the inside test follows the system's rounding.
#include "VideoFixture.h"

#include "support/FakePropDll.h"

namespace {

struct HoverProp : FakePropDll {
    std::vector<int> asked;
    bool answer = true;
    bool ShowQvVideo(int16_t seat, bool show, int16_t) override {
        if (show) asked.push_back(seat);
        return answer;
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
    custom[2].name = "p2";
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
        prop.asked.clear();
        if (c.label)
            f.Proponeself_MouseMove(0, 0, c.x, c.y);
        else
            f.vshow1_MouseMove(2, 0, 0, c.x, c.y);
        EXPECT_EQ(prop.asked.size(), c.inside ? 1u : 0u) << c.label << " " << c.x << "," << c.y;
        if (c.inside) {
            EXPECT_EQ(HoverVideoSeat, c.label ? 1 : 3);
        }
    }
}

TEST_F(Hover, ThePluginIsAskedOnceUntilTheHoverIsReset) {
    MainForm& f = F();
    f.Proponeself->resize(60, 60);
    prop.answer = false;
    for (int i = 0; i < 3; ++i)
        f.Proponeself_MouseMove(0, 0, 150, 150);
    EXPECT_EQ(prop.asked, std::vector<int>{0});
    EXPECT_EQ(HoverVideoSeat, 0); // it did not agree
    // A remote viewer of an empty seat asks nothing.
    HoverVideoAsked = 0;
    custom[1].name.clear();
    f.vshow1[1]->resize(60, 60);
    f.vshow1_MouseMove(1, 0, 0, 150, 150);
    EXPECT_EQ(prop.asked.size(), 1u);
}

} // namespace
