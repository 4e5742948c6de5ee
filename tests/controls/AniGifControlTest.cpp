// The animated GIF control's surface on hand-driven timers: the play commands, loops, frame delays, the
// deferred build, showing and hiding, scale modes and mirroring.
#include "GifOracle.h"
#include "controls/ucAniGIF.h"
#include "platform/Timer.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using GifOracle::HandFrame;

namespace {

// Index 0 is red, 1 green, 2 blue and 3 yellow. Tests check both strip indices and shown colours
// against this order, so reordering it breaks them.
std::vector<QRgb> Colours() {
    return {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
}

// An animation of `n` frames of w x h, frame k (1-based) filled with colour index k % 4, delay delayCs.
QByteArray Animation(int n, int w, int h, int delayCs = 10, int loops = -1) {
    std::vector<HandFrame> frames;
    for (int k = 1; k <= n; ++k) {
        HandFrame f;
        f.w = w;
        f.h = h;
        // Frames 1, 2 and 3 get indices 1, 2 and 3, and frame 4 wraps to 0. For the first three
        // frames, index 0 in the strip therefore means that nothing has been drawn there yet.
        f.px.assign(static_cast<size_t>(w * h), static_cast<uint8_t>(k % 4));
        f.delayCs = delayCs;
        frames.push_back(f);
    }
    return GifOracle::Write(w, h, Colours(), frames, loops);
}

// Each test gets a fresh host window and a 50 x 50 control inside it. The control is a child of
// the host, so it is freed with the host and must not be deleted separately.
class AniGif : public ::testing::Test {
  protected:
    void SetUp() override {
        // With manual timers, time moves only when a test calls fire(), so every step can be
        // counted exactly.
        Timer::SetManual(true);
        host.resize(300, 300);
        host.show();
        c = new ucAniGIF(&host);
        c->resize(50, 50);
        c->show();
    }
    // Plays the deferred build (one tick) so that the control is playing.
    void Load(const QByteArray& gif) {
        // A failed ASSERT here leaves only Load, not the calling test, so the checks after the
        // call still run.
        ASSERT_TRUE(c->LoadAnimatedGIF_Array(gif));
        // The tick is spent only on a pending build. If the control were already playing, it would
        // advance a frame and throw off the frame numbers the tests expect.
        if (c->BuildPending()) c->AniTimer().fire();
    }
    QWidget host;
    ucAniGIF* c = nullptr;
};

TEST_F(AniGif, SettersKeepTheirRanges) {
    struct Case {
        int delay, wantDelay;
    };
    // 5 is raised to 10, 40000 is lowered to 32700, and 40 lies between the limits and stays.
    for (const Case& k : {Case{5, 10}, Case{40000, 32700}, Case{40, 40}}) {
        c->setMinFrameDelay(k.delay);
        EXPECT_EQ(c->MinFrameDelay(), k.wantDelay);
    }
    // A negative loop count loses its sign, so -3 reads back as 3.
    c->setLoops(-3);
    EXPECT_EQ(c->loops(), 3);
    c->setDelayAnimation(7);
    EXPECT_EQ(c->DelayAnimation(), 1);
    EXPECT_EQ(c->LoopsRemaining(), -1) << "nothing loaded";
}

TEST_F(AniGif, EachFrameStaysForItsDelayButAtLeastTheMinimum) {
    struct Case {
        int delayCs, wantMs;
    };
    // GIF delays are in hundredths of a second. With the control's untouched minimum of 50 ms, 3
    // means 30 ms and is raised to 50, while 12 gives 120 ms.
    for (const Case& k : {Case{0, 50}, Case{3, 50}, Case{12, 120}}) {
        Load(Animation(3, 8, 8, k.delayCs));
        EXPECT_EQ(c->Action(), 1);
        EXPECT_EQ(c->AniTimer().Interval(), k.wantMs) << k.delayCs;
        c->AniTimer().fire();
        EXPECT_EQ(c->CurFrame(), 2);
        EXPECT_EQ(c->AniTimer().Interval(), k.wantMs);
    }
}

TEST_F(AniGif, LoopsPlayThroughThenTheControlGoesBlank) {
    int ended = 0;
    QObject::connect(c, &ucAniGIF::LoopsEnded, [&] { ++ended; });
    // Three frames with a loop count of 2 make six frames on show in total, not one pass plus two
    // repeats.
    Load(Animation(3, 8, 8, 5, 2));
    EXPECT_EQ(c->LoopsRemaining(), 2);
    std::vector<int> seen;
    // The control going blank ends the loop after six ticks. The bound of 10 only stops a control
    // that never blanks from hanging the test.
    for (int i = 0; i < 10 && c->CurFrame() != 0; ++i) {
        seen.push_back(c->CurFrame());
        c->AniTimer().fire();
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(c->CurFrame(), 0);
    EXPECT_EQ(c->Action(), 0);
    EXPECT_EQ(c->LoopsRemaining(), -1);
    EXPECT_FALSE(c->AniTimer().Enabled());
    c->setAction(1);
    EXPECT_EQ(c->CurFrame(), 0) << "only a new load brings it back";
}

// 65535 is the largest value of the unsigned 16-bit loop field in a GIF. The 40000 passes take the
// count below 32767, so a signed 16-bit counter would be caught.
TEST_F(AniGif, LoopCounterHolds65535Loops) {
    Load(Animation(2, 2, 2, 5, 65535));
    for (int pass = 0; pass < 40000; ++pass) {
        // Two frames need two ticks per pass, and each pass lowers the counter by one, leaving
        // 25535.
        c->AniTimer().fire();
        c->AniTimer().fire();
    }
    EXPECT_EQ(c->Action(), 1);
    EXPECT_EQ(c->LoopsRemaining(), 65535 - 40000);
}

TEST_F(AniGif, PlayCommands) {
    Load(Animation(3, 8, 8));
    // Command 3 steps one frame and leaves the control paused, so the timer must be off
    // afterwards.
    c->setAction(3);
    EXPECT_EQ(c->CurFrame(), 2);
    EXPECT_EQ(c->Action(), 2);
    EXPECT_FALSE(c->AniTimer().Enabled());
    // The two steps go from frame 2 to 3 and then from 3 to 1.
    c->setAction(3);
    c->setAction(3);
    EXPECT_EQ(c->CurFrame(), 1) << "a step from the last frame goes back to the first";
    c->setAction(1);
    EXPECT_EQ(c->Action(), 1);
    // This tick moves off frame 1, so the rewind by command 4 can be seen. Command 4 also keeps
    // the control playing.
    c->AniTimer().fire();
    c->setAction(4);
    EXPECT_EQ(c->CurFrame(), 1);
    EXPECT_EQ(c->Action(), 1);
    // Command 0 unloads the animation as well as blanking it, which is why the play command after
    // it finds no frames.
    c->setAction(0);
    EXPECT_EQ(c->CurFrame(), 0);
    c->setAction(1);
    EXPECT_EQ(c->CurFrame(), 0);
    EXPECT_EQ(c->Action(), 0);
    EXPECT_EQ(c->FrameCount(), 0);
}

TEST_F(AniGif, HidingPausesAndShowingPlaysOn) {
    Load(Animation(4, 8, 8));
    // Moving to frame 2 first lets the test tell playing on from starting over.
    c->AniTimer().fire();
    ASSERT_EQ(c->CurFrame(), 2);
    c->hide();
    EXPECT_EQ(c->Action(), 2);
    c->show();
    EXPECT_EQ(c->Action(), 1);
    EXPECT_EQ(c->CurFrame(), 2);
    c->setAction(2);
    c->hide();
    c->show();
    EXPECT_EQ(c->Action(), 1) << "showing a paused control plays it";
}

TEST_F(AniGif, SingleFrameIsShownAndNeverPlays) {
    std::vector<int> over;
    QObject::connect(c, &ucAniGIF::reportOver, [&](int32_t n) { over.push_back(n); });
    ASSERT_TRUE(c->LoadAnimatedGIF_Array(Animation(1, 8, 8)));
    EXPECT_EQ(c->CurFrame(), 1);
    EXPECT_EQ(c->Action(), 0);
    c->setAction(1);
    EXPECT_EQ(c->Action(), 0);
    // grab() paints the control at once. Two grabs give exactly two reports, so neither the load
    // nor the ignored play command adds one.
    c->grab();
    c->grab();
    EXPECT_EQ(over, (std::vector<int>{1, 1}));
}

TEST_F(AniGif, DeferredBuildShowsFrameOneFirstAndAPauseStillBuildsTheRest) {
    c->setDelayAnimation(2);
    ASSERT_TRUE(c->LoadAnimatedGIF_Array(Animation(3, 8, 8)));
    EXPECT_TRUE(c->BuildPending());
    // 20 ms is the wait before the build. The frames' own delay would be 100 ms.
    EXPECT_EQ(c->AniTimer().Interval(), 20);
    // Frames lie side by side in the strip, 8 pixels wide each, so frame 2 starts at x = 8 and
    // frame 3 at x = 16.
    EXPECT_EQ(c->Strip().pixelIndex(8, 0), 0) << "frame 2 not built yet";
    // Pausing finishes the build inside the call, with no timer tick in between.
    c->setAction(2);
    EXPECT_FALSE(c->BuildPending());
    EXPECT_EQ(c->Action(), 2);
    EXPECT_EQ(c->Strip().pixelIndex(8, 0), 2);
    EXPECT_EQ(c->Strip().pixelIndex(16, 0), 3);
    c->setAction(3);
    EXPECT_EQ(c->ShownPicture().pixel(0, 0), qRgb(0, 0, 255)) << "frame 2 shows its own colour";

    // Without a pause the build finishes from its timer and, with DelayAnimation 2, does not play.
    ASSERT_TRUE(c->LoadAnimatedGIF_Array(Animation(3, 8, 8)));
    c->AniTimer().fire();
    EXPECT_FALSE(c->BuildPending());
    EXPECT_EQ(c->Action(), 0);
    EXPECT_EQ(c->Strip().pixelIndex(16, 0), 3);
}

TEST_F(AniGif, ScaleModes) {
    struct Case {
        int mode;
        QSize control, want;
        float sx, sy;
    };
    // Mode 1 scales both ways by the smaller ratio: for 73 x 65 around a 50 x 50 picture, 65 / 50
    // = 1.3 wins over 73 / 50 = 1.46, and the control shrinks to 65 x 65. Mode 2 scales each side
    // separately, so 100 x 25 gives 2.0 and 0.5.
    const Case cases[] = {
        {1, {73, 65}, {65, 65}, 1.3f, 1.3f}, {3, {73, 65}, {50, 50}, 1.0f, 1.0f},
        {0, {30, 80}, {30, 50}, 1.0f, 1.0f}, {2, {100, 25}, {100, 25}, 2.0f, 0.5f},
        {4, {10, 10}, {50, 50}, 1.0f, 1.0f}, {1, {20, 40}, {20, 20}, 0.4f, 0.4f},
    };
    for (const Case& k : cases) {
        c->setStretch(k.mode);
        // The size has to be set before the load, because the load fits picture and control to
        // each other.
        c->resize(k.control);
        Load(Animation(2, 50, 50));
        EXPECT_EQ(c->size(), k.want) << "mode " << k.mode;
        EXPECT_FLOAT_EQ(c->Screen().DrawScaleX, k.sx) << "mode " << k.mode;
        EXPECT_FLOAT_EQ(c->Screen().DrawScaleY, k.sy) << "mode " << k.mode;
    }
    // Changing the mode of a playing control keeps it playing; of a paused one repaints the same frame.
    c->setStretch(1);
    EXPECT_EQ(c->Action(), 1);
    c->setAction(3);
    c->setStretch(4);
    EXPECT_EQ(c->Action(), 2);
    EXPECT_EQ(c->CurFrame(), 2);
}

TEST_F(AniGif, MirroringFlipsTheFramesAndMovesThem) {
    HandFrame a;
    a.w = 100;
    a.h = 10;
    a.px = GifOracle::Noise(1000, 4, 1);
    HandFrame b;
    b.left = 10;
    b.top = 2;
    b.w = 20;
    b.h = 5;
    b.px = GifOracle::Noise(100, 4, 2);
    // Frame b covers only part of the 100 x 10 picture, so mirroring must move it as well as flip
    // its pixels.
    const QByteArray gif = GifOracle::Write(100, 10, Colours(), {a, b});
    Load(gif);
    const QImage strip = c->Strip();
    c->setMirrored(3);
    EXPECT_EQ(c->Frames()[1].Left, 70);
    EXPECT_EQ(c->Frames()[1].Top, 3);
    EXPECT_EQ(c->Strip().pixelIndex(0, 0), strip.pixelIndex(99, 9));
    c->setMirrored(0);
    EXPECT_EQ(c->Strip(), strip);
    EXPECT_EQ(c->Frames()[1].Left, 10);
    EXPECT_EQ(c->Action(), 1);

    // Mirrored before the load: the deferred build mirrors frame 1 at once and the rest when built.
    c->setMirrored(1);
    c->setAnimatedGIF(AniPicture());
    c->setMirrored(1);
    Load(gif);
    EXPECT_EQ(c->Mirrored(), 1);
    EXPECT_EQ(c->Frames()[1].Left, 70);
    // Mode 1 flips left to right only, so row 0 stays row 0. Frame 2 fills strip columns 100 to
    // 119, and its first column now holds what was in column 119.
    EXPECT_EQ(c->Strip().pixelIndex(0, 0), strip.pixelIndex(99, 0));
    EXPECT_EQ(c->Strip().pixelIndex(100, 0), strip.pixelIndex(119, 0));
}

TEST_F(AniGif, SourcesAndClearing) {
    QTemporaryDir dir;
    const QString path = dir.filePath("a.gif");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(Animation(2, 8, 8));
    // Closing the file writes out the buffered bytes, without which the control could read an
    // incomplete GIF.
    f.close();
    EXPECT_TRUE(c->LoadAnimatedGIF_File(path));
    EXPECT_EQ(c->FrameCount(), 2);
    c->AniTimer().fire(); // the deferred build completes and lets the stream go
    EXPECT_FALSE(c->LoadAnimatedGIF_File(dir.filePath("missing.gif")));
    EXPECT_EQ(c->CurFrame(), 0) << "a missing file after a finished load blanks the control";

    Load(Animation(2, 8, 8));
    AniPicture pic;
    pic.Data = Animation(3, 8, 8);
    c->setAnimatedGIF(pic);
    EXPECT_EQ(c->FrameCount(), 3);
    c->setAnimatedGIF(AniPicture());
    EXPECT_EQ(c->CurFrame(), 0);
    EXPECT_FALSE(c->AniTimer().Enabled());
    EXPECT_TRUE(c->ShownPicture().pixel(0, 0) == 0u);

    // The three inputs are no data, a GIF signature with nothing behind it, and the signature of
    // another picture format.
    for (const QByteArray& junk : {QByteArray(), QByteArray("GIF89a"), QByteArray("\x89PNG\r\n\x1a\n", 8)})
        EXPECT_FALSE(c->LoadAnimatedGIF_Array(junk));
}

TEST_F(AniGif, MouseEventsInContainerUnits) {
    std::vector<std::tuple<int16_t, int16_t, float, float>> down;
    int click = 0;
    QObject::connect(c, &ucAniGIF::MouseDown,
                     [&](int16_t b, int16_t s, float x, float y) { down.emplace_back(b, s, x, y); });
    QObject::connect(c, &ucAniGIF::Click, [&] { ++click; });
    // Positions are reported in pixels times this factor, so the point (10, 4) arrives as (150,
    // 60).
    c->setContainerScale(15);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 4), c->mapToGlobal(QPointF(10, 4)),
                      Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(c, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 4), c->mapToGlobal(QPointF(10, 4)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(c, &release);
    ASSERT_EQ(down.size(), 1u);
    // The first 1 is the left button and the second is the Shift key.
    EXPECT_EQ(down[0], std::make_tuple(int16_t(1), int16_t(1), 150.0f, 60.0f));
    EXPECT_EQ(click, 1);
}

TEST_F(AniGif, StoredSettingsLeaveOutDefaults) {
    EXPECT_EQ(c->WriteProperties().keys(), QStringList{QStringLiteral("GIF")});
    QVariantMap bag;
    bag.insert(QStringLiteral("GIF"), Animation(2, 8, 8, 5, 4));
    bag.insert(QStringLiteral("DelayLoad"), -1);
    // The GIF itself asks for 4 loops, but the stored setting of 7 wins.
    bag.insert(QStringLiteral("Loops"), 7);
    bag.insert(QStringLiteral("Stretch"), 2);
    c->ReadProperties(bag);
    EXPECT_EQ(c->DelayAnimation(), 1);
    EXPECT_EQ(c->loops(), 7);
    EXPECT_EQ(c->Stretch(), 2);
    EXPECT_EQ(c->FrameCount(), 2);
    EXPECT_TRUE(c->MouseIcon().isNull());

    // The cursor picture is kept with the settings, and setting none takes it out again.
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    c->setMouseIcon(icon);
    const QVariantMap written = c->WriteProperties();
    ASSERT_TRUE(written.contains(QStringLiteral("MouseIcon")));
    // This control lives on the stack and is destroyed before the host, so it takes itself off the
    // host's child list and is not freed twice.
    ucAniGIF other(&host);
    other.ReadProperties(written);
    EXPECT_EQ(other.MouseIcon().toImage(), icon.toImage());
    EXPECT_EQ(other.cursor().pixmap().toImage(), icon.toImage());
    other.setMouseIcon(QPixmap());
    EXPECT_FALSE(other.WriteProperties().contains(QStringLiteral("MouseIcon")));
    EXPECT_EQ(other.cursor().shape(), Qt::ArrowCursor);
}
} // namespace
