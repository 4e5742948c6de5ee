#include "platform/Timer.h"

Timer::Timer(int intervalMs, QObject* parent) : QObject(parent), interval_(intervalMs) {
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &Timer::fire);
}

void Timer::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    sync();
}

void Timer::setInterval(int ms) {
    interval_ = ms;
    if (timer_.isActive()) timer_.stop();
    sync();
}

void Timer::sync() {
    if (enabled_ && interval_ > 0) {
        if (!timer_.isActive()) timer_.start(interval_);
    } else {
        timer_.stop();
    }
}

void Timer::fire() {
    if (inTick_ || !onTimer) return;
    inTick_ = true;
    struct Done {
        bool& f;
        ~Done() { f = false; }
    } done{inTick_};
    onTimer();
}
