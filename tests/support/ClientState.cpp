#include "support/ClientState.h"

#include "chat/ChatState.h"
#include "dispatch/UserDetail.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/Mod_Proxy.h"
#include "link/frmReconnect.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Process.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstance.h"
#include "platform/Timer.h"
#include "platform/WebBrowser.h"
#include "rewards/Mod_Prop.h"
#include "table/SeatRec.h"
#include "ui/table/InputState.h"
#include "video/VCapShow.h"

#include <QCoreApplication>

namespace {
std::unique_ptr<QTemporaryDir> g_dir;
std::unique_ptr<QTemporaryDir> g_linkDir;
} // namespace

namespace ClientState {

void Reset() {
    VCapShow::Reset();
    // Only the web panel tests start the browser engine.
    WebBrowser::SetEngineEnabled(false);
    if (MainForm::exists()) MainForm::destroyInstance();
    QCoreApplication::processEvents();
    ResetNetBuffers();
    ResetLinkState();
    ResetChatState();
    Msg = {};
    Rinfo = {};
    EchoToken[0] = EchoToken[1] = 0;
    ChatText.clear();
    OpByte = KouUse = 0;
    LoginFrame = {};
    for (QString& n : PlayerName)
        n.clear();
    SendPending = DataArrived = false;
    SendTicks = RecvIdleTicks = 0;
    for (SeatRec& s : custom)
        s = SeatRec{};
    for (DetailRec& d : Detail)
        d = DetailRec{};
    InGame = HandStarted = KouPaiDone = PropScorePending = 0;
    BlinkImg = -1;
    ProxyDone = -1;
    PropDllObj = nullptr;
    Prop_GameDllState = PropSendOn = PropScoreReady = ChestPending = ChestRoundOn = 0;
    ChestTicks = ChestSecondsLeft = ChestPicked = 0;
    Mod_Prop::ResetPropEffects();
    ResetTableHoverState();
    frmReconnect::Unload();
    MainForm::CommandLine.clear();
    ScaleX = ScaleY = 1.0f;
    SingleInstance::Release();
    MsgBox::Intercept(true);
    MsgBox::ClearRecorded();
    Process::ThrowOnEnd();
    Clock::InstallFake();
    Timer::SetManual(true);
    // Window-link sockets of this test program apart from those of programs running beside it.
    if (!g_linkDir) {
        g_linkDir = std::make_unique<QTemporaryDir>();
        qputenv("TESMOR_LINK_DIR", (g_linkDir->path() + QStringLiteral("/link")).toUtf8());
    }
}

QString FreshProgramFolder() {
    g_dir = std::make_unique<QTemporaryDir>();
    ProgramFolder::SetOverride(g_dir->path());
    return g_dir->path();
}

} // namespace ClientState
