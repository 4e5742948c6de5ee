/*
 * Brings a lost link back, with a window whose two timers work in turn. TimerReconnect runs the
 * short countdown, then hides the window and starts TimerCount, which calls ReconnectServer until
 * the socket is connected and the reconnect frame has gone out. Then the window unloads itself;
 * when the attempts run out, it reports the failure and ends the program. Cancelling leaves the
 * game if there is still no connection. Loading the window resets the shared RetryCount and
 * Countdown.
 */
#include "link/frmReconnect.h"

#include "link/Api.h"
#include "link/EventGuard.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/Mod_Proxy.h"
#include "platform/MsgBox.h"
#include "platform/PlainText.h"
#include "platform/Process.h"
#include "platform/ResImage.h"
#include "table/Image_Resource.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

int32_t ReconnectId = 0;
int16_t Countdown = 1;
int16_t RetryCount = 0;

namespace {
QPointer<frmReconnect> g_form;
} // namespace

void ReconnectServer(Frame& buf) {
    MainForm& f = MainForm::instance();
    for (int i = 0; i <= 1; ++i)
        if (f.Sysmsg.Has(i)) f.Sysmsg[i]->clear();
    if (f.Sysmsg.Has(0)) f.Sysmsg[0]->addItem(QStringLiteral("正在重新连接服务器..."));
    // From here the login buffer is a reconnect frame; TimerCount_Timer recognises it by the 28 in
    // byte 3.
    buf[3] = 28;
    buf[260] = EchoToken[0];
    buf[261] = EchoToken[1];
    const uint32_t id = static_cast<uint32_t>(ReconnectId);
    // The id goes in lowest byte first: 0x01020304 is stored as 4, 3, 2, 1 in bytes 268 to 271.
    for (int k = 0; k < 4; ++k)
        buf[static_cast<size_t>(268 + k)] = static_cast<uint8_t>(id >> (8 * k));
    ProxyDone = -1;
    f.Winsock1.Close();
    if (ProxyType == 0) {
        // Queued frames stay in both rings; only the rest of a frame cut off by the lost link is dropped.
        f.ConnectDirect();
        NeedLogin = true;
        LoginTicks = 0;
    } else if (ProxyType == 5) {
        // Cleared before the proxy handshake starts, whereas the direct way asks for the login at
        // once.
        NeedLogin = false;
        Mod_Proxy::ProxyConnect(f.Winsock1, true);
    }
}

frmReconnect::frmReconnect()
    : QWidget(MainForm::exists() ? &MainForm::instance() : nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmReconnect"));
    // Closing must not delete the window; deletion is left to Unload, which also stops the timers.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(260, 120);
    lbReconnect = PlainText::Label(QStringLiteral("网络断开，需要重连吗？"), this);
    lbReconnect->setGeometry(20, 14, 220, 20);
    lbTime = PlainText::Label(this);
    lbTime->setGeometry(20, 40, 220, 20);
    pbReconnect = new ResImage(this);
    pbReconnect->move(40, 76);
    pbCancel = new ResImage(this);
    pbCancel->move(150, 76);
    connect(pbReconnect, &ResImage::mouseReleased, this, [this](int button, int, int) {
        if (button == Qt::LeftButton) EndOnFault([this] { pbReconnect_Click(); });
    });
    connect(pbCancel, &ResImage::mouseReleased, this, [this](int button, int, int) {
        if (button == Qt::LeftButton) EndOnFault([this] { pbCancel_Click(); });
    });
    TimerReconnect.onTimer = [this] { EndOnFault([this] { TimerReconnect_Timer(); }); };
    TimerCount.onTimer = [this] { EndOnFault([this] { TimerCount_Timer(); }); };
}

void frmReconnect::LoadHidden() {
    if (g_form) return;
    g_form = new frmReconnect();
    g_form->Form_Load();
}

bool frmReconnect::Loaded() {
    return !g_form.isNull();
}

frmReconnect* frmReconnect::Current() {
    return g_form.data();
}

void frmReconnect::Unload() {
    if (!g_form) return;
    frmReconnect* w = g_form.data();
    g_form = nullptr;
    // The object lives on until the event loop deletes it, so both timers are stopped here to keep
    // a late tick from making another attempt.
    w->TimerReconnect.setEnabled(false);
    w->TimerCount.setEnabled(false);
    w->hide();
    // It may be its own timer or button that unloads it.
    w->deleteLater();
}

void frmReconnect::showCountdown() {
    lbTime->setText(QString::number(Countdown) + QStringLiteral(" 秒后自动重连"));
}

void frmReconnect::Form_Load() {
    setWindowOpacity(200.0 / 255.0);
    for (ResImage* b : {pbReconnect, pbCancel})
        b->resize(65, 30);
    Image_Resource::LoadResPicture(130, QStringLiteral("GIF"), pbReconnect);
    Image_Resource::LoadResPicture(132, QStringLiteral("GIF"), pbCancel);
    RetryCount = 0;
    Countdown = 1;
    showCountdown();
    TimerReconnect.setEnabled(true);
    TimerCount.setEnabled(false);
}

// Countdown starts at 1, so the first tick brings it to 0 and ends the wait after one second.
// TimerCount needs another three seconds for its first tick, which makes the first attempt.
void frmReconnect::TimerReconnect_Timer() {
    --Countdown;
    showCountdown();
    if (Countdown < 1) {
        TimerReconnect.setEnabled(false);
        Countdown = 1;
        showCountdown();
        TimerCount.setEnabled(true);
        hide();
    }
}

void frmReconnect::TimerCount_Timer() {
    MainForm& f = MainForm::instance();
    if (f.Winsock1.State() != Winsock::sckConnected) {
        // RetryCount is tested before it is raised, so the values 0 to 300 each allow an attempt,
        // and the tick that finds 301 gives up.
        if (RetryCount > kReconnectLimit) {
            // Stopped before the message box opens, so no further tick can start an attempt or a
            // second box while it is up.
            TimerCount.setEnabled(false);
            MsgBox::Show(QStringLiteral("重连失败，请检查您的网络！"), QCoreApplication::applicationName());
            RestoreHall();
            Process::End(0);
        }
        ++RetryCount;
        // An attempt has until the next tick to connect; after that, ReconnectServer closes the
        // socket and begins afresh.
        ReconnectServer(LoginFrame);
        return;
    }
    // The reconnect frame waits until the frames still undecoded are taken; a server may close a link
    // that says nothing for that long, and the attempts go on from this window until the frame is out.
    if (NeedLogin && LoginFrame[3] == 28) return;
    TimerCount.setEnabled(false);
    Unload();
}

// Skips the rest of the countdown; the first attempt still waits for TimerCount's next tick.
void frmReconnect::pbReconnect_Click() {
    TimerReconnect.setEnabled(false);
    Countdown = 1;
    showCountdown();
    TimerCount.setEnabled(true);
    hide();
}

void frmReconnect::pbCancel_Click() {
    MainForm& f = MainForm::instance();
    // If the link came back in the meantime, or a leave is already running, cancelling just
    // removes the window and the game stays as it is.
    if (f.Winsock1.State() != Winsock::sckConnected && !Api::LeaveUnderWay()) {
        Api::LeaveScope leave;
        f.showMinimized();
        RestoreHall();
        HandStarted = 0;
        Api::ResetGame();
        NewGame::InitGameData2();
        NewGame::ClearDesk();
    }
    Unload();
}
