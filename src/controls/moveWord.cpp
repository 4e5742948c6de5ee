#include "controls/moveWord.h"

#include <QPainter>
#include <cmath>

namespace {
const QColor kRed(255, 0, 0);
}

moveWord::moveWord(QWidget* parent) : DrawnControl(0x0000FF, parent) {
    font_ = QFont(QStringLiteral("宋体"));
    font_.setPointSize(16);
    // Smoothed glyph edges would mix with the see-through red and leave red fringes on screen.
    font_.setStyleStrategy(QFont::NoAntialias);
    surface_.Resize(size(), kRed);
    timer_.onTimer = [this] { tick(); };
}

void moveWord::resizeEvent(QResizeEvent*) {
    surface_.Resize(size(), kRed);
}

void moveWord::setFontSize(int16_t size) {
    font_.setPointSize(size <= 8 ? 8 : size >= 25 ? 24 : size);
}

void moveWord::setSpeed(int16_t ms) {
    speed_ = ms;
}

void moveWord::setBackPic(const QPixmap& pic) {
    back_ = pic;
    if (pic.isNull()) return;
    surface_.SetMask(pic.toImage());
    resize(pic.size());
}

double moveWord::Add(const QString& text, uint32_t foreColor, uint32_t shadeColor, uint8_t Pri) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    // Between two messages the next tick would start the next one; it runs now instead of waiting for it
    // inside a nested event loop, so a priority message still comes right after the message then on show.
    if (between_) {
        tick();
        timer_.setInterval(timer_.Interval());
    }
    // 199 slots in use (the shown message's counts) is full: one more would read as an empty ring.
    if ((tail_ + 1) % kSlots == head_) return 0;
    lastId_ += 1;
    int slot;
    if (Pri > 0 && frameCounter_ != 0) {
        slot = head_;
        head_ = static_cast<int16_t>((head_ - 1 + kSlots) % kSlots);
    } else {
        slot = tail_;
        tail_ = static_cast<int16_t>((tail_ + 1) % kSlots);
    }
    ring_[static_cast<size_t>(slot)] = {lastId_, t, foreColor, shadeColor};
    if (!timer_.Enabled()) {
        timer_.setInterval(speed_);
        timer_.setEnabled(true);
        frameCounter_ = 0;
        frameTotal_ = 0;
    }
    return lastId_;
}

void moveWord::tick() {
    if (frameCounter_ == 0) {
        if (head_ == tail_) {
            between_ = false;
            return;
        }
        current_ = ring_[static_cast<size_t>(head_)];
        between_ = false;
        const int tw = QFontMetrics(font_).horizontalAdvance(QStringLiteral("  ") + current_.text);
        const int sw = surface_.Image().width();
        frameTotal_ = (tw + sw) / kStep + 1;
        PrintText(current_.text, current_.fore, current_.shade);
        ++frameCounter_;
    } else if (frameCounter_ > frameTotal_) {
        const double id = current_.id;
        head_ = static_cast<int16_t>((head_ + 1) % kSlots);
        between_ = true;
        frameCounter_ = 0;
        emit EndShow(id);
    } else {
        PrintText(current_.text, current_.fore, current_.shade);
        ++frameCounter_;
    }
}

void moveWord::PrintText(const QString& text, uint32_t fColor, uint32_t rColor) {
    surface_.Resize(size(), kRed);
    QImage& img = surface_.Image();
    img.fill(kRed);
    QPainter p(&img);
    if (!back_.isNull()) p.drawPixmap(img.rect(), back_);
    if (!text.isEmpty()) {
        const int left = img.width() - kStep * frameCounter_;
        textRect_ = QRect(QPoint(left, 2), QPoint(img.width() - 1, img.height() - 1));
        p.setFont(font_);
        const int ascent = QFontMetrics(font_).ascent();
        auto draw = [&](int x, int y, uint32_t colour) {
            p.save();
            p.setClipRect(QRect(QPoint(x, y), QPoint(img.width() - 1, img.height() - 1)));
            p.setPen(ColourFromBgr(colour));
            p.drawText(x, y + ascent, text);
            p.restore();
        };
        if (isRim_) draw(left, 2, rColor);
        draw(left - 1, 1, fColor);
    }
    p.end();
    surface_.SetMask(img);
    present();
}
