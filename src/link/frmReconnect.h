#pragma once
// The reconnect window "网络断开，需要重连吗？": the link watchdog loads it hidden, and its two timers make
// the reconnect attempts by themselves (the first about 4 s after loading, then every 3 s, 301 at most).
#include "link/Frame.h"
#include "platform/Timer.h"

#include <QWidget>
#include <cstdint>

class QLabel;
class ResImage;

// Reconnect id handed out by the server (command 16 with Value(3) = 2); 0 until then.
extern int32_t ReconnectId;
// Seconds shown before the automatic attempts start, and the attempts made since the window was loaded.
extern int16_t Countdown;
extern int16_t RetryCount;
constexpr int16_t kReconnectLimit = 300; // attempts beyond this number give up

// One reconnect attempt: buf (LoginFrame) becomes the reconnect frame, the socket is reopened directly or
// through the proxy, and the frame goes out once the socket is up.
void ReconnectServer(Frame& buf);

class frmReconnect : public QWidget {
  public:
    // Loads the window hidden (its load step starts the countdown); nothing when it is loaded already.
    static void LoadHidden();
    static bool Loaded();
    // The loaded window, nullptr when there is none.
    static frmReconnect* Current();
    static void Unload();

    QLabel* lbReconnect = nullptr;
    QLabel* lbTime = nullptr;
    ResImage* pbReconnect = nullptr;
    ResImage* pbCancel = nullptr;
    Timer TimerReconnect{1000};
    Timer TimerCount{3000};

    void Form_Load();
    void TimerReconnect_Timer();
    void TimerCount_Timer();
    void pbReconnect_Click();
    void pbCancel_Click();

  private:
    frmReconnect();
    void showCountdown();
};
