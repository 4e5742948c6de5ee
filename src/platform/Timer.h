#pragma once
// A form timer: Enabled and Interval as the system's timers have them; one tick at a time
// (a tick that fires while the handler still runs, inside a wait that processes events, is dropped).
#include <QObject>
#include <QTimer>
#include <functional>

class Timer : public QObject {
    Q_OBJECT
  public:
    explicit Timer(int intervalMs = 0, QObject* parent = nullptr);

    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    int Interval() const { return interval_; }
    // Interval 0 keeps the timer from ticking even while enabled.
    void setInterval(int ms);

    // The tick handler.
    std::function<void()> onTimer;
    // Runs one tick now, as the timer would (tests drive ticks with this).
    void fire();
    // Tests that drive every tick by hand keep all timers from ticking on their own.
    static void SetManual(bool on);

  private:
    void sync();
    QTimer timer_;
    bool enabled_ = false;
    int interval_ = 0;
    bool inTick_ = false;
};
