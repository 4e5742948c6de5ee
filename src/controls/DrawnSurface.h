#pragma once
// The drawing surface shared by the image button, the picture with text and the ticker: a persistent
// image of the control's size in pixels (what is drawn stays in it) shown through a key-colour mask. The
// visible shape is the set of pixels of the mask picture (at its natural size, from the top-left corner)
// whose colour differs from the key colour; the rest of the control shows the window behind it.
#include <QColor>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <algorithm>
#include <cstdint>

// Colours of these controls are 0x00BBGGRR (red in the low byte).
inline QColor ColourFromBgr(uint32_t c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

class DrawnSurface {
  public:
    explicit DrawnSurface(uint32_t keyBgr) : key_(ColourFromBgr(keyBgr).rgb() & 0xFFFFFFu) {}

    // A new size empties the surface.
    void Resize(QSize size, QColor clearTo) {
        if (size == image_.size()) return;
        image_ = QImage(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        image_.fill(clearTo);
    }
    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }
    void Clear(QColor c) { image_.fill(c); }
    void SetMask(const QImage& picture) { mask_ = picture.convertToFormat(QImage::Format_ARGB32); }
    const QImage& Mask() const { return mask_; }

    // The surface as the screen shows it: see-through outside the mask's shape.
    QImage Present() const {
        QImage out(image_.size(), QImage::Format_ARGB32);
        out.fill(0);
        const int w = std::min(image_.width(), mask_.width()), h = std::min(image_.height(), mask_.height());
        for (int y = 0; y < h; ++y) {
            const QRgb* m = reinterpret_cast<const QRgb*>(mask_.constScanLine(y));
            const QRgb* s = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
            QRgb* d = reinterpret_cast<QRgb*>(out.scanLine(y));
            for (int x = 0; x < w; ++x)
                if (qAlpha(m[x]) >= 128 && (m[x] & 0xFFFFFFu) != key_) d[x] = s[x] | 0xFF000000u;
        }
        return out;
    }

  private:
    QRgb key_;
    QImage image_;
    QImage mask_;
};

// The mouse event's buttons and Shift/Ctrl/Alt keys as the controls' events pass them (bit masks:
// left 1, right 2, middle 4; Shift 1, Ctrl 2, Alt 4).
inline void MouseArgs(const QMouseEvent* e, bool move, int16_t& button, int16_t& shift) {
    const Qt::MouseButtons b = move ? e->buttons() : Qt::MouseButtons(e->button());
    button = static_cast<int16_t>((b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
                                  (b & Qt::MiddleButton ? 4 : 0));
    const Qt::KeyboardModifiers m = e->modifiers();
    shift = static_cast<int16_t>((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                                 (m & Qt::AltModifier ? 4 : 0));
}

// A control that draws into its surface and shows what `present` last made of it.
class DrawnControl : public QWidget {
  public:
    DrawnControl(uint32_t keyBgr, QWidget* parent) : QWidget(parent), surface_(keyBgr) {
        setAttribute(Qt::WA_NoSystemBackground);
    }
    // What the screen shows: the surface, transparent outside the mask's shape.
    QImage Shown() const { return shown_; }

  protected:
    void present() {
        shown_ = surface_.Present();
        update();
    }
    void paintEvent(QPaintEvent*) override {
        if (!shown_.isNull()) QPainter(this).drawImage(0, 0, shown_);
    }
    DrawnSurface surface_;
    QImage shown_;
};
