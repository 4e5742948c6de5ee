#include "platform/ResImage.h"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The disabled look: the picture in grey with its contrast lowered towards middle grey. It stays opaque,
// so a dimmed button over tiles does not let them show through, and a picture that is grey already keeps
// its look but for the contrast.
QPixmap Greyed(const QPixmap& pm) {
    QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const int g = (3 * qGray(row[x]) + 2 * 128) / 5;
            row[x] = qRgba(g, g, g, qAlpha(row[x]));
        }
    }
    return QPixmap::fromImage(img);
}

} // namespace

ResImage::ResImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
}

void ResImage::setResPicture(int id, const QPixmap& pm) {
    m_id = pm.isNull() ? 0 : id;
    m_pixmap = pm;
    m_greyed = QPixmap();
    fitToPicture();
    update();
    emit pictureChanged();
}

void ResImage::copyPictureFrom(const ResImage& other) {
    m_id = other.m_id;
    m_pixmap = other.m_pixmap;
    m_greyed = QPixmap();
    fitToPicture();
    update();
    emit pictureChanged();
}

void ResImage::clearPicture() {
    m_id = 0;
    m_pixmap = QPixmap();
    m_greyed = QPixmap();
    update();
    emit pictureChanged();
}

void ResImage::setStretch(bool on) {
    m_stretch = on;
    fitToPicture();
    update();
}

void ResImage::setDimWhenDisabled(bool on) {
    if (m_dimWhenDisabled == on) return;
    m_dimWhenDisabled = on;
    if (!isEnabled()) update();
}

void ResImage::changeEvent(QEvent* e) {
    if (e->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(e);
}

void ResImage::fitToPicture() {
    if (!m_stretch && !m_pixmap.isNull()) resize(m_pixmap.size());
}

void ResImage::paintEvent(QPaintEvent*) {
    if (m_pixmap.isNull()) return;
    QPainter p(this);
    const QPixmap* shown = &m_pixmap;
    if (drawnDimmed()) {
        // Made at the first dimmed paint of a picture, so an enabled control never pays for it.
        if (m_greyed.isNull()) m_greyed = Greyed(m_pixmap);
        shown = &m_greyed;
    }
    if (m_stretch) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), *shown);
    } else {
        p.drawPixmap(0, 0, *shown);
    }
}

void ResImage::mousePressEvent(QMouseEvent* e) {
    emit mousePressed(static_cast<int>(e->button()), e->position().toPoint().x(),
                      e->position().toPoint().y());
}

void ResImage::mouseReleaseEvent(QMouseEvent* e) {
    emit mouseReleased(static_cast<int>(e->button()), e->position().toPoint().x(),
                       e->position().toPoint().y());
}

void ResImage::mouseMoveEvent(QMouseEvent* e) {
    emit mouseMoved(static_cast<int>(e->buttons()), e->position().toPoint().x(), e->position().toPoint().y());
}
