#include "platform/ResImage.h"

#include <QMouseEvent>
#include <QPainter>

ResImage::ResImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
}

void ResImage::setResPicture(int id, const QPixmap& pm) {
    m_id = pm.isNull() ? 0 : id;
    m_pixmap = pm;
    fitToPicture();
    update();
    emit pictureChanged();
}

void ResImage::copyPictureFrom(const ResImage& other) {
    m_id = other.m_id;
    m_pixmap = other.m_pixmap;
    fitToPicture();
    update();
    emit pictureChanged();
}

void ResImage::clearPicture() {
    m_id = 0;
    m_pixmap = QPixmap();
    update();
    emit pictureChanged();
}

void ResImage::setStretch(bool on) {
    m_stretch = on;
    fitToPicture();
    update();
}

void ResImage::fitToPicture() {
    if (!m_stretch && !m_pixmap.isNull()) resize(m_pixmap.size());
}

void ResImage::paintEvent(QPaintEvent*) {
    if (m_pixmap.isNull()) return;
    QPainter p(this);
    if (m_stretch) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), m_pixmap);
    } else {
        p.drawPixmap(0, 0, m_pixmap);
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
