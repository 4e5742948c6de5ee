/*
 * Puts the client's global variables into a known state so that test cases don't affect one
 * another. Reset() goes furthest: it destroys the main window and switches message boxes, process
 * end, clock and timers to their test behaviour. BuildTable() then lays out the table's controls,
 * and ResetTable() clears the game state between cases while the window stays. As Reset() removes
 * the window, a table built earlier has to be built again after it.
 */
#include "support/ClientState.h"

#include "ai/AI.h"
#include "chat/ChatState.h"
#include "dispatch/MsgDecode.h"
#include "dispatch/UserDetail.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/Mod_Proxy.h"
#include "link/frmReconnect.h"
#include "match/Mod_Match.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/PictureStore.h"
#include "platform/Process.h"
#include "platform/ProgramFolder.h"
#include "platform/SingleInstance.h"
#include "platform/SoundDevice.h"
#include "platform/Timer.h"
#include "platform/WebBrowser.h"
#include "rewards/Mod_Prop.h"
#include "table/Image_Resource.h"
#include "table/Mod_Sound.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"
#include "ui/table/InputState.h"
#include "video/VCapShow.h"

#include <QCoreApplication>
#include <QDir>

namespace {
// Replaced by each FreshProgramFolder() call, while g_linkDir below is made once and kept until
// the program ends. QTemporaryDir deletes its folder when it is destroyed.
std::unique_ptr<QTemporaryDir> g_dir;
std::unique_ptr<QTemporaryDir> g_linkDir;
} // namespace

namespace ClientState {

void Reset() {
    VCapShow::Reset();
    // Only the web panel tests start the browser engine.
    WebBrowser::SetEngineEnabled(false);
    if (MainForm::exists()) MainForm::destroyInstance();
    // Delivers events still queued once the window is gone. This comes before the globals are
    // cleared, so that a handler run here can't leave values behind in the fresh state.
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
    InGame = HandStarted = KouPaiDone = PropScorePending = ZoomAbort = 0;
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

void BuildTable() {
    PictureStore::InstallStandIns([](int id) { return id >= 101 && id <= 9999; });
    SoundDevice::InstallFake(true);
    Image_Resource::InitResIds();
    NewGame::InitDeskLayout();
    NewGame::InitDeskPanels();
}

void ResetTable() {
    ResetDispatchState();
    for (auto& c : custom)
        c = SeatRec{};
    for (auto& n : PlayerName)
        n.clear();
    for (auto& d : Detail)
        d = DetailRec{};
    // Runs before the assignments below, so where both touch a variable the value set here in
    // ResetTable() wins.
    NewGame::InitGameData();
    // Has to follow the loop over the seat records, which would blank the name again.
    custom[0].name = "me";
    ID_num = 0;
    WatchMode = 0;
    RobotMode = 0;
    SoundOn = 0;
    TurnTime = 8;
    BossKey = 0;
    KouPaiNum = 0;
    for (auto& k : KongCount)
        k = 0;
    for (auto& row : SeenTiles)
        for (auto& c : row)
            c = 0;
    for (auto& o : OpFlags)
        o = 0;
    HandResultPending = 0;
    Fen_Num = 0;
    FinalCount = 0;
    JuNum = 0;
    G_MatchType = 0;
    G_MatchID = 0;
    Prop_GameDllState = 0;
    PropDllObj = nullptr;
    PropScoreReady = 0;
    PropScorePending = 0;
    ChestPending = 0;
    HoldSend1 = HoldSend2 = 0;
    PendingSend1.fill(0);
    PendingSend2.fill(0);
    LoggedIn = 0;
    InGame = 0;
    HandStarted = 0;
    CountdownAnim = 0;
    MayDiscard = 0;
    CountdownOn = false;
    HandEndOn = false;
    KouOffered = 0;
    WealthRate = 0;
    AdName.clear();
    ShuffleAdUrl.clear();
    OpByte = 0;
    KouUse = 0;
    MainForm::instance().TimerKeepAlive.setEnabled(false);
}

QString FreshProgramFolder() {
    // The assignment destroys the previous folder with its contents, so a path returned by an
    // earlier call is no longer valid.
    g_dir = std::make_unique<QTemporaryDir>();
    // One level down, so that the sound folder beside it ("../common") stays in the temporary folder too.
    const QString bin = g_dir->path() + QStringLiteral("/bin");
    QDir().mkpath(bin);
    ProgramFolder::SetOverride(bin);
    return bin;
}

} // namespace ClientState
