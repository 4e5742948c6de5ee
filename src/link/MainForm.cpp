#include "link/MainForm.h"

#include "link/Api.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/Mod_Proxy.h"
#include "link/classIniFile.h"
#include "platform/Process.h"
#include "platform/Settings.h"
#include "platform/WindowLink.h"

#include <QCloseEvent>
#include <QKeyEvent>

float ScaleX = 1.0f;
float ScaleY = 1.0f;
QString MainForm::CommandLine;

namespace {
MainForm* g_instance = nullptr;

// Event handlers without error handling of their own: a fault ends the program at once and quietly,
// instead of escaping into the event loop.
template <class F> auto endOnFault(F fn) {
    try {
        return fn();
    } catch (const Process::Ended&) {
        throw;
    } catch (...) {
        Process::End(1);
    }
}

// Key codes of the system for the keys the table handles by code.
int16_t keyCodeOf(const QKeyEvent* e) {
    const int k = e->key();
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) return static_cast<int16_t>(112 + (k - Qt::Key_F1));
    if (k == Qt::Key_Escape) return 27;
    if (k == Qt::Key_Alt) return 18;
    if (k == Qt::Key_Return || k == Qt::Key_Enter) return 13;
    if (k == Qt::Key_Space) return 32;
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z))
        return static_cast<int16_t>(k);
    if (k >= Qt::Key_Left && k <= Qt::Key_Down) return static_cast<int16_t>(37 + (k - Qt::Key_Left));
    return 0;
}
} // namespace

MainForm& MainForm::instance() {
    if (!g_instance) g_instance = new MainForm();
    return *g_instance;
}

bool MainForm::exists() {
    return g_instance != nullptr;
}

void MainForm::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

MainForm::MainForm(QWidget* parent) : QWidget(parent) {
    setWindowFlag(Qt::FramelessWindowHint);
    setWindowTitle(Settings::TableCaption());
    Pic1 = new QWidget(this);
    Pic1->setObjectName(QStringLiteral("Pic1"));
    Pic1->setGeometry(8, 20, 1024, 768);
    CreateSkinControls();
    VideoIni = std::make_unique<classIniFile>();

    TimerBong.onTimer = [this] { endOnFault([this] { TimerBong_Timer(); }); };
    TimerChat.onTimer = [this] { endOnFault([this] { TimerChat_Timer(); }); };
    TimerKeepAlive.onTimer = [this] { endOnFault([this] { TimerKeepAlive_Timer(); }); };
    Winsock1.onDataArrival = [this](int64_t n) { endOnFault([this, n] { Winsock1_DataArrival(n); }); };
    Winsock1.onClose = [this] { endOnFault([this] { Winsock1_Close(); }); };
    // A sleeping tick wakes for whatever gives it work: received bytes, a lost link, a queued frame.
    Winsock1.onError = [this] { TimerBong.Wake(); };
    OnSendQueued = [] {
        if (g_instance) g_instance->TimerBong.Wake();
    };
}

MainForm::~MainForm() {
    OnSendQueued = nullptr;
    hallLink_.reset();
}

void MainForm::HookWindowProc() {
    hallLink_ = std::make_unique<WindowLink::Window>(windowTitle(), [](uint32_t m, int32_t w, int32_t l) {
        return endOnFault([=] { return Api::WindowProc(m, w, l); });
    });
}

void MainForm::UnhookWindowProc() {
    hallLink_.reset();
}

void MainForm::closeEvent(QCloseEvent* e) {
    int16_t cancel = 0;
    endOnFault([&] { Form_Unload(cancel); });
    e->accept();
}

void MainForm::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) endOnFault([this] { Form_Resize(); });
    if (e->type() == QEvent::WindowTitleChange) PaintCaption();
}

void MainForm::keyPressEvent(QKeyEvent* e) {
    int16_t code = keyCodeOf(e);
    int16_t shift = static_cast<int16_t>(((e->modifiers() & Qt::ShiftModifier) ? 1 : 0) |
                                         ((e->modifiers() & Qt::ControlModifier) ? 2 : 0) |
                                         ((e->modifiers() & Qt::AltModifier) ? 4 : 0));
    // Faults of the key handler are ignored.
    try {
        if (code) Form_KeyDown(code, shift);
        // Keys that the chat box does not take are the table's.
        if (code && !ChatHasFocus && !(Chat && Chat->hasFocus())) Pic1_KeyDown(code, shift);
    } catch (const Process::Ended&) {
        throw;
    } catch (...) {
    }
    QWidget::keyPressEvent(e);
}

void MainForm::Winsock1_DataArrival(int64_t) {
    TimerBong.Wake();
    if (!ProxyDone) {
        const QByteArray chunk = Winsock1.GetData();
        const auto* p = reinterpret_cast<const uint8_t*>(chunk.constData());
        const int n = static_cast<int>(chunk.size());
        for (int i = 0; i < n; ++i) {
            ProxyRing[ProxyWrite] = p[i];
            ProxyWrite = (ProxyWrite + 1) % kProxyRingSize;
            if (ProxyWrite == ProxyRead) RestoreHallAndEnd();
        }
        Mod_Proxy::ProxyRecv(ProxyStep, ProxyRing, Winsock1);
        return;
    }
    if (TakeSocketBytes()) {
        DataArrived = true;
        RecvIdleTicks = 0;
    }
}

bool MainForm::TakeSocketBytes() {
    const int room = RecvRoom();
    if (room <= 0 || Winsock1.BytesAvailable() <= 0) return false;
    const QByteArray chunk = Winsock1.GetData(room);
    AppendRecvBytes(reinterpret_cast<const uint8_t*>(chunk.constData()), static_cast<int>(chunk.size()));
    return !chunk.isEmpty();
}

void MainForm::Winsock1_Close() {
    TimerBong.Wake();
    if (!ProxyDone) {
        Mod_Proxy::ProxyClosed(Winsock1);
    } else {
        // The bytes that came before the close are the server's last frames: they wait behind the ring.
        const QByteArray rest = Winsock1.GetData();
        AppendRecvBytes(reinterpret_cast<const uint8_t*>(rest.constData()), static_cast<int>(rest.size()));
        if (!rest.isEmpty()) DataArrived = true;
    }
    Winsock1.Close();
    // The rest of a frame cut off by the close would shift every frame of the next connection.
    DropPartialRecvFrame();
}
