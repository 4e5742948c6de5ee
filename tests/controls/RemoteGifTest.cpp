// The animated GIF control's download against a loopback HTTP server: what arrives is shown as giflib
// composes it; bodies that are no GIF, failed transfers and a cancel leave the animation shown before.
#include "GifOracle.h"
#include "controls/ucAniGIF.h"
#include "platform/Timer.h"
#include "support/HttpTestServer.h"
#include "support/ScriptedServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using GifOracle::HandFrame;

namespace {

// Eight entries, a power of two as a GIF colour table must have, and the same 8 that Frame passes
// to Noise, so each random index below 8 finds a colour.
std::vector<QRgb> Table() {
    return {qRgb(200, 0, 0), qRgb(0, 180, 0), qRgb(0, 0, 160),  qRgb(250, 250, 0),
            qRgb(0, 90, 90), qRgb(90, 0, 90), qRgb(40, 40, 40), qRgb(255, 255, 255)};
}

// The fields not set here keep the HandFrame defaults: no local table, no transparency, disposal
// 0. Frames given different seeds hold different noise, so showing the wrong frame fails a picture
// comparison.
HandFrame Frame(int l, int t, int w, int h, unsigned seed) {
    HandFrame f;
    f.left = l;
    f.top = t;
    f.w = w;
    f.h = h;
    f.px = GifOracle::Noise(w * h, 8, seed);
    return f;
}

// Three frames over a 30 x 20 screen; the second smaller than the screen and laid over the first.
QByteArray Remote() {
    return GifOracle::Write(30, 20, Table(),
                            {Frame(0, 0, 30, 20, 1), Frame(4, 3, 12, 9, 2), Frame(0, 0, 30, 20, 3)});
}

// Two frames against the three of Remote, so the frame count alone tells which of the two
// animations the control holds.
QByteArray Shown() {
    return GifOracle::Write(8, 8, Table(), {Frame(0, 0, 8, 8, 9), Frame(0, 0, 8, 8, 10)});
}

class RemoteGif : public ::testing::Test {
  protected:
    void SetUp() override {
        Timer::SetManual(true);
        ASSERT_TRUE(http.Listen());
        c.setDelayAnimation(0);
        // Connected without a context object, the lambda runs inside the emit itself. That is why
        // writing to the reference `cancel` reaches the control before the signal returns.
        QObject::connect(&c, &ucAniGIF::RemoteLoadComplete, [this](float w, float h, bool& cancel) {
            completes.emplace_back(w, h);
            cancel = cancelNext;
        });
        QObject::connect(&c, &ucAniGIF::RemoteLoadFailure, [this] { ++failures; });
    }
    // True means only that the download ended within 10 seconds, whether it succeeded, failed or
    // was cancelled. Callers tell these apart by `completes` and `failures`.
    bool Settle() {
        return WaitUntil([this] { return !c.RemoteLoading(); }, 10000);
    }
    // For spans in which nothing should happen, so there is no condition to wait for: events are
    // handled until the time has passed.
    static void Pump(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Loads the animation that every failure must leave in place.
    void ShowFirst() {
        ASSERT_TRUE(c.LoadAnimatedGIF_Array(Shown()));
        // Steps on to frame 2, because a control that wrongly reloaded or restarted would stand at
        // frame 1 and be noticed.
        c.setAction(3);
        ASSERT_EQ(c.CurFrame(), 2);
        before = c.ShownPicture();
    }
    void ExpectFirstStillShown(const std::string& what) {
        EXPECT_EQ(c.FrameTotal(), 2) << what;
        EXPECT_EQ(c.CurFrame(), 2) << what;
        EXPECT_EQ(c.ShownPicture(), before) << what;
    }

    HttpTestServer http;
    ucAniGIF c;
    std::vector<std::pair<float, float>> completes;
    int failures = 0;
    bool cancelNext = false;
    QImage before;
};

TEST_F(RemoteGif, ArrivedStreamIsShownAsGiflibComposesIt) {
    const GifOracle::Decoded want = GifOracle::Compose(Remote());
    ASSERT_TRUE(want.ok);
    // The signature is taken in any letter case.
    QByteArray lower = Remote();
    // Only the six signature bytes change, so the frames composed from the upper-case stream stay
    // the right answer for both bodies.
    lower.replace(0, 6, "gif89a");
    for (const QByteArray& body : {Remote(), lower}) {
        SCOPED_TRACE(body.left(6).toStdString());
        // Both passes share one control, so the first pass's signal must go before the size check
        // below. `failures` is left to run on and has to stay 0 over both.
        completes.clear();
        http.Set(QStringLiteral("/e/a.gif"), {200, body, 0});
        c.setContainerScale(15);
        c.LoadAnimatedGIF_Remote(http.Url(QStringLiteral("/e/a.gif")));
        // The loading state is set before the call returns; otherwise Settle could end at once,
        // before the download had begun.
        EXPECT_TRUE(c.RemoteLoading());
        ASSERT_TRUE(Settle());
        ASSERT_EQ(completes.size(), 1u);
        EXPECT_EQ(completes[0], std::make_pair(450.0f, 300.0f)) << "30 x 20 pixels at 15 units a pixel";
        EXPECT_EQ(failures, 0);
        ASSERT_EQ(c.FrameTotal(), want.composed.size());
        for (int k = 1; k <= c.FrameTotal(); ++k) {
            // A finished load stands at frame 1, so stepping starts with the second pass of the
            // loop.
            if (k > 1) c.setAction(3);
            ASSERT_EQ(c.CurFrame(), k);
            EXPECT_EQ(c.ShownPicture(), want.composed[k - 1]) << "frame " << k;
        }
    }
    EXPECT_EQ(http.LastPath(), QStringLiteral("/e/a.gif"));
}

TEST_F(RemoteGif, WhatIsNoGifOrNeverArrivesKeepsTheAnimationShown) {
    // Limits small enough for the table below: 5000 padding bytes alone exceed the 4096 cap, and a
    // delay of 3000 ms exceeds the 400 ms wait.
    c.setRemoteLimits(4096, 400);
    // The length is given because the data holds zero bytes; without it the array would end after
    // the 8-byte PNG signature.
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20);
    const struct {
        const char* what;
        int status;
        QByteArray body;
        int delayMs;
    } cases[] = {
        {"14 bytes", 200, Remote().left(14), 0},
        {"a PNG", 200, png, 0},
        {"text", 200, QByteArray("<html>no picture here</html>"), 0},
        {"a GIF with status 404", 404, Remote(), 0},
        {"a GIF with status 500", 500, Remote(), 0},
        {"a body past the cap", 200, Remote() + QByteArray(5000, '\0'), 0},
        {"a body that stops coming", 200, Remote(), 3000},
    };
    // Loaded once for all cases, so damage done by one failure would also show in the cases after
    // it.
    ShowFirst();
    for (const auto& k : cases) {
        failures = 0;
        http.Set(QStringLiteral("/x.gif"), {k.status, k.body, k.delayMs});
        c.LoadAnimatedGIF_Remote(http.Url(QStringLiteral("/x.gif")));
        ASSERT_TRUE(Settle()) << k.what;
        EXPECT_EQ(failures, 1) << k.what;
        EXPECT_TRUE(completes.empty()) << k.what;
        ExpectFirstStillShown(k.what);
    }
    // Addresses that cannot be downloaded fail at once; an empty one does nothing.
    const int served = http.Requests();
    failures = 0;
    for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/a.gif", "a.gif", "http://"})
        c.LoadAnimatedGIF_Remote(QString::fromLatin1(url));
    // No event loop has run since the calls, so all four failures were raised before the calls
    // returned.
    EXPECT_EQ(failures, 4);
    c.LoadAnimatedGIF_Remote(QString());
    EXPECT_EQ(failures, 4);
    EXPECT_EQ(http.Requests(), served);
    ExpectFirstStillShown("refused addresses");
}

TEST_F(RemoteGif, CancelledOrReplacedDownloadsLoadNothing) {
    ShowFirst();
    http.Set(QStringLiteral("/a.gif"), {200, Remote(), 0});
    cancelNext = true;
    c.LoadAnimatedGIF_Remote(http.Url(QStringLiteral("/a.gif")));
    ASSERT_TRUE(Settle());
    // The completion signal carries the question whether to cancel, so it is raised once even for
    // a download that is then thrown away.
    EXPECT_EQ(completes.size(), 1u);
    EXPECT_EQ(failures, 0) << "a cancel raises nothing further";
    ExpectFirstStillShown("cancelled");

    // A second download replaces one still running: only the second one completes.
    cancelNext = false;
    completes.clear();
    http.Set(QStringLiteral("/slow.gif"), {200, Remote(), 600});
    QByteArray seven = Shown();
    // Byte 6 follows the six signature bytes and is the low byte of the little-endian width.
    // Changing 8 to 7 marks this stream, so the reported width tells which download completed.
    seven[6] = 7; // the logical screen's width
    http.Set(QStringLiteral("/b.gif"), {200, seven, 0});
    c.LoadAnimatedGIF_Remote(http.Url(QStringLiteral("/slow.gif")));
    c.LoadAnimatedGIF_Remote(http.Url(QStringLiteral("/b.gif")));
    // This returns once the second download is done. The slow answer, held back 600 ms, could
    // still arrive afterwards, hence the longer pumping that follows.
    ASSERT_TRUE(Settle());
    Pump(900); // the first body would have come by now
    ASSERT_EQ(completes.size(), 1u);
    EXPECT_EQ(completes[0].first, 7.0f) << "the second download's screen width";
    EXPECT_EQ(c.FrameTotal(), 2);
    // ShowFirst left its two-frame animation at frame 2, so standing at frame 1 shows that the new
    // one, also of two frames, was loaded.
    EXPECT_EQ(c.CurFrame(), 1);
}

} // namespace
