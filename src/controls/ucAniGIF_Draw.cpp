// Drawing, scaling and mirroring of ucAniGIF.
//
// A frame change composes the frame at once (prepare, draw into the composition picture, show, dispose)
// into `shown_`; the paint only scales that picture onto the control. So the composition never depends on
// when, or how often, the window system asks for paints.
#include "controls/ucAniGIF.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

using GifStream::GifFrame;

namespace {
// With the default rounding mode a half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives
// 4.
int RoundEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}
} // namespace

// Composes the current frame again before asking for a paint, because paintEvent only draws what
// is already in shown_.
void ucAniGIF::RepaintFrame() {
    PaintFrame(curFrame_);
    update();
}

// n counts from 1, and a number outside the list empties shown_ so that nothing is painted. With a
// composition picture the frame is drawn over what earlier frames left in work_, and the result
// depends on the frames having been composed in order.
void ucAniGIF::PaintFrame(int32_t n) {
    if (n < 1 || n > static_cast<int32_t>(p_.Frames.size())) {
        shown_ = QImage();
        return;
    }
    const GifFrame& f = p_.Frames[static_cast<size_t>(n - 1)];
    // Without a composition picture the frame stands alone: its own colours are shown at its own
    // place on the screen.
    if (work_.isNull()) {
        shown_ = FrameColours(n);
        shownAt_ = QRect(f.Left, f.Top, f.Width, f.Height);
        return;
    }
    RenderFrame(n, false);
    const QImage colours = FrameColours(n);
    // A frame may reach past the screen, so only the common part is drawn. The loops run on screen
    // coordinates and subtract f.Left and f.Top to find the source pixel; an empty intersection
    // makes them run zero times.
    const QRect r = QRect(f.Left, f.Top, f.Width, f.Height) & work_.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(colours.constScanLine(y - f.Top));
        QRgb* dst = reinterpret_cast<QRgb*>(work_.scanLine(y));
        // Pixels with zero alpha leave the earlier picture in place, which is how a frame can
        // change just a part of it.
        for (int x = r.left(); x <= r.right(); ++x)
            if (qAlpha(src[x - f.Left])) dst[x] = src[x - f.Left];
    }
    // shown_ gets pixels of its own, so the disposal at the end can change work_ without touching
    // what the next paint draws.
    shown_ = QImage(work_.size(), QImage::Format_ARGB32);
    const int gw = work_.width();
    for (int y = 0; y < work_.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(work_.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(shown_.scanLine(y));
        if (mask_.empty()) {
            std::copy_n(src, gw, dst);
            continue;
        }
        // mask_ holds one byte per pixel, row after row without padding. A nonzero byte makes the
        // shown pixel fully transparent, and zero forces its alpha to 255.
        const uint8_t* m = mask_.data() + static_cast<size_t>(y) * gw;
        for (int x = 0; x < gw; ++x)
            dst[x] = m[x] ? 0u : (src[x] | 0xFF000000u);
    }
    shownAt_ = QRect(0, 0, work_.width(), work_.height());
    // Has to follow the copy into shown_; earlier, the frame would be gone before it was ever
    // painted.
    if (f.Disposal == 2 || f.Disposal == 3) RenderFrame(n, true);
}

// Returns the picture at screen size without the control's scaling, transparent where shown_ does
// not reach. The size is at least 1 by 1, so the painter has a valid image even when no screen is
// set.
QImage ucAniGIF::ShownPicture() const {
    QImage out(std::max(p_.Screen.Width, 1), std::max(std::abs(p_.Screen.Height), 1), QImage::Format_ARGB32);
    out.fill(0);
    if (shown_.isNull()) return out;
    QPainter p(&out);
    // Source mode copies colour and alpha as they are instead of blending them into the
    // transparent background.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(shownAt_.topLeft(), shown_);
    return out;
}

void ucAniGIF::paintEvent(QPaintEvent*) {
    if (!shown_.isNull()) {
        const double sx = p_.Screen.DrawScaleX, sy = p_.Screen.DrawScaleY;
        // Position and size are rounded separately: at scale 0.5 a frame at x 5 with width 7 lands
        // at 2 with width 4. A side that rounds to 0 is not drawn.
        const QRect target(RoundEven(shownAt_.x() * sx), RoundEven(shownAt_.y() * sy),
                           RoundEven(shownAt_.width() * sx), RoundEven(shownAt_.height() * sy));
        if (target.width() >= 1 && target.height() >= 1) {
            QPainter p(this);
            if (sx != 1.0 || sy != 1.0) p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawImage(target, shown_);
        }
    }
    // Frame 0 means no current frame; without that test an empty control, with both numbers 0,
    // would report an end.
    if (curFrame_ != 0 && curFrame_ == frameTotal_) emit reportOver(curFrame_);
}

void ucAniGIF::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    UserControl_Resize();
}

// Lets ScaleToFit cut the present size down to what the stretch mode allows and store the scales
// that paintEvent uses, then takes on that size. Does nothing until there is a current frame.
void ucAniGIF::UserControl_Resize() {
    if (curFrame_ == 0 || resizing_) return;
    int w = width(), h = height();
    ScaleToFit(w, h, p_.Screen.DrawScaleX, p_.Screen.DrawScaleY);
    // The size change below raises the resize hook again; the guard keeps it from doing anything.
    resizing_ = true;
    resize(w, h);
    resizing_ = false;
    update();
}

// w and h come in as the room available and go out as the size to take. For a 100 by 50 picture in
// 300 by 100, mode 0 gives 100 by 50 at scale 1, mode 1 gives 200 by 100 at scale 2, mode 2 keeps
// 300 by 100 with scales 3 and 2, and modes 3 and 4 give 100 by 50. Without a current frame all
// four stay untouched.
void ucAniGIF::ScaleToFit(int& w, int& h, float& sx, float& sy) const {
    if (curFrame_ == 0) return;
    const int gw = p_.Screen.Width, gh = std::abs(p_.Screen.Height);
    if (stretch_ == 0 || gw <= 0 || gh <= 0) {
        sx = sy = 1.0f;
        if (gw > 0) w = std::min(w, gw);
        if (gh > 0) h = std::min(h, gh);
        return;
    }
    if (stretch_ == 4) {
        w = gw;
        h = gh;
        sx = sy = 1.0f;
        return;
    }
    sx = static_cast<float>(w) / static_cast<float>(gw);
    sy = static_cast<float>(h) / static_cast<float>(gh);
    if (stretch_ == 1 || stretch_ == 3) {
        // The smaller scale keeps the proportions and fits both sides; mode 3 also caps it at 1,
        // so it never enlarges.
        float s = std::min(sx, sy);
        if (stretch_ == 3) s = std::min(s, 1.0f);
        sx = sy = s;
        w = RoundEven(static_cast<double>(s) * gw);
        h = RoundEven(static_cast<double>(s) * gh);
    }
}

void ucAniGIF::setStretch(int32_t newScale) {
    if (newScale < 0 || newScale > 4 || newScale == stretch_) return;
    // Saved first because setAction(2) comes before the change; only a former 1 is set again
    // afterwards, and otherwise the current frame is composed anew.
    const int32_t was = action_;
    stretch_ = newScale;
    setAction(2);
    UserControl_Resize();
    if (was == 1)
        setAction(1);
    else
        RepaintFrame();
    emit propertyChanged(QStringLiteral("Stretch"));
}

void ucAniGIF::setMirrored(int32_t style) {
    if (style < 0 || style > 3) return;
    // With no current frame the style is only noted, and no pixels are turned.
    if (curFrame_ == 0) {
        mirrored_ = style;
        emit propertyChanged(QStringLiteral("Mirrored"));
        return;
    }
    if (style == mirrored_) return;
    const int32_t was = action_;
    setAction(2);
    // Must run before mirrored_ takes the new style, since the flip is worked out from the
    // difference between the two.
    StretchMirror(style, false, true);
    mirrored_ = style;
    if (was == 1)
        setAction(1);
    else
        RepaintFrame();
    emit propertyChanged(QStringLiteral("Mirrored"));
}

namespace {

// Flips the rectangle (x0, 0, w, h) of an image in place: bit 1 left to right, bit 2 top to bottom.
template <class Pixel> void FlipRect(Pixel* base, qsizetype stride, int x0, int w, int h, int d) {
    // stride counts pixels, not bytes: work_ passes its line length divided by 4, while the strip
    // and the mask have one byte per pixel.
    auto at = [&](int x, int y) -> Pixel& { return base[static_cast<qsizetype>(y) * stride + x0 + x]; };
    // Swapping stops at the middle, or each pair would be swapped back. With width 5, columns 0
    // and 4 and columns 1 and 3 change places and column 2 stays.
    if (d & 1)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w / 2; ++x)
                std::swap(at(x, y), at(w - 1 - x, y));
    if (d & 2)
        for (int y = 0; y < h / 2; ++y)
            for (int x = 0; x < w; ++x)
                std::swap(at(x, y), at(x, h - 1 - y));
}

} // namespace

// Brings the strip from the present mirroring to style by flipping each frame inside its own
// columns, and moves the frame positions to match.
void ucAniGIF::StretchMirror(int32_t style, bool firstOnly, bool withWork) {
    int32_t first = 1;
    // Bit 0x20 makes this one call leave frame 1 alone. It is cleared even when nothing needs
    // flipping, and together with firstOnly it leaves the loop empty.
    if (mirrored_ & 0x20) {
        mirrored_ &= ~0x20;
        first = 2;
    }
    // Only the directions that differ are flipped: going from style 1 to 3 gives 2, so just top
    // and bottom change places.
    const int d = (style ^ mirrored_) & 3;
    if (d == 0 || strip_.isNull()) return;
    const int32_t gw = p_.Screen.Width, gh = std::abs(p_.Screen.Height);
    const int32_t last = firstOnly ? 1 : static_cast<int32_t>(p_.Frames.size());
    for (int32_t k = first; k <= last; ++k) {
        GifFrame& f = p_.Frames[static_cast<size_t>(k - 1)];
        const int w = std::min(f.Width, strip_.width() - f.Offset), h = std::min(f.Height, strip_.height());
        if (w > 0 && h > 0) FlipRect(strip_.bits(), strip_.bytesPerLine(), f.Offset, w, h, d);
        // Keeps the frame at the mirrored place on the screen: with screen width 100, Left 10 and
        // Width 30 become Left 60, and a second flip gives 10 again.
        if (d & 1) f.Left = gw - (f.Left + f.Width);
        if (d & 2) f.Top = gh - (f.Top + f.Height);
    }
    // Later frames are drawn over work_, so it and its mask must be turned along with the strip.
    if (withWork && !work_.isNull()) {
        FlipRect(reinterpret_cast<QRgb*>(work_.bits()), work_.bytesPerLine() / 4, 0, work_.width(),
                 work_.height(), d);
        if (!mask_.empty()) FlipRect(mask_.data(), work_.width(), 0, work_.width(), work_.height(), d);
    }
}
