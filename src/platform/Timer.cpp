#include "platform/Timer.h"

namespace {
bool g_manual = false;
}

void Timer::SetManual(bool on) {
    g_manual = on;
}

Timer::Timer(int intervalMs, QObject* parent) : QObject(parent), interval_(intervalMs) {
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, &Timer::fire);
}

void Timer::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    if (on) sleepMs_ = 0;
    // Inside its own handler the timer is only marked; the handler's end applies the state, so a tick
    // that switches itself off and on again costs no timer re-registration.
    if (!inTick_) sync();
}

void Timer::setInterval(int ms) {
    interval_ = ms;
    if (timer_.isActive()) timer_.stop();
    sync();
}

void Timer::Sleep(int wakeAfterMs) {
    sleepMs_ = wakeAfterMs > 0 ? wakeAfterMs : 0;
    if (!inTick_) sync();
}

void Timer::Wake() {
    if (!sleepMs_) return;
    sleepMs_ = 0;
    if (!inTick_) sync();
}

void Timer::sync() {
    const int ms = sleepMs_ ? sleepMs_ : interval_;
    if (enabled_ && interval_ > 0 && !g_manual) {
        if (!timer_.isActive() || timer_.interval() != ms) timer_.start(ms);
    } else {
        timer_.stop();
    }
}

void Timer::fire() {
    if (inTick_ || !onTimer) return;
    inTick_ = true;
    struct Done {
        Timer& t;
        ~Done() {
            t.inTick_ = false;
            t.sync();
        }
    } done{*this};
    onTimer();
}
