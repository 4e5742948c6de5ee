/*
 * Encodes hand-made frames into GIF streams with giflib, and decodes streams with giflib to
 * compose their frames in plain, unoptimised steps as a reference. Both directions work in memory:
 * giflib calls back into small functions that find their byte array through UserData. Compose
 * keeps one canvas across the frames and stores a copy of it for each. Its ok flag is set only
 * after the last frame, so callers check it before using the rest.
 */
#include "GifOracle.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace GifOracle {
namespace {

// Returning less than len would make giflib report a write error.
int WriteFn(GifFileType* g, const GifByteType* data, int len) {
    static_cast<QByteArray*>(g->UserData)->append(reinterpret_cast<const char*>(data), len);
    return len;
}

// Only points at the caller's bytes, which must outlive the giflib handle.
struct ReadState {
    const QByteArray* bytes;
    int pos;
};

int ReadFn(GifFileType* g, GifByteType* out, int len) {
    auto* s = static_cast<ReadState*>(g->UserData);
    // With 4 bytes left a request for 10 returns 4, and giflib treats the short read as an error.
    const int n = std::max(0, std::min(len, static_cast<int>(s->bytes->size()) - s->pos));
    std::memcpy(out, s->bytes->constData() + s->pos, static_cast<size_t>(n));
    s->pos += n;
    return n;
}

ColorMapObject* Map(const std::vector<QRgb>& colours) {
    // No colours means no table in the stream. Otherwise the count must be a power of two, and the
    // caller frees the result.
    if (colours.empty()) return nullptr;
    std::vector<GifColorType> c(colours.size());
    for (size_t i = 0; i < colours.size(); ++i)
        c[i] = {GifByteType(qRed(colours[i])), GifByteType(qGreen(colours[i])),
                GifByteType(qBlue(colours[i]))};
    return GifMakeMapObject(static_cast<int>(c.size()), c.data());
}

} // namespace

QByteArray Write(int screenW, int screenH, const std::vector<QRgb>& global,
                 const std::vector<HandFrame>& frames, int loops) {
    QByteArray out;
    int err = 0;
    GifFileType* g = EGifOpen(&out, WriteFn, &err);
    if (!g) return {};
    EGifSetGifVersion(g, true);
    ColorMapObject* gm = Map(global);
    EGifPutScreenDesc(g, screenW, screenH, 8, 0, gm);
    if (loops >= 0) {
        static const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        // The count is stored low byte first, so 65535 is the largest that fits.
        const GifByteType loop[] = {1, GifByteType(loops & 0xFF), GifByteType(loops >> 8)};
        EGifPutExtensionLeader(g, APPLICATION_EXT_FUNC_CODE);
        EGifPutExtensionBlock(g, sizeof app, app);
        EGifPutExtensionBlock(g, sizeof loop, loop);
        EGifPutExtensionTrailer(g);
    }
    for (const HandFrame& f : frames) {
        if (f.gce) {
            GraphicsControlBlock gcb{};
            gcb.DisposalMode = f.disposal;
            gcb.DelayTime = f.delayCs;
            gcb.TransparentColor = f.trans >= 0 ? f.trans : NO_TRANSPARENT_COLOR;
            GifByteType ext[4];
            EGifGCBToExtension(&gcb, ext);
            EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, ext);
        }
        ColorMapObject* lm = Map(f.local);
        EGifPutImageDesc(g, f.left, f.top, f.w, f.h, f.interlace, lm);
        std::vector<int> order;
        // giflib writes rows in the order it is given them, so interlacing is done here. Ten rows
        // go out as 0, 8, then 4, then 2, 6, then 1, 3, 5, 7, 9.
        if (f.interlace) {
            static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = start[pass]; y < f.h; y += step[pass])
                    order.push_back(y);
        } else {
            for (int y = 0; y < f.h; ++y)
                order.push_back(y);
        }
        for (int y : order) {
            std::vector<GifPixelType> row(f.px.begin() + y * f.w, f.px.begin() + (y + 1) * f.w);
            EGifPutLine(g, row.data(), f.w);
        }
        // giflib keeps its own copy of the table, so this one can go.
        if (lm) GifFreeMapObject(lm);
    }
    // Closing writes the trailer byte, so out is complete only after this call.
    EGifCloseFile(g, &err);
    if (gm) GifFreeMapObject(gm);
    return out;
}

Decoded Compose(const QByteArray& gif) {
    Decoded d;
    ReadState rs{&gif, 0};
    int err = 0;
    GifFileType* g = DGifOpen(&rs, ReadFn, &err);
    if (!g) return d;
    if (DGifSlurp(g) != GIF_OK) {
        DGifCloseFile(g, &err);
        return d;
    }
    for (int i = 0; i < g->ImageCount; ++i) {
        const GifImageDesc& id = g->SavedImages[i].ImageDesc;
        d.width = std::max(d.width, id.Left + id.Width);
        d.height = std::max(d.height, id.Top + id.Height);
    }
    // At least one pixel each way, so the canvas is valid even for a stream without images.
    QImage canvas(std::max(d.width, 1), std::max(d.height, 1), QImage::Format_ARGB32);
    canvas.fill(0);
    for (int i = 0; i < g->ImageCount; ++i) {
        const SavedImage& s = g->SavedImages[i];
        const GifImageDesc& id = s.ImageDesc;
        GraphicsControlBlock gcb{};
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(g, i, &gcb);
        const ColorMapObject* map = id.ColorMap ? id.ColorMap : g->SColorMap;
        // Kept for disposal 3, which brings back the canvas as it was before this frame.
        const QImage before = canvas;
        for (int y = 0; y < id.Height; ++y)
            for (int x = 0; x < id.Width; ++x) {
                const int idx = s.RasterBits[y * id.Width + x];
                if (idx == gcb.TransparentColor) continue;
                QRgb c = qRgb(0, 0, 0);
                // An index beyond the table is drawn black.
                if (map && idx < map->ColorCount)
                    c = qRgb(map->Colors[idx].Red, map->Colors[idx].Green, map->Colors[idx].Blue);
                canvas.setPixel(id.Left + x, id.Top + y, c);
            }
        // Stored before the disposal, which affects only what the next frame is drawn on.
        d.composed << canvas;
        d.disposal << gcb.DisposalMode;
        // Clears the frame's rectangle to transparent, not to the stream's background colour.
        if (gcb.DisposalMode == DISPOSE_BACKGROUND) {
            for (int y = 0; y < id.Height; ++y)
                for (int x = 0; x < id.Width; ++x)
                    canvas.setPixel(id.Left + x, id.Top + y, 0);
        } else if (gcb.DisposalMode == DISPOSE_PREVIOUS) {
            canvas = before;
        }
    }
    d.ok = true;
    DGifCloseFile(g, &err);
    return d;
}

// The generator's sequence is fixed by the C++ standard, so a seed gives the same pixels
// everywhere. colours must be 1 to 256.
std::vector<uint8_t> Noise(int n, int colours, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(static_cast<size_t>(n));
    for (uint8_t& b : v)
        b = static_cast<uint8_t>(rng() % static_cast<unsigned>(colours));
    return v;
}

} // namespace GifOracle
