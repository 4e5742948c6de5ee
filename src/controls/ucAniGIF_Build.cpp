// The frame builder and the composition of ucAniGIF.
//
// Every frame is cut out of the stream and wrapped into a one-frame GIF whose colour table is a ramp
// (entry i = red 0, green 0, blue i); Qt decodes it, so the blue channel of each decoded pixel is the
// frame's own colour index, which goes into the 8-bit strip. Colours are applied only when a frame is
// drawn, from the frame's table; the transparent index is an ordinary index in the strip.
#include "controls/ucAniGIF.h"

#include <algorithm>

using GifStream::GifFrame;

namespace {

QByteArray IdentityRamp() {
    QByteArray ramp(768, '\0');
    for (int i = 0; i < 256; ++i)
        ramp[3 * i + 2] = static_cast<char>(i);
    return ramp;
}

} // namespace

bool ucAniGIF::BuildFrames(bool& firstPass) {
    const int32_t n = static_cast<int32_t>(p_.Frames.size());
    if (n == 0) return false;
    const QByteArray ramp = IdentityRamp();
    if (firstPass) {
        const GifFrame& f1 = p_.Frames[0];
        int64_t sumW = 0;
        int32_t maxH = 0;
        bool anyTrans = false, allDisp2 = true, needMask = false;
        for (const GifFrame& f : p_.Frames) {
            sumW += f.Width;
            maxH = std::max(maxH, f.Height);
            anyTrans = anyTrans || f.Transparent;
            allDisp2 = allDisp2 && f.Disposal == 2;
            needMask = needMask || f.Disposal == 2 || f.Disposal == 3;
        }
        const int32_t gw = p_.Screen.Width, gh = p_.Screen.Height;
        bool work = false, withMask = false;
        if (n == 1 || allDisp2) {
        } else if (needMask || f1.Transparent || (anyTrans && (f1.Height != gh || f1.Width != gw))) {
            work = withMask = true;
        } else {
            work = true;
        }
        const int sw = n == 1 ? f1.Width : static_cast<int>(sumW);
        const int sh = n == 1 ? f1.Height : maxH;
        strip_ = QImage(std::max(sw, 1), std::max(sh, 1), QImage::Format_Indexed8);
        if (strip_.isNull()) return false;
        strip_.fill(0);
        QList<QRgb> identity(256);
        for (int i = 0; i < 256; ++i)
            identity[i] = qRgb(0, 0, i);
        strip_.setColorTable(identity);
        if (work) CreateWorkDibs(withMask);

        BuildOneFrame(1, ramp);
        curFrame_ = 1;
        int w = width(), h = height();
        ScaleToFit(w, h, p_.Screen.DrawScaleX, p_.Screen.DrawScaleY);

        if (delayAnimation_ == 0) {
            bool second = false;
            return BuildFrames(second);
        }
        if (n > 1) {
            StretchMirror(0, true, false);
            mirrored_ |= 0x20;
            SetAniTimer(2);
            return true;
        }
        firstPass = false;
    } else {
        for (int32_t i = 2; i <= n; ++i)
            BuildOneFrame(i, ramp);
    }

    // Finish: the stream is no longer needed.
    p_.Blocks.clear();
    p_.Blocks.shrink_to_fit();
    gifData_.clear();
    StretchMirror(0, false, false);
    if ((delayAnimation_ & 2) == 0 && !noStartOnFinish_) SetAniTimer(1);
    return true;
}

void ucAniGIF::BuildOneFrame(int32_t i, const QByteArray& ramp) {
    GifFrame& fr = p_.Frames[static_cast<size_t>(i - 1)];
    const GifStream::GifBlock blk = p_.Blocks[static_cast<size_t>(i - 1)];
    const int32_t parsedOffset = fr.Offset;
    fr.Offset =
        i == 1 ? 0
               : p_.Frames[static_cast<size_t>(i - 2)].Offset + p_.Frames[static_cast<size_t>(i - 2)].Width;
    if (gifData_.size() < 13 || blk.Length < 10) return;

    QByteArray g;
    g.reserve(blk.Length + 800);
    g.append(gifData_.constData(), 13);
    g[10] = static_cast<char>(static_cast<uint8_t>(g[10]) | 0x87);
    g.append(ramp);
    if (blk.Start != parsedOffset) {
        // The graphic control extension goes along for its delay and disposal, without its transparency
        // flag, so the transparent index lands in the strip like any other.
        QByteArray gce = gifData_.mid(parsedOffset, 8);
        if (gce.size() == 8) {
            gce[3] = static_cast<char>(static_cast<uint8_t>(gce[3]) & ~1);
            g.append(gce);
        }
    }
    const int p = static_cast<int>(g.size());
    g.append(gifData_.mid(blk.Start, blk.Length));
    for (int k = 1; k <= 4; ++k)
        g[p + k] = 0;
    for (int k = 0; k < 4; ++k)
        g[6 + k] = g[p + 5 + k];
    if (fr.PaletteNo != 0) {
        const int entries = 3 << ((static_cast<uint8_t>(g[p + 9]) & 7) + 1);
        for (int k = 0; k < entries && p + 10 + k < g.size(); ++k)
            g[p + 10 + k] = ramp[k];
    }
    g.append(static_cast<char>(0x3B));

    const QImage pic = QImage::fromData(g, "GIF").convertToFormat(QImage::Format_RGB32);
    if (pic.isNull()) return; // left blank (index 0)
    const int w = std::min({fr.Width, static_cast<int32_t>(pic.width()), strip_.width() - fr.Offset});
    const int h = std::min({fr.Height, static_cast<int32_t>(pic.height()), strip_.height()});
    for (int y = 0; y < h; ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(pic.constScanLine(y));
        uchar* dst = strip_.scanLine(y) + fr.Offset;
        for (int x = 0; x < w; ++x)
            dst[x] = static_cast<uchar>(qBlue(src[x]));
    }
}

void ucAniGIF::CreateWorkDibs(bool withMask) {
    work_ = QImage(p_.Screen.Width, p_.Screen.Height, QImage::Format_RGB32);
    if (work_.isNull()) return; // frames are then drawn straight, without composition
    work_.fill(0xFF000000u);
    if (withMask)
        mask_.assign(static_cast<size_t>(p_.Screen.Width) * static_cast<size_t>(p_.Screen.Height), 1);
}

// The frame's colours from its own table; its transparent index becomes fully transparent.
QImage ucAniGIF::FrameColours(int32_t frame) const {
    const GifFrame& f = p_.Frames[static_cast<size_t>(frame - 1)];
    QImage out(std::max(f.Width, 1), std::max(f.Height, 1), QImage::Format_ARGB32);
    out.fill(0);
    if (f.Width < 1 || f.Height < 1) return out;
    static const GifStream::Palette kBlack;
    const GifStream::Palette& pal = f.PaletteNo >= 0 && f.PaletteNo < static_cast<int32_t>(p_.Palettes.size())
                                        ? p_.Palettes[static_cast<size_t>(f.PaletteNo)]
                                        : kBlack;
    const int w = std::min(f.Width, strip_.width() - f.Offset);
    const int h = std::min(f.Height, strip_.height());
    for (int y = 0; y < h; ++y) {
        const uchar* src = strip_.constScanLine(y) + f.Offset;
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const uchar idx = src[x];
            if (f.Transparent && idx == f.TransIndex) continue;
            dst[x] = 0xFF000000u | pal.Colors[idx];
        }
    }
    return out;
}

// Prepare (dispose false) runs before the frame is drawn into the composition picture, dispose after the
// composed picture was shown.
void ucAniGIF::RenderFrame(int32_t frame, bool dispose) {
    const GifFrame& f = p_.Frames[static_cast<size_t>(frame - 1)];
    const int gw = work_.width();
    const QRect r = QRect(f.Left, f.Top, f.Width, f.Height) & work_.rect();
    const bool hasMask = !mask_.empty();
    if (!dispose) {
        if (frame == 1) {
            work_.fill(0xFF000000u);
            if (hasMask) std::fill(mask_.begin(), mask_.end(), uint8_t(1));
        }
        if (f.Disposal == 3) {
            savedBits_.clear();
            savedMask_.clear();
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const QRgb* row = reinterpret_cast<const QRgb*>(work_.constScanLine(y));
                savedBits_.insert(savedBits_.end(), row + r.left(), row + r.left() + r.width());
                if (hasMask)
                    savedMask_.insert(savedMask_.end(), mask_.begin() + y * gw + r.left(),
                                      mask_.begin() + y * gw + r.left() + r.width());
            }
        }
        if (hasMask) {
            // A transparent frame covers only its other pixels; an opaque one its whole rectangle.
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const uchar* src = strip_.constScanLine(y - f.Top) + f.Offset;
                for (int x = r.left(); x <= r.right(); ++x)
                    if (!f.Transparent || src[x - f.Left] != f.TransIndex)
                        mask_[static_cast<size_t>(y * gw + x)] = 0;
            }
        }
        return;
    }
    if (f.Disposal == 2) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            QRgb* row = reinterpret_cast<QRgb*>(work_.scanLine(y));
            std::fill(row + r.left(), row + r.left() + r.width(), 0xFF000000u);
            if (hasMask)
                std::fill(mask_.begin() + y * gw + r.left(), mask_.begin() + y * gw + r.left() + r.width(),
                          uint8_t(1));
        }
    } else if (f.Disposal == 3) {
        const size_t need = static_cast<size_t>(r.width()) * static_cast<size_t>(r.height());
        if (savedBits_.size() != need) return;
        for (int y = r.top(), k = 0; y <= r.bottom(); ++y, ++k) {
            QRgb* row = reinterpret_cast<QRgb*>(work_.scanLine(y));
            std::copy_n(savedBits_.begin() + k * r.width(), r.width(), row + r.left());
            if (hasMask && savedMask_.size() == need)
                std::copy_n(savedMask_.begin() + k * r.width(), r.width(), mask_.begin() + y * gw + r.left());
        }
    }
}
