#pragma once
// Real mouse events on an offscreen widget, as the player makes them.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace Mouse {

inline void Send(QWidget* w, QEvent::Type type, Qt::MouseButton b, QPoint at) {
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(b) : Qt::NoButton;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), b, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Press and release of the left button at a point of the widget.
inline void Click(QWidget* w, QPoint at = {5, 5}) {
    Send(w, QEvent::MouseButtonPress, Qt::LeftButton, at);
    Send(w, QEvent::MouseButtonRelease, Qt::LeftButton, at);
}

} // namespace Mouse
