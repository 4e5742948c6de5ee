/*
 * Plays a grid of frames cut from one picture resource. LoadAnimation takes just the sheet's size
 * and works out the frame size; sheet() decodes the pixels at the first paint or FramePicture
 * call. The timer moves shownFrame_ on and asks for a repaint, and paintEvent turns that number
 * into a source rectangle.
 */
#include "controls/APNG.h"

#include "platform/PictureStore.h"

#include <QPainter>

namespace {
constexpr int kHiddenTickMs = 60000;
}

APNG::APNG(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_NoSystemBackground);
    timer_.onTimer = [this] {
        ++shownFrame_;
        wrapFrame();
        update();
    };
}

int32_t APNG::LoadAnimation(int resId, int left, int top, int columns, int rows) {
    if (columns < 1 || rows < 1) return 0;
    const QSize size = PictureStore::Size(resId);
    if (size.isEmpty()) return 0;
    // Dropping the old pixels makes sheet() decode the new resource; the checks above come first,
    // so a failed load leaves the old sheet in place.
    sheet_ = QImage();
    resId_ = resId;
    columns_ = columns;
    rows_ = rows;
    left_ = left;
    top_ = top;
    // Pixels left over at the right or bottom edge belong to no frame.
    frameW_ = size.width() / columns;
    frameH_ = size.height() / rows;
    update();
    return 0;
}

void APNG::Pause(int frame) {
    timer_.setEnabled(false);
    if (frame >= 0) {
        shownFrame_ = frame;
        update();
    }
}

void APNG::Start(int frame, int intervalMs) {
    if (frame >= 0) {
        shownFrame_ = frame;
        update();
    }
    if (intervalMs > 0) timer_.setInterval(intervalMs);
    timer_.setEnabled(true);
    // The timer may be started while the control is hidden, when no setVisible call follows to put
    // it to sleep.
    if (isHidden()) timer_.Sleep(kHiddenTickMs);
}

void APNG::setVisible(bool visible) {
    QWidget::setVisible(visible);
    if (isHidden())
        timer_.Sleep(kHiddenTickMs);
    else
        timer_.Wake();
}

void APNG::wrapFrame() {
    if (columns_ < 1 || rows_ < 1) return;
    shownFrame_ %= columns_ * rows_;
}

const QImage& APNG::sheet() const {
    // A failed decode leaves the cache null, so the next use tries again.
    if (sheet_.isNull() && resId_)
        sheet_ = PictureStore::Image(resId_).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return sheet_;
}

QImage APNG::FramePicture() const {
    if (columns_ < 1 || rows_ < 1 || sheet().isNull()) return {};
    // With 4 columns and 2 rows, frame 14 wraps to 6, which is column 2 of row 1.
    const int n = shownFrame_ % (columns_ * rows_);
    return sheet_.copy((n % columns_) * frameW_, (n / columns_) * frameH_, frameW_, frameH_);
}

void APNG::paintEvent(QPaintEvent*) {
    wrapFrame();
    if (columns_ < 1 || rows_ < 1 || sheet().isNull()) return;
    QPainter p(this);
    p.drawImage(
        QRect(left_, top_, frameW_, frameH_), sheet_,
        QRect((shownFrame_ % columns_) * frameW_, (shownFrame_ / columns_) * frameH_, frameW_, frameH_));
}
