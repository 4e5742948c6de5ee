/*
 * Switches the application-wide cursor flash time between its starting value and 0. A single-shot
 * timer calls rest, and an event filter on the application sees key, mouse press and input-method
 * events, which undo the rest and restart the timer.
 */
#include "platform/CaretRest.h"

#include <QApplication>
#include <QEvent>

CaretRest::CaretRest(int restMs, QObject* parent)
    : QObject(parent), flashMs_(QApplication::cursorFlashTime()) {
    timer_.setSingleShot(true);
    timer_.setInterval(restMs);
    connect(&timer_, &QTimer::timeout, this, [this] { rest(); });
    qApp->installEventFilter(this);
    timer_.start();
}

CaretRest::~CaretRest() {
    if (qApp) {
        qApp->removeEventFilter(this);
        if (resting_) QApplication::setCursorFlashTime(flashMs_);
    }
}

void CaretRest::rest() {
    // A flash time of 0 or less already means no blinking, so there is nothing to stop or restore.
    if (flashMs_ <= 0) return;
    resting_ = true;
    QApplication::setCursorFlashTime(0);
}

bool CaretRest::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::InputMethod:
        if (resting_) {
            resting_ = false;
            QApplication::setCursorFlashTime(flashMs_);
        }
        timer_.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
