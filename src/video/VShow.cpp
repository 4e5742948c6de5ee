/*
 * Decodes BMP frames into one held picture and paints it on black, either stretched over the
 * viewer or fitted inside it. ShowFrame replaces the picture and schedules a repaint; paintEvent
 * reads whatever picture is held then. Mouse moves go out through a callback in twips.
 */
#include "video/VShow.h"

#include "video/BmpFrame.h"

#include <QMouseEvent>
#include <QPainter>

vshow::vshow(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt delivers moves only while a button is held.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent must cover the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool vshow::ShowFrame(const QByteArray& frame) {
    if (!BmpFrame::Check(frame)) return false;
    // Decoded into a local first, so a failed load leaves image_ as it was.
    QImage img;
    if (!img.loadFromData(frame, "BMP")) return false;
    image_ = std::move(img);
    ++FramesShown;
    update();
    return true;
}

bool vshow::ShowFrame(const std::vector<uint8_t>& frame) {
    // The bytes are wrapped, not copied; they need to last only for this call, as the QImage holds
    // decoded pixels.
    return ShowFrame(
        QByteArray::fromRawData(reinterpret_cast<const char*>(frame.data()), qsizetype(frame.size())));
}

void vshow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    if (image_.isNull()) return;
    p.setRenderHint(QPainter::SmoothPixmapTransform, ViewSwitch0);
    QRect target = rect();
    if (!ViewSwitch1) {
        // A 160x120 picture in a 200x120 viewer stays 160x120 and starts at x = (200 - 160) / 2 =
        // 20.
        const QSize s = image_.size().scaled(size(), Qt::KeepAspectRatio);
        target = QRect(QPoint((width() - s.width()) / 2, (height() - s.height()) / 2), s);
    }
    p.drawImage(target, image_);
}

void vshow::mousePressEvent(QMouseEvent* e) {
    e->accept();
}

void vshow::mouseMoveEvent(QMouseEvent* e) {
    // The move is the viewer's own event: the table underneath does not see it (its hover reset would
    // take the player card down at once).
    e->accept();
    if (!onMouseMove) return;
    // A bit mask of the buttons held during the move: left and right together give 3, none gives
    // 0.
    int16_t button = 0;
    if (e->buttons() & Qt::LeftButton) button |= 1;
    if (e->buttons() & Qt::RightButton) button |= 2;
    if (e->buttons() & Qt::MiddleButton) button |= 4;
    int16_t shift = 0;
    if (e->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (e->modifiers() & Qt::ControlModifier) shift |= 2;
    if (e->modifiers() & Qt::AltModifier) shift |= 4;
    // The system reports positions in twips, 15 to a pixel.
    onMouseMove(button, shift, float(e->position().x() * 15), float(e->position().y() * 15));
}
