/*
 * Turns a list of images into the bytes of one GIF through giflib. EncodeGif first counts the
 * opaque colours of all frames together, then takes them as the palette or has MedianCut reduce
 * them, and only then opens the writer, because the shared palette goes out before the first
 * frame. Nearest maps pixels to palette indexes, and giflib hands its output to WriteToBuffer,
 * which appends it to the result. The counting pass and the writing pass must use the same alpha
 * limit.
 */
#include "Gif.h"

#include <gif_lib.h>

#include <QHash>
#include <algorithm>
#include <array>
#include <vector>

namespace {

struct ColorCount {
    QRgb rgb;
    int count;
};

int Channel(QRgb c, int axis) {
    return axis == 0 ? qRed(c) : axis == 1 ? qGreen(c) : qBlue(c);
}

// Median cut over the histogram of opaque colours: the box with the widest weighted range is split
// at its weighted median until the palette is full.
std::vector<QRgb> MedianCut(std::vector<ColorCount> colors, int maxColors) {
    // A half-open range of colors. The boxes never overlap and together cover the vector, so
    // sorting inside one leaves the others intact.
    struct Box {
        int begin, end;
    };
    std::vector<Box> boxes{{0, int(colors.size())}};
    auto rangeOf = [&](const Box& b, int& axis) {
        int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
        for (int i = b.begin; i < b.end; ++i)
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], Channel(colors[i].rgb, a));
                hi[a] = std::max(hi[a], Channel(colors[i].rgb, a));
            }
        axis = 0;
        for (int a = 1; a < 3; ++a)
            if (hi[a] - lo[a] > hi[axis] - lo[axis]) axis = a;
        return hi[axis] - lo[axis];
    };
    while (int(boxes.size()) < maxColors) {
        int best = -1, bestAxis = 0;
        long long bestScore = 0;
        for (int i = 0; i < int(boxes.size()); ++i) {
            if (boxes[i].end - boxes[i].begin < 2) continue;
            int axis;
            const int range = rangeOf(boxes[i], axis);
            long long weight = 0;
            for (int k = boxes[i].begin; k < boxes[i].end; ++k)
                weight += colors[k].count;
            // Range counts most, so that rare but distinct colours (a red glyph) keep their own entry.
            const long long score = (long long)range * range * 64 + range * std::min<long long>(weight, 4096);
            // For example, a range of 200 with 10 pixels scores 2,560,000 + 2,000, well above a
            // range of 40 with 100,000 pixels, which gets 102,400 + 163,840.
            if (score > bestScore) {
                bestScore = score;
                best = i;
                bestAxis = axis;
            }
        }
        if (best < 0) break;
        Box b = boxes[best];
        std::sort(colors.begin() + b.begin, colors.begin() + b.end,
                  [&](const ColorCount& x, const ColorCount& y) {
                      return Channel(x.rgb, bestAxis) < Channel(y.rgb, bestAxis);
                  });
        long long total = 0;
        for (int k = b.begin; k < b.end; ++k)
            total += colors[k].count;
        long long acc = 0;
        // mid stays between begin + 1 and end - 1, so both halves keep at least one colour. Counts
        // 5, 1, 1, 1 split after the first, since 5 * 2 >= 8; counts 1, 1, 1, 5 split before the
        // last, where the loop bound stops the search.
        int mid = b.begin + 1;
        for (int k = b.begin; k < b.end - 1; ++k) {
            acc += colors[k].count;
            mid = k + 1;
            if (acc * 2 >= total) break;
        }
        boxes[best] = {b.begin, mid};
        boxes.push_back({mid, b.end});
    }
    std::vector<QRgb> palette;
    for (const Box& b : boxes) {
        long long r = 0, g = 0, bl = 0, n = 0;
        for (int k = b.begin; k < b.end; ++k) {
            // The entry is the mean weighted by pixel count, rounded down: red 10 on three pixels
            // and 20 on one give 50 / 4 = 12. 64-bit sums are needed because 255 times a large
            // count overflows an int.
            r += (long long)qRed(colors[k].rgb) * colors[k].count;
            g += (long long)qGreen(colors[k].rgb) * colors[k].count;
            bl += (long long)qBlue(colors[k].rgb) * colors[k].count;
            n += colors[k].count;
        }
        if (n > 0) palette.push_back(qRgb(int(r / n), int(g / n), int(bl / n)));
    }
    return palette;
}

// Compares squared distances, with green weighted most and blue least. The largest possible one is
// 9 * 255 * 255 = 585,225, far below the start value, so a non-empty palette always yields a real
// match; ties keep the lower index.
int Nearest(const std::vector<QRgb>& palette, QRgb c) {
    int best = 0, bestDist = 1 << 30;
    for (int i = 0; i < int(palette.size()); ++i) {
        const int dr = qRed(palette[i]) - qRed(c), dg = qGreen(palette[i]) - qGreen(c),
                  db = qBlue(palette[i]) - qBlue(c);
        const int d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    return best;
}

int WriteToBuffer(GifFileType* gif, const GifByteType* data, int len) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), len);
    return len;
}

} // namespace

QByteArray EncodeGif(const QList<QImage>& framesIn, int delayCs) {
    if (framesIn.isEmpty()) return {};
    QList<QImage> frames;
    // Format_ARGB32 holds colours not multiplied by alpha, so the QRgb reads below see the true
    // colour of half-transparent pixels.
    for (const QImage& f : framesIn)
        frames.append(f.convertToFormat(QImage::Format_ARGB32));
    const int w = frames[0].width(), h = frames[0].height();

    QHash<QRgb, int> histogram;
    bool transparent = false;
    for (const QImage& f : frames)
        for (int y = 0; y < h; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(f.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                if (qAlpha(line[x]) < 128) {
                    transparent = true;
                    continue;
                }
                histogram[line[x] | 0xff000000u] += 1;
            }
        }
    const int maxColors = transparent ? 255 : 256;
    std::vector<QRgb> palette;
    if (histogram.size() <= maxColors) {
        for (auto it = histogram.cbegin(); it != histogram.cend(); ++it)
            palette.push_back(it.key());
    } else {
        std::vector<ColorCount> colors;
        colors.reserve(histogram.size());
        for (auto it = histogram.cbegin(); it != histogram.cend(); ++it)
            colors.push_back({it.key(), it.value()});
        palette = MedianCut(std::move(colors), maxColors);
    }
    // Frames without one opaque pixel leave the palette empty; black then takes index 0 and the
    // transparent index becomes 1.
    if (palette.empty()) palette.push_back(qRgb(0, 0, 0));
    const int transparentIndex = transparent ? int(palette.size()) : -1;
    const int used = int(palette.size()) + (transparent ? 1 : 0);
    // A GIF colour table needs a power of two entries. Five colours plus transparency make 6, so
    // bits becomes 3 and the table has 8, the spare ones left black.
    int bits = 1;
    while ((1 << bits) < used)
        ++bits;

    std::vector<GifColorType> map(1 << bits);
    for (int i = 0; i < int(palette.size()); ++i)
        map[i] = {GifByteType(qRed(palette[i])), GifByteType(qGreen(palette[i])),
                  GifByteType(qBlue(palette[i]))};
    // giflib copies this map into the file object, so this function keeps ownership and frees it
    // on both exits below.
    ColorMapObject* cmap = GifMakeMapObject(1 << bits, map.data());

    QByteArray out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, WriteToBuffer, &err);
    if (!gif) {
        GifFreeMapObject(cmap);
        return {};
    }
    // Must come before the screen descriptor, which writes the version header.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, w, h, 8, 0, cmap) == GIF_OK;
    const bool animated = frames.size() > 1;
    if (ok && animated) {
        static const GifByteType app[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
        static const GifByteType loop[] = {1, 0, 0}; // repeat for ever
        ok = EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
             EGifPutExtensionBlock(gif, sizeof app, app) == GIF_OK &&
             EGifPutExtensionBlock(gif, sizeof loop, loop) == GIF_OK &&
             EGifPutExtensionTrailer(gif) == GIF_OK;
    }
    QHash<QRgb, int> lookup;
    std::vector<GifPixelType> row(w);
    for (const QImage& f : frames) {
        if (!ok) break;
        if (animated || transparent) {
            GraphicsControlBlock gcb;
            // Clearing the area after a frame keeps its pixels from showing through transparent
            // parts of the next one. Opaque frames cover the whole canvas, so they need no
            // clearing.
            gcb.DisposalMode = transparent ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
            gcb.UserInputFlag = false;
            gcb.DelayTime = animated ? delayCs : 0;
            gcb.TransparentColor = transparentIndex >= 0 ? transparentIndex : NO_TRANSPARENT_COLOR;
            GifByteType ext[4];
            const size_t n = EGifGCBToExtension(&gcb, ext);
            ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(n), ext) == GIF_OK;
        }
        ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < h; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(f.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                if (qAlpha(line[x]) < 128) {
                    row[x] = GifPixelType(transparentIndex);
                    continue;
                }
                const QRgb c = line[x] | 0xff000000u;
                auto it = lookup.find(c);
                if (it == lookup.end()) it = lookup.insert(c, Nearest(palette, c));
                row[x] = GifPixelType(*it);
            }
            ok = EGifPutLine(gif, row.data(), w) == GIF_OK;
        }
    }
    // Closed even after a failure, to release the writer. Closing also writes the trailer, so out
    // is complete only from here on.
    const bool closed = EGifCloseFile(gif, &err) == GIF_OK;
    GifFreeMapObject(cmap);
    if (!ok || !closed) return {};
    return out;
}
