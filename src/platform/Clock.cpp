/*
 * Gives the program its monotonic ticks, wall time and pauses, either from the system or from a
 * fake clock that moves when told to. InstallFake sets the start; Advance, WaitSec and SleepSec
 * then push the fake time on, and the wall time follows it.
 */
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <chrono>

namespace {
bool g_fake = false;
int64_t g_fakeMs = 0;
int64_t g_fakePaused = 0;
QDateTime g_fakeWallStart;
int64_t g_fakeStartMs = 0;
std::function<void()> g_repaint;
} // namespace

namespace Clock {

int64_t TickMs() {
    if (g_fake) return g_fakeMs;
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

QDateTime Now() {
    // The start plus the fake ticks gone by: installed at 1000 and now at 3500, it reads 2.5
    // seconds after startWall.
    if (g_fake) return g_fakeWallStart.addMSecs(g_fakeMs - g_fakeStartMs);
    return QDateTime::currentDateTime();
}

double SecondsOfDay() {
    const QTime t = Now().time();
    return t.msecsSinceStartOfDay() / 1000.0;
}

void WaitSec(double seconds) {
    const int64_t ms = static_cast<int64_t>(seconds * 1000.0);
    if (g_fake) {
        g_fakePaused += ms;
        g_fakeMs += ms;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    const int64_t end = TickMs() + ms;
    while (TickMs() < end) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const int64_t left = end - TickMs();
        // Naps of at most 5 ms keep events served during the wait, and the last one is cut to what
        // is left.
        if (left > 0) QThread::msleep(static_cast<unsigned long>(left < 5 ? left : 5));
    }
}

void SleepSec(double seconds) {
    // The sleep blocks the thread without serving events, so the hook has to run before it.
    if (g_repaint) g_repaint();
    const int64_t ms = static_cast<int64_t>(seconds * 1000.0);
    if (g_fake) {
        g_fakePaused += ms;
        g_fakeMs += ms;
        return;
    }
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

void SetRepaintHook(std::function<void()> hook) {
    g_repaint = std::move(hook);
}

void InstallFake(int64_t startMs, const QDateTime& startWall) {
    g_fake = true;
    g_fakeMs = startMs;
    g_fakeStartMs = startMs;
    g_fakeWallStart = startWall;
    g_fakePaused = 0;
}

// Not added to the paused total, which counts WaitSec and SleepSec alone.
void Advance(int64_t ms) {
    g_fakeMs += ms;
}
void UninstallFake() {
    g_fake = false;
}
bool IsFake() {
    return g_fake;
}
int64_t FakePausedMs() {
    return g_fakePaused;
}

} // namespace Clock
