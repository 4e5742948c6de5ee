#pragma once
// Time for the whole client: tick counts, time of day and the two kinds of pause.
// Tests install the fake clock, which makes every pause instant and lets them move time by hand.
#include <QDateTime>
#include <cstdint>
#include <functional>

namespace Clock {

// Monotonic milliseconds since an arbitrary start (the system's tick count, 64 bits wide).
int64_t TickMs();
// Wall clock (time of day); the fake clock moves it together with the tick count.
QDateTime Now();
// Seconds since midnight with fractions, like the system's Timer function.
double SecondsOfDay();

// Waits while processing events until the time has passed (the system's DoEvents loop).
void WaitSec(double seconds);
// Repaints the table window (through the hook) and then blocks without processing events.
void SleepSec(double seconds);
void SetRepaintHook(std::function<void()> hook);

// Fake clock for tests: pauses return at once after moving the fake time forward.
void InstallFake(int64_t startMs = 1000000,
                 const QDateTime& startWall = QDateTime(QDate(2026, 1, 1), QTime(12, 0)));
void Advance(int64_t ms);
void UninstallFake();
bool IsFake();
// Total time the pauses asked for since the fake was installed (tests check pause lengths).
int64_t FakePausedMs();

} // namespace Clock
