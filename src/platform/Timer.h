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

    // An enabled timer may sleep: it then ticks only every wakeAfterMs until Wake (or switching it on
    // again) brings back its interval. Enabled stays true throughout.
    void Sleep(int wakeAfterMs);
    void Wake();
    bool Asleep() const { return sleepMs_ != 0; }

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
    int sleepMs_ = 0; // 0 while awake
    bool inTick_ = false;
};
