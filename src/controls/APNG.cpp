#include "controls/APNG.h"

#include "platform/PictureStore.h"

APNG::APNG(QWidget* parent) : QLabel(parent) {
    setScaledContents(true);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
        if (frames_.isEmpty()) return;
        frame_ = (frame_ + 1) % static_cast<int>(frames_.size());
        paintFrame();
    });
}

int32_t APNG::LoadAnimation(int resId, int /*left*/, int /*top*/, int columns, int rows) {
    if (columns < 1 || rows < 1) return 0;
    resId_ = resId;
    frames_.clear();
    frame_ = 0;
    const QImage sheet = PictureStore::Image(resId);
    const int w = sheet.isNull() ? 0 : sheet.width() / columns;
    const int h = sheet.isNull() ? 0 : sheet.height() / rows;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            frames_.push_back(w > 0 && h > 0 ? QPixmap::fromImage(sheet.copy(c * w, r * h, w, h))
                                             : QPixmap());
    paintFrame();
    return 1;
}

void APNG::Pause(int frame) {
    running_ = false;
    timer_.stop();
    if (frame >= 0) {
        frame_ = frames_.isEmpty() ? frame : frame % static_cast<int>(frames_.size());
        paintFrame();
    }
}

void APNG::Start(int frame, int intervalMs) {
    if (frame >= 0) {
        frame_ = frames_.isEmpty() ? frame : frame % static_cast<int>(frames_.size());
        paintFrame();
    }
    if (intervalMs > 0) interval_ = intervalMs;
    running_ = true;
    if (!isHidden()) timer_.start(interval_);
}

void APNG::setVisible(bool visible) {
    QLabel::setVisible(visible);
    if (!running_ || isHidden())
        timer_.stop();
    else if (!timer_.isActive())
        timer_.start(interval_);
}

void APNG::paintFrame() {
    if (frame_ >= 0 && frame_ < frames_.size() && !frames_[frame_].isNull()) setPixmap(frames_[frame_]);
}
