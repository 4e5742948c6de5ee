// The GIF engine against giflib: every GIF the picture generator writes and a set of hand-made streams
// are decoded and composed by the control frame by frame and compared pixel for pixel with giflib's
// decoding composed the standard way; the stream reader's rules on edge cases; the frame export decoded
// by giflib and by Qt.
#include "../../assets/PictureTable.h"
#include "GifOracle.h"
#include "controls/GifStream.h"
#include "controls/ucAniGIF.h"
#include "platform/PictureStore.h"
#include "platform/Timer.h"

#include <gif_lib.h>

#include <QBuffer>
#include <QImageReader>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

using GifOracle::HandFrame;

namespace {

class GifEngine : public ::testing::Test {
  protected:
    // The tests step animations themselves with setAction and AniTimer().fire(), so the timers go
    // into manual mode before each test body runs.
    void SetUp() override { Timer::SetManual(true); }
};

// Each channel's multiplier is odd, so within 256 entries no value repeats in a channel and each
// index has its own colour. A wrong index therefore shows up as a wrong pixel. Entry 1 without
// salt is (37, 91, 13); a salt shifts the whole table, so a local table differs from the global
// one.
std::vector<QRgb> Ramp(int n, unsigned salt = 0) {
    std::vector<QRgb> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<size_t>(i)] =
            qRgb((i * 37 + salt) & 0xFF, (i * 91 + 3 * salt) & 0xFF, (i * 13 + 7 * salt) & 0xFF);
    return v;
}

// Fills the frame with repeatable noise of indices below colours; fields not set here keep the
// HandFrame defaults. The table the frame is written with must have at least that many entries.
HandFrame Frame(int l, int t, int w, int h, unsigned seed, int colours = 16) {
    HandFrame f;
    f.left = l;
    f.top = t;
    f.w = w;
    f.h = h;
    f.px = GifOracle::Noise(w * h, colours, seed);
    return f;
}

// Loads the stream, steps through every frame and compares what the control shows with giflib's
// composition. Where the standard composition shows nothing, the control shows nothing too, except that
// an animation composed without a mask shows black there.
void ExpectLikeOracle(const QByteArray& gif, const std::string& what) {
    // The ASSERT macros leave only this function, so a loop over many streams goes on after a
    // failure; the trace names the stream it belongs to.
    SCOPED_TRACE(what);
    const GifOracle::Decoded want = GifOracle::Compose(gif);
    ASSERT_TRUE(want.ok);
    ucAniGIF c;
    // The walk below needs each frame built as soon as the load returns, so the build must not be
    // deferred.
    c.setDelayAnimation(0);
    ASSERT_TRUE(c.LoadAnimatedGIF_Array(gif));
    ASSERT_EQ(c.FrameTotal(), want.composed.size());
    ASSERT_EQ(c.Screen().Width, want.width);
    ASSERT_EQ(c.Screen().Height, want.height);
    // Without a mask the control cannot tell uncovered pixels from drawn ones, so opaque black is
    // accepted there as well as transparency.
    const bool blackUncovered = c.HasComposition() && !c.HasMask();
    for (int k = 1; k <= c.FrameTotal(); ++k) {
        // Loading already shows frame 1, so the step to the next frame comes before each later
        // comparison. The check of CurFrame after it catches a skipped or repeated frame.
        if (k > 1) c.setAction(3);
        ASSERT_EQ(c.CurFrame(), k);
        const QImage got = c.ShownPicture();
        const QImage& exp = want.composed[k - 1];
        // Counts mismatches per frame and stops at three, so that a wholly wrong frame doesn't
        // flood the log.
        int bad = 0;
        for (int y = 0; y < exp.height() && bad < 3; ++y)
            for (int x = 0; x < exp.width() && bad < 3; ++x) {
                const QRgb e = exp.pixel(x, y), g = got.pixel(x, y);
                // An opaque pixel of the oracle must match exactly. Where the oracle is
                // transparent the control must give 0, or 0xFF000000 when blackUncovered holds.
                const bool ok = qAlpha(e) ? g == e : (g == 0 || (blackUncovered && g == 0xFF000000u));
                if (!ok) {
                    ++bad;
                    ADD_FAILURE() << "frame " << k << " at " << x << "," << y << ": want " << std::hex << e
                                  << " got " << g;
                }
            }
    }
}

TEST_F(GifEngine, EveryGeneratedGifLooksAsGiflibComposesIt) {
    int animations = 0;
    for (const Pictures::Entry& e : Pictures::Table()) {
        // Pictures in other formats are passed over, since giflib is the reference here.
        if (e.format != Pictures::Format::Gif) continue;
        const QByteArray bytes = PictureStore::Bytes(e.id);
        ASSERT_FALSE(bytes.isEmpty()) << e.id;
        ExpectLikeOracle(bytes, "picture " + std::to_string(e.id));
        if (e.frames > 1) ++animations;
    }
    // Guards against a table or filter that quietly leaves nothing to test: at least 19 pictures
    // with more than one frame must have been compared.
    EXPECT_GT(animations, 18);
}

TEST_F(GifEngine, HandMadeStreamsLookAsGiflibComposesThem) {
    struct Case {
        const char* what;
        std::vector<QRgb> global;
        std::vector<HandFrame> frames;
    };
    std::vector<Case> cases;
    {
        // The odd heights make the four interlace passes uneven. 37 rows split into 5, 5, 9 and
        // 18, and the 19 rows of the second frame into 3, 2, 5 and 9.
        HandFrame f = Frame(0, 0, 23, 37, 1);
        f.interlace = true;
        HandFrame g = Frame(3, 5, 11, 19, 2);
        g.interlace = true;
        cases.push_back({"interlaced frames", Ramp(16), {f, g}});
    }
    {
        HandFrame a = Frame(0, 0, 20, 20, 3, 4);
        a.local = Ramp(4, 50);
        // This frame has no local table and sits between two that have one, so it fails if the
        // previous frame's table is still in use.
        HandFrame b = Frame(4, 4, 12, 12, 4, 16);
        HandFrame c = Frame(0, 0, 20, 20, 5, 256);
        c.local = Ramp(256, 9);
        cases.push_back({"local tables of 4 and 256 colours between global frames", Ramp(16), {a, b, c}});
    }
    {
        HandFrame a = Frame(0, 0, 16, 16, 6, 2);
        a.local = Ramp(2);
        HandFrame b = Frame(2, 2, 6, 6, 7, 4);
        b.local = Ramp(4, 3);
        cases.push_back({"no global table, local tables only", {}, {a, b}});
    }
    // Frame b is disposed of in each of the four ways. Frame c overlaps it and has transparent
    // pixels, so what b left behind shows through c and in the area around it.
    for (int disposal = 0; disposal <= 3; ++disposal) {
        HandFrame a = Frame(0, 0, 24, 18, 10, 8);
        HandFrame b = Frame(5, 3, 10, 9, 11, 8);
        b.disposal = disposal;
        b.trans = 2;
        HandFrame c = Frame(8, 6, 12, 10, 12, 8);
        c.trans = 5;
        HandFrame d = Frame(1, 1, 4, 4, 13, 8);
        static const char* names[4] = {"disposal 0 in the middle", "disposal 1 in the middle",
                                       "disposal 2 in the middle", "disposal 3 in the middle"};
        cases.push_back({names[disposal], Ramp(8), {a, b, c, d}});
    }
    {
        // The two frames span a box of 16 by 18 that neither fills. With disposal 2 throughout,
        // each must appear on an empty canvas with nothing left of the other.
        HandFrame a = Frame(2, 2, 10, 10, 20, 4);
        a.trans = 0;
        a.disposal = 2;
        HandFrame b = Frame(6, 8, 10, 10, 21, 4);
        b.trans = 1;
        b.disposal = 2;
        cases.push_back({"every frame disposal 2, transparent", Ramp(4), {a, b}});
    }
    {
        // The first frame covers rows 0 to 9 of a box 30 rows high, so rows 10 to 29 must stay
        // uncovered until the second frame, and its own index 3 shows nothing either.
        HandFrame a = Frame(0, 0, 30, 10, 22, 4);
        a.trans = 3;
        HandFrame b = Frame(0, 5, 30, 25, 23, 4);
        b.trans = 0;
        cases.push_back({"transparent first frame smaller than the animation", Ramp(4), {a, b}});
    }
    {
        // Rows and columns 0 to 3 are never drawn, and neither frame is transparent. This is the
        // case where the control may show black instead of nothing.
        HandFrame a = Frame(4, 4, 10, 10, 24, 8);
        a.disposal = 1;
        HandFrame b = Frame(10, 10, 8, 8, 25, 8);
        b.disposal = 1;
        cases.push_back({"opaque frames that never cover the corner", Ramp(8), {a, b}});
    }
    {
        HandFrame a = Frame(0, 0, 12, 12, 26, 8);
        a.gce = false;
        HandFrame b = Frame(3, 3, 6, 6, 27, 8);
        b.trans = 4;
        // Comes after a frame with transparent index 4 and has no control extension itself, so
        // that index must not carry over: its pixels of value 4 are opaque.
        HandFrame c = Frame(0, 0, 5, 5, 28, 8);
        c.gce = false;
        cases.push_back({"frames without a control extension among others", Ramp(8), {a, b, c}});
    }
    {
        HandFrame a = Frame(0, 0, 1, 1, 29, 2);
        cases.push_back({"one pixel", Ramp(2), {a}});
    }
    // The screen descriptor says 40 by 40 although the frames are smaller; both the control and
    // the oracle take the size from the frames' bounding box.
    for (const Case& c : cases)
        ExpectLikeOracle(GifOracle::Write(40, 40, c.global, c.frames), c.what);
}

// The tests that patch this stream count on an 8-byte control extension standing directly before
// each image separator.
QByteArray ThreeFrames() {
    return GifOracle::Write(
        30, 30, Ramp(8),
        {Frame(0, 0, 30, 30, 40, 8), Frame(5, 5, 20, 20, 41, 8), Frame(0, 0, 30, 30, 42, 8)});
}

// Index of the image separator of frame k (1-based) of a stream that giflib wrote.
int SeparatorOf(const QByteArray& gif, int k) {
    // The parse result isn't checked, so the stream must be well formed and k must lie between 1
    // and its number of images.
    GifStream::Parse p;
    GifStream::ReadGifFile(gif, p);
    return p.Blocks[static_cast<size_t>(k - 1)].Start;
}

TEST_F(GifEngine, CutOffStreamKeepsItsWholeFramesAndNeverReadsPastTheEnd) {
    const QByteArray full = ThreeFrames();
    const int third = SeparatorOf(full, 3);
    struct Cut {
        const char* what;
        int size;
        int frames;
    };
    // A frame counts once its descriptor is whole, even if its data is cut. The cut at third still
    // holds the third frame's control extension, which makes no frame by itself. Size 20 ends 7
    // bytes into the 24-byte colour table that follows the 13-byte header.
    const Cut cuts[] = {
        {"inside the third image descriptor", third + 5, 2},
        {"right after the second image's terminator", third, 2},
        {"inside the third image's data", third + 40, 3},
        {"inside the first colour table", 20, 0},
        {"inside the signature", 4, 0},
    };
    const GifOracle::Decoded want = GifOracle::Compose(full);
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.what);
        // A copy of exactly the cut length, so that reading past it is reading past the allocation.
        const QByteArray cut(full.constData(), c.size);
        GifStream::Parse p;
        ASSERT_EQ(GifStream::ReadGifFile(cut, p), c.frames);
        // Blocks must end inside the shortened stream, as later decoding works from these ranges.
        for (const GifStream::GifBlock& b : p.Blocks)
            EXPECT_LE(b.Start + b.Length, cut.size());
        ucAniGIF ctl;
        ctl.setDelayAnimation(0);
        EXPECT_EQ(ctl.LoadAnimatedGIF_Array(cut), c.frames > 0);
        // At most two frames are compared with the full stream's composition, because the third
        // one's data is incomplete in the cut that keeps it.
        for (int k = 1; k <= std::min(c.frames, 2); ++k) {
            if (k > 1) ctl.setAction(3);
            EXPECT_EQ(ctl.ShownPicture(), want.composed[k - 1]) << "frame " << k;
        }
    }
}

// Declared early because ExpectSoundAfterLoad uses it; the definition stands with the export
// tests.
std::vector<uint8_t> GiflibIndices(const QByteArray& gif, int& w, int& h, int& trans);

// What must hold of any stream the control takes: the caps, a frame shown that exists, and every frame
// exported as a GIF that giflib decodes to the strip's own indices.
void ExpectSoundAfterLoad(const ucAniGIF& ctl, const std::string& what) {
    SCOPED_TRACE(what);
    const int n = ctl.FrameTotal();
    ASSERT_GE(n, 1);
    ASSERT_LE(n, GifStream::kMaxFrames);
    ASSERT_EQ(static_cast<int>(ctl.Frames().size()), n);
    ASSERT_TRUE(ctl.CurFrame() >= 1 && ctl.CurFrame() <= n) << ctl.CurFrame();
    EXPECT_LE(ctl.Screen().Width, GifStream::kMaxSide);
    EXPECT_LE(std::abs(ctl.Screen().Height), GifStream::kMaxSide);
    const QImage& strip = ctl.Strip();
    ASSERT_FALSE(strip.isNull());
    // The product is formed in 64 bits so that the check itself can't overflow on a large strip.
    EXPECT_LE(int64_t(strip.width()) * strip.height(), GifStream::kMaxStripPixels);
    for (int k = 1; k <= n; ++k) {
        const GifStream::GifFrame& f = ctl.Frames()[static_cast<size_t>(k - 1)];
        EXPECT_LE(f.Left + f.Width, GifStream::kMaxSide) << "frame " << k;
        EXPECT_LE(f.Top + f.Height, GifStream::kMaxSide) << "frame " << k;
        // While the deferred build waits only frame 1 is in the strip (and only it can be shown).
        if (ctl.BuildPending() && k > 1) continue;
        const QByteArray gif = ctl.FrameToGif(k);
        // A frame without area has no pixels to encode, so its export must be empty rather than a
        // broken GIF.
        if (f.Width < 1 || f.Height < 1) {
            EXPECT_TRUE(gif.isEmpty()) << "frame " << k;
            continue;
        }
        // These stay as set if giflib can't decode the export, so a failed decode shows up in the
        // size check as 0 by 0.
        int w = 0, h = 0, trans = -1;
        const std::vector<uint8_t> got = GiflibIndices(gif, w, h, trans);
        ASSERT_EQ(QSize(w, h), QSize(f.Width, f.Height)) << "frame " << k << " does not decode";
        ASSERT_EQ(got.size(), size_t(w) * size_t(h));
        for (int y = 0, bad = 0; y < h && !bad; ++y)
            for (int x = 0; x < w && !bad; ++x)
                if (got[size_t(y * w + x)] != strip.pixelIndex(f.Offset + x, y)) {
                    bad = 1;
                    ADD_FAILURE() << "frame " << k << " at " << x << "," << y;
                }
        // giflib reports a missing transparent colour as -1, which is also what an opaque frame is
        // expected to give.
        EXPECT_EQ(trans, f.Transparent ? int(f.TransIndex) : -1) << "frame " << k;
    }
}

TEST_F(GifEngine, MutatedStreamsKeepTheCapsAndExportFramesGiflibDecodes) {
    std::vector<QByteArray> seeds = {ThreeFrames(), PictureStore::Bytes(668), PictureStore::Bytes(2072)};
    {
        // Adds what the other hand-made seed lacks: interlacing, a local table, disposal 3, a
        // transparent index and a loop count.
        HandFrame a = Frame(0, 0, 9, 9, 30, 4), b = Frame(2, 2, 5, 5, 31, 4);
        a.interlace = true;
        b.local = Ramp(4);
        b.disposal = 3;
        b.trans = 1;
        seeds.push_back(GifOracle::Write(9, 9, Ramp(4), {a, b}, 3));
    }
    // The fixed seed makes each round repeatable, so the round number in a failure message is
    // enough to find the stream again. Changing the order of the rng calls changes all rounds
    // after it.
    std::mt19937 rng(1234);
    int loaded = 0;
    for (int round = 0; round < 400; ++round) {
        QByteArray b = seeds[static_cast<size_t>(round) % seeds.size()];
        // One to eight random bytes are overwritten, and about one stream in four is then cut to a
        // random shorter length, which may be zero.
        const int edits = 1 + static_cast<int>(rng() % 8);
        for (int e = 0; e < edits; ++e)
            b[static_cast<int>(rng() % static_cast<unsigned>(b.size()))] = static_cast<char>(rng());
        if (rng() % 4 == 0) b.truncate(static_cast<int>(rng() % static_cast<unsigned>(b.size())));
        ucAniGIF ctl;
        ctl.setDelayAnimation(static_cast<int>(rng() % 4));
        ctl.setMirrored(static_cast<int>(rng() % 4));
        GifStream::Parse p;
        const bool load = ctl.LoadAnimatedGIF_Array(b);
        // The control must accept exactly the streams in which the reader finds at least one
        // frame.
        ASSERT_EQ(load, GifStream::ReadGifFile(b, p) > 0) << "round " << round;
        // A refused stream must leave the control empty: no current frame and no picture to
        // export.
        if (!load) {
            EXPECT_EQ(ctl.CurFrame(), 0);
            EXPECT_TRUE(ctl.AnimatedGIF().IsNull());
            continue;
        }
        ++loaded;
        const std::string what = "round " + std::to_string(round);
        ExpectSoundAfterLoad(ctl, what);
        // Six rounds of a timer tick followed by a manual step, which together also run any
        // deferred build. CurFrame becomes 0 when the play ends, and there is nothing left to step
        // after that.
        for (int k = 0; k < 6 && ctl.CurFrame() != 0; ++k) {
            ctl.AniTimer().fire();
            if (ctl.CurFrame() == 0) {
                EXPECT_NE(ctl.loops(), 0) << what << ": only a loop count ends the play";
                break;
            }
            ctl.setAction(3);
            ASSERT_TRUE(ctl.CurFrame() >= 1 && ctl.CurFrame() <= ctl.FrameTotal()) << what;
            const GifStream::GifFrame& f = ctl.Frames()[static_cast<size_t>(ctl.CurFrame() - 1)];
            // The export is missing exactly when the current frame has no area.
            EXPECT_EQ(ctl.AnimatedGIF().IsNull(), f.Width < 1 || f.Height < 1) << what;
        }
        // Mirroring is changed once more on a loaded control, so the strip and the exports must
        // still agree after the change.
        ctl.setMirrored(static_cast<int>(rng() % 4));
        if (ctl.CurFrame() != 0) ExpectSoundAfterLoad(ctl, what + " mirrored again");
        EXPECT_FALSE(ctl.grab().toImage().isNull()) << what;
    }
    // Without this the test could pass while nearly all streams were refused and the checks above
    // hardly ran.
    EXPECT_GT(loaded, 100) << "the mutations should leave many streams loadable";
}

// ---- the stream reader's rules

QByteArray Patched(QByteArray b, int at, std::initializer_list<int> bytes) {
    for (int v : bytes)
        b[at++] = static_cast<char>(v);
    return b;
}

TEST_F(GifEngine, ReaderRules) {
    HandFrame one = Frame(10, 5, 40, 30, 50, 4);
    // The frame at (10, 5) measures 40 by 30, so the box reaches 10 + 40 = 50 and 5 + 30 = 35,
    // well short of the 100 by 100 written as the screen size.
    const QByteArray small = GifOracle::Write(100, 100, Ramp(4), {one});
    GifStream::Parse p;
    ASSERT_EQ(GifStream::ReadGifFile(small, p), 1);
    EXPECT_EQ(p.Screen.Width, 50) << "the size is the frames' bounding box, not the screen descriptor's";
    EXPECT_EQ(p.Screen.Height, 35);
    EXPECT_EQ(p.Screen.Loops, 0) << "no NETSCAPE block";

    struct Sig {
        const char* text;
        int frames;
    };
    // The signature may be in either letter case, but only versions 87a and 89a are accepted.
    for (const Sig& s : {Sig{"GIF89A", 1}, Sig{"gif87a", 1}, Sig{"GIF88a", 0}}) {
        QByteArray b = small;
        std::memcpy(b.data(), s.text, 6);
        EXPECT_EQ(GifStream::ReadGifFile(b, p), s.frames) << s.text;
    }

    // Disposal 3 before the first image counts as 0; the field's third bit is dropped (6 gives 2).
    HandFrame a = Frame(0, 0, 4, 4, 51, 4), b = Frame(0, 0, 4, 4, 52, 4), c = Frame(0, 0, 4, 4, 53, 4);
    a.disposal = 3;
    b.disposal = 3;
    // 6 is 110 in binary, and the lower two bits that are kept give 2.
    c.disposal = 6;
    c.delayCs = 65535;
    ASSERT_EQ(GifStream::ReadGifFile(GifOracle::Write(4, 4, Ramp(4), {a, b, c}), p), 3);
    EXPECT_EQ(p.Frames[0].Disposal, 0);
    EXPECT_EQ(p.Frames[1].Disposal, 3);
    EXPECT_EQ(p.Frames[2].Disposal, 2);
    // The stream holds hundredths of a second and Delay is ten times that: 65535 becomes 655350,
    // which needs more than 16 bits.
    EXPECT_EQ(p.Frames[2].Delay, 655350);

    // Loop counts, in any letter case of the identifier, read unsigned.
    for (int loops : {0, 2, 65535}) {
        QByteArray l = GifOracle::Write(4, 4, Ramp(4), {a}, loops);
        const int at = static_cast<int>(l.indexOf("NETSCAPE2.0"));
        std::memcpy(l.data() + at, "netscape2.0", 11);
        ASSERT_EQ(GifStream::ReadGifFile(l, p), 1);
        EXPECT_EQ(p.Screen.Loops, loops);
    }

    // Local tables number from 1; a 16-colour one records its size.
    HandFrame g1 = Frame(0, 0, 4, 4, 54, 4), g2 = Frame(0, 0, 4, 4, 55, 16);
    g2.local = Ramp(16);
    ASSERT_EQ(GifStream::ReadGifFile(GifOracle::Write(4, 4, Ramp(4), {g1, g2}), p), 2);
    // Number 0 stands for the global table, so the first local one is 1, and the same number
    // indexes Palettes.
    EXPECT_EQ(p.Frames[0].PaletteNo, 0);
    EXPECT_EQ(p.Frames[1].PaletteNo, 1);
    EXPECT_EQ(p.Palettes[1].Count, 16);

    // Without a global table an image without a local one spoils the whole stream.
    HandFrame l1 = Frame(0, 0, 4, 4, 56, 4), l2 = Frame(0, 0, 4, 4, 57, 4);
    l1.local = Ramp(4);
    // The result is 0 although the first image has its own table and would be usable alone.
    EXPECT_EQ(GifStream::ReadGifFile(GifOracle::Write(4, 4, {}, {l1, l2}), p), 0);

    // A byte that cannot start a block ends the parse with the frames so far; zero bytes are skipped.
    const QByteArray three = ThreeFrames();
    const int second = SeparatorOf(three, 2), third = SeparatorOf(three, 3);
    // The second image's extension starts 8 bytes before its separator.
    EXPECT_EQ(GifStream::ReadGifFile(Patched(three, second - 8, {0x80}), p), 1);
    QByteArray padded = three;
    padded.insert(third - 8, QByteArray(5, '\0'));
    EXPECT_EQ(GifStream::ReadGifFile(padded, p), 3);

    // Two control extensions before one image: the second one counts.
    QByteArray twice = three;
    // The flags are byte 3 of the extension, with the disposal from bit 2 up, so 0x08 means 2 <<
    // 2. The altered copy goes in front of the genuine one, which must win.
    const QByteArray gce = three.mid(second - 8, 8);
    QByteArray other = gce;
    other[3] = static_cast<char>(0x08); // disposal 2, no transparency
    other[4] = 7;
    twice.insert(second - 8, other);
    ASSERT_EQ(GifStream::ReadGifFile(twice, p), 3);
    // In the reader's result Offset is the position of the frame's control extension in the
    // stream. That was second - 8, and the 8 inserted bytes move it to second.
    EXPECT_EQ(p.Frames[1].Offset, second) << "the second extension, now 8 bytes later";
    EXPECT_EQ(p.Frames[1].Disposal, (static_cast<uint8_t>(gce[3]) >> 2) & 3);
}

TEST_F(GifEngine, CapsStopHostileStreams) {
    struct Case {
        const char* what;
        int w, h, count;
        int kept;
    };
    // A 4000 by 4000 frame adds 16,000,000 pixels to the strip. One is accepted, and the second,
    // which would make 32,000,000, ends the parse with the frame before it kept.
    const Case cases[] = {
        {"a frame wider than the side cap", GifStream::kMaxSide + 1, 1, 1, 0},
        {"more frames than the frame cap", 1, 1, GifStream::kMaxFrames + 3, GifStream::kMaxFrames},
        {"frames whose strip passes the pixel cap", 4000, 4000, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One image block repeated: a header with a 2-colour table, then descriptors with one tiny data
        // block.
        QByteArray b("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff", 19);
        QByteArray img;
        img.append('\x2C');
        img.append(QByteArray(4, '\0'));
        // Width and height are stored low byte first. The image data is the same few bytes
        // whatever size is claimed, so huge frames cost almost nothing to write.
        img.append(static_cast<char>(c.w & 0xFF));
        img.append(static_cast<char>(c.w >> 8));
        img.append(static_cast<char>(c.h & 0xFF));
        img.append(static_cast<char>(c.h >> 8));
        img.append('\0');
        img.append(QByteArray("\x02\x02\x4c\x01\x00", 5));
        for (int i = 0; i < c.count; ++i)
            b.append(img);
        b.append('\x3B');
        GifStream::Parse p;
        EXPECT_EQ(GifStream::ReadGifFile(b, p), c.kept);
        ucAniGIF ctl;
        EXPECT_EQ(ctl.LoadAnimatedGIF_Array(b), c.kept > 0);
    }
}

// ---- the frame builder

TEST_F(GifEngine, StripHoldsEveryFrameSideBySideAsColourIndices) {
    // Equal widths and unequal heights: the strip is 3 * 10 = 30 wide and as high as the tallest
    // frame, 40.
    HandFrame a = Frame(0, 0, 10, 20, 60, 16), b = Frame(0, 0, 10, 40, 61, 16),
              c = Frame(0, 0, 10, 30, 62, 16);
    ucAniGIF ctl;
    ctl.setDelayAnimation(0);
    ASSERT_TRUE(ctl.LoadAnimatedGIF_Array(GifOracle::Write(10, 40, Ramp(16), {a, b, c})));
    EXPECT_EQ(ctl.Strip().size(), QSize(30, 40));
    const HandFrame* src[3] = {&a, &b, &c};
    for (int k = 0; k < 3; ++k) {
        // In the control's frames Offset is the frame's first column in the strip, here 0, 10 and
        // 20. Only the rows a frame really has are compared.
        EXPECT_EQ(ctl.Frames()[k].Offset, 10 * k);
        for (int y = 0; y < src[k]->h; ++y)
            for (int x = 0; x < 10; ++x)
                ASSERT_EQ(ctl.Strip().pixelIndex(10 * k + x, y), src[k]->px[y * 10 + x])
                    << k << " " << x << "," << y;
    }
}

TEST_F(GifEngine, CompositionIsMadeOnlyWhereFramesNeedIt) {
    struct Case {
        const char* what;
        std::vector<HandFrame> frames;
        bool work, mask;
    };
    HandFrame full = Frame(0, 0, 8, 8, 70, 4), part = Frame(2, 2, 4, 4, 71, 4);
    HandFrame d2 = full, t = part, d3 = part, tfull = full;
    d2.disposal = 2;
    t.trans = 1;
    d3.disposal = 3;
    tfull.trans = 1;
    // Copied once d2 has its disposal, so this frame has both disposal 2 and a transparent index.
    HandFrame d2t = d2;
    d2t.trans = 0;
    // The composition is left out for a single frame and where disposal 2 applies throughout, as
    // each frame then stands alone. The mask is needed only if some pixel may stay uncovered: a
    // disposal 3 frame, a transparent first frame, or transparency over a first frame that doesn't
    // fill the box.
    const Case cases[] = {
        {"one frame", {full}, false, false},
        {"every frame disposal 2", {d2, d2t}, false, false},
        {"a disposal 3 frame", {full, d3}, true, true},
        {"a transparent first frame", {tfull, full}, true, true},
        {"a transparent frame, first frame smaller", {part, t}, true, true},
        {"a transparent frame, first frame full", {full, t}, true, false},
        {"opaque frames only", {full, part}, true, false},
    };
    for (const Case& c : cases) {
        ucAniGIF ctl;
        ASSERT_TRUE(ctl.LoadAnimatedGIF_Array(GifOracle::Write(8, 8, Ramp(4), c.frames))) << c.what;
        EXPECT_EQ(ctl.HasComposition(), c.work) << c.what;
        EXPECT_EQ(ctl.HasMask(), c.mask) << c.what;
    }
}

// ---- the frame export

std::vector<uint8_t> GiflibIndices(const QByteArray& gif, int& w, int& h, int& trans) {
    struct RS {
        const QByteArray* b;
        int pos;
    } rs{&gif, 0};
    int err = 0;
    GifFileType* g = DGifOpen(
        &rs,
        [](GifFileType* f, GifByteType* out, int len) {
            auto* s = static_cast<RS*>(f->UserData);
            // Clamped to what is left, so giflib sees a short read and fails instead of running
            // past the array.
            const int n = std::max(0, std::min(len, static_cast<int>(s->b->size()) - s->pos));
            std::memcpy(out, s->b->constData() + s->pos, static_cast<size_t>(n));
            s->pos += n;
            return n;
        },
        &err);
    std::vector<uint8_t> out;
    if (!g) return out;
    if (DGifSlurp(g) == GIF_OK && g->ImageCount == 1) {
        w = g->SavedImages[0].ImageDesc.Width;
        h = g->SavedImages[0].ImageDesc.Height;
        out.assign(g->SavedImages[0].RasterBits, g->SavedImages[0].RasterBits + w * h);
        GraphicsControlBlock gcb{};
        // A zeroed block would name index 0 as transparent, so the field is set to "none" before
        // the extension is looked up.
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(g, 0, &gcb);
        trans = gcb.TransparentColor;
    }
    DGifCloseFile(g, &err);
    return out;
}

TEST_F(GifEngine, OnePixelExportsAsTheStandardCodes) {
    HandFrame f = Frame(0, 0, 1, 1, 80, 8);
    f.px = {5};
    ucAniGIF ctl;
    ASSERT_TRUE(ctl.LoadAnimatedGIF_Array(GifOracle::Write(1, 1, Ramp(8), {f})));
    const QByteArray gif = ctl.FrameToGif(1);
    // The 13-byte header, the 768-byte table and the 10-byte image descriptor must be there before
    // the slices below mean anything.
    ASSERT_GT(gif.size(), 13 + 768 + 10);
    EXPECT_EQ(gif.left(13), QByteArray("GIF89a\x01\x00\x01\x00\x87\x00\x00", 13));
    // With 8-bit pixels 256 is the clear code and 257 the end code, so pixel 5 is written as 256,
    // 5, 257 in nine bits each. Those 27 bits fill the block's four bytes.
    EXPECT_EQ(gif.mid(13 + 768),
              QByteArray("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00\x08\x04\x00\x0B\x04\x04\x00\x3B", 18));
    EXPECT_EQ(gif.mid(13 + 8 * 3, 768 - 8 * 3), QByteArray(768 - 8 * 3, '\0'))
        << "the table past its 8 colours is zero";
}

TEST_F(GifEngine, ExportedFramesDecodeToTheirIndicesWithGiflibAndQt) {
    struct Case {
        const char* what;
        int w, h, colours, trans;
    };
    const Case cases[] = {
        {"noise passing every code width and the clear code", 200, 180, 256, -1},
        {"a 16-colour frame", 33, 17, 16, -1},
        {"a transparent frame", 20, 20, 8, 7},
        {"one colour", 64, 64, 1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandFrame f = Frame(0, 0, c.w, c.h, 90, c.colours);
        f.trans = c.trans;
        // giflib makes colour tables only in sizes that are powers of two from 2 up, so the
        // one-colour frame gets a table of two.
        const int tableSize = c.colours <= 2 ? 2 : c.colours;
        const std::vector<QRgb> table = Ramp(tableSize, 11);
        ucAniGIF ctl;
        ASSERT_TRUE(ctl.LoadAnimatedGIF_Array(GifOracle::Write(c.w, c.h, table, {f})));
        const QByteArray gif = ctl.FrameToGif(1);
        ASSERT_EQ(gif.right(2), QByteArray("\x00\x3B", 2));
        int w = 0, h = 0, trans = -1;
        EXPECT_EQ(GiflibIndices(gif, w, h, trans), f.px);
        EXPECT_EQ(QSize(w, h), QSize(c.w, c.h));
        EXPECT_EQ(trans, c.trans);
        if (c.trans >= 0) {
            EXPECT_NE(gif.indexOf(QByteArray("\x21\xF9\x04\x01\x00\x00\x07\x00", 8)), -1);
        }
        // Qt decodes the same export as a second opinion, this time on colours and transparency
        // rather than on indices.
        const AniPicture pic = ctl.AnimatedGIF();
        ASSERT_FALSE(pic.IsNull());
        const QImage qt = pic.Image.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const int idx = f.px[y * c.w + x];
                const QRgb got = qt.pixel(x, y);
                if (idx == c.trans)
                    ASSERT_EQ(qAlpha(got), 0) << x << "," << y;
                else
                    ASSERT_EQ(got, table[idx] | 0xFF000000u) << x << "," << y;
            }
        // Every full data sub-block carries 254 bytes.
        int at = 13 + 768 + (c.trans >= 0 ? 8 : 0) + 11;
        // at begins on the first length byte, past the header, table, optional control extension,
        // descriptor and code size byte. Each step of 255 skips a length byte and its 254 data
        // bytes. The loop ends on the shorter last block or on the zero terminator.
        while (static_cast<uint8_t>(gif[at]) == 254)
            at += 255;
        EXPECT_LT(static_cast<uint8_t>(gif[at]), 254);
    }
}

TEST_F(GifEngine, ExportIsTheFrameAloneAndMissingWhenNothingIsShown) {
    HandFrame a = Frame(0, 0, 12, 12, 100, 8), b = Frame(2, 3, 5, 4, 101, 8);
    ucAniGIF ctl;
    EXPECT_TRUE(ctl.AnimatedGIF().IsNull());
    ctl.setDelayAnimation(2);
    ASSERT_TRUE(ctl.LoadAnimatedGIF_Array(GifOracle::Write(12, 12, Ramp(8), {a, b})));
    ASSERT_TRUE(ctl.BuildPending());
    // The export while frames 2 on are still waiting to be built leaves that build intact.
    EXPECT_FALSE(ctl.AnimatedGIF().IsNull());
    // The tick runs the waiting build, and only then can frame 2 be shown and exported.
    ctl.AniTimer().fire();
    EXPECT_FALSE(ctl.BuildPending());
    ctl.setAction(3);
    int w = 0, h = 0, trans = -1;
    // The result is b's own 5 by 4 pixels, not the 12 by 12 picture with b drawn over a.
    EXPECT_EQ(GiflibIndices(ctl.AnimatedGIF().Data, w, h, trans), b.px);
    EXPECT_EQ(QSize(w, h), QSize(5, 4));
    // Assigning an empty picture unloads the animation, so export and frame count return to the
    // empty state.
    ctl.setAnimatedGIF(AniPicture());
    EXPECT_TRUE(ctl.AnimatedGIF().IsNull());
    EXPECT_EQ(ctl.FrameCount(), 0);
}

} // namespace
