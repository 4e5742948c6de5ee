// The animated GIF control: what decoding and composing one frame of a 100 x 100 animation costs, and
// the processor time a playing emoticon takes while it waits for its next frame.
#include "controls/ucAniGIF.h"
#include "platform/PictureStore.h"

#include <gif_lib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

namespace {

// giflib calls this for each piece it encodes; `g->UserData` is the pointer handed to `EGifOpen`,
// so the file grows in the caller's byte array. Returning `len` reports a complete write; a
// smaller count would make giflib treat it as failed.
int WriteFn(GifFileType* g, const GifByteType* data, int len) {
    static_cast<QByteArray*>(g->UserData)->append(reinterpret_cast<const char*>(data), len);
    return len;
}

// A 100 x 100 animation that needs composition: full first frame, then smaller transparent frames with
// every disposal method.
QByteArray Animation(int frames) {
    QByteArray out;
    int err = 0;
    GifFileType* g = EGifOpen(&out, WriteFn, &err);
    EGifSetGifVersion(g, true);
    std::vector<GifColorType> colours(256);
    // The byte casts wrap the blue channel: i = 40 gives 280, stored as 24.
    for (int i = 0; i < 256; ++i)
        colours[static_cast<size_t>(i)] = {GifByteType(i), GifByteType(255 - i), GifByteType(i * 7)};
    ColorMapObject* map = GifMakeMapObject(256, colours.data());
    EGifPutScreenDesc(g, 100, 100, 8, 0, map);
    // The fixed seed gives the same pixels on each run, so timings compare like with like.
    std::mt19937 rng(7);
    for (int k = 0; k < frames; ++k) {
        // Later frames stay inside the screen: an offset is at most 39, and 39 + 60 = 99. Frame 6,
        // for example, lies at (42 % 40, 66 % 40) = (2, 26).
        const int w = k == 0 ? 100 : 60, h = k == 0 ? 100 : 60, l = k == 0 ? 0 : (k * 7) % 40,
                  t = k == 0 ? 0 : (k * 11) % 40;
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = k == 0 ? 1 : k % 4;
        gcb.DelayTime = 8;
        gcb.TransparentColor = k == 0 ? NO_TRANSPARENT_COLOR : 0;
        GifByteType ext[4];
        // A graphics control block applies to the image that follows it, so it must be written
        // before the image descriptor.
        EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, ext);
        EGifPutImageDesc(g, l, t, w, h, false, nullptr);
        std::vector<GifPixelType> row(static_cast<size_t>(w));
        for (int y = 0; y < h; ++y) {
            // Index 0, transparent after the first frame, fills diagonal bands of 6 x 6 blocks
            // that shift with k; the random pixels may be 0 too.
            for (int x = 0; x < w; ++x)
                row[static_cast<size_t>(x)] = GifPixelType((x / 6 + y / 6 + k) % 5 == 0 ? 0 : rng() % 256);
            EGifPutLine(g, row.data(), w);
        }
    }
    EGifCloseFile(g, &err);
    // `EGifPutScreenDesc` took its own copy of the map, so this one is still ours to free after
    // the close.
    GifFreeMapObject(map);
    return out;
}

// Counts the processor time of all threads in the process; time spent asleep adds nothing.
double CpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// Processor time used while the event loop runs for `ms` milliseconds.
double CpuWhileRunning(int ms) {
    const double start = CpuMs();
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    return CpuMs() - start;
}

} // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is built, which picks its platform plugin from it; a value
    // already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const int frames = 40;
    const QByteArray gif = Animation(frames);
    {
        ucAniGIF c;
        c.resize(100, 100);
        c.setDelayAnimation(2);
        const int rounds = 20;
        QElapsedTimer t;
        t.start();
        for (int r = 0; r < rounds; ++r) {
            c.LoadAnimatedGIF_Array(gif);
            c.AniTimer().fire(); // the deferred build of frames 2 on
        }
        // Averaged over 20 x 40 = 800 frames.
        const double loadMs = t.nsecsElapsed() / 1e6 / (rounds * frames);
        const int steps = 4000;
        t.restart();
        for (int s = 0; s < steps; ++s)
            c.setAction(3);
        const double composeMs = t.nsecsElapsed() / 1e6 / steps;
        std::printf("100 x 100 animation, %d frames with transparency and every disposal:\n", frames);
        std::printf("  decode one frame (rebuild + Qt's GIF reader into the strip): %.4f ms\n", loadMs);
        std::printf("  compose one frame (prepare, draw, show, dispose):           %.4f ms\n", composeMs);
        std::printf("  decode + compose one frame:                                 %.4f ms\n",
                    loadMs + composeMs);
    }
    {
        const int runMs = 3000;
        QWidget host;
        host.resize(200, 200);
        host.show();
        // Taken before the control exists, so it can be subtracted as the cost of the bare window.
        const double idle = CpuWhileRunning(runMs);
        ucAniGIF c(&host);
        c.setGeometry(10, 10, 65, 65);
        c.show();
        int paints = 0;
        QObject::connect(&c, &ucAniGIF::reportOver, [&](int32_t) { ++paints; });
        c.LoadAnimatedGIF_Array(PictureStore::Bytes(668));
        const double playing = CpuWhileRunning(runMs);
        const double frameMs = 120.0; // the emoticons' own delay
        // Derived from the delay, not counted: 3000 / 120 = 25 frames. With 2 ms idle and 12 ms
        // playing, the difference of 10 ms prints as 0.400 ms a frame and 0.33% of a core.
        const double framesShown = runMs / frameMs;
        std::printf("emoticon 668 playing for %d ms (%.0f frames, %d passes):\n", runMs, framesShown, paints);
        std::printf("  processor time, idle table:       %.1f ms\n", idle);
        std::printf("  processor time, emoticon playing: %.1f ms (%.3f ms a frame, %.2f%% of one core)\n",
                    playing, (playing - idle) / framesShown, 100.0 * (playing - idle) / runMs);
    }
    return 0;
}
