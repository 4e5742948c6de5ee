/*
 * Links the client to the hall window, which it finds by title, and takes the client out of a
 * game. WindowProc answers the hall's messages with the current state, starts a login, or leaves
 * the table. Leaving runs in two steps: exitBianma tells the server while the link is still open,
 * then ResetGame closes the link and empties the table. Both can take a while and ResetGame runs
 * the event loop, so a shared counter, held by LeaveScope, keeps a second leave from starting
 * inside the first.
 */
#include "link/Api.h"

#include "chat/ChatState.h"
#include "chat/Mod_SpeakBox.h"
#include "chat/SideWindows.h"
#include "claims/Score.h"
#include "controls/inode_pic.h"
#include "dispatch/UserDetail.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/Mod_Proxy.h"
#include "link/SmallRoutines.h"
#include "match/MatchView.h"
#include "match/Mod_Match.h"
#include "platform/Process.h"
#include "platform/ProgramFolder.h"
#include "platform/Timer.h"
#include "platform/WebBrowser.h"
#include "platform/WindowLink.h"
#include "rewards/Mod_Jadetask.h"
#include "rewards/Mod_Prop.h"
#include "rewards/Mod_prize_chip.h"
#include "table/Image_Resource.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"
#include "ui/table/InputState.h"
#include "ui/table/Toolbar.h"

#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>

namespace {

constexpr uint32_t WM_SYSCOMMAND = 0x112;
constexpr int32_t SC_RESTORE = 0xF120;
constexpr int32_t SC_MINIMIZE = 0xF020;

bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

// A blank title means no hall is known and nothing happens. A known title without a window ends
// the client, so even a plain restore or minimize request can terminate the process.
void hallCommand(int32_t sc) {
    if (blank(HallTitle)) return;
    if (!WindowLink::Find(HallTitle)) Process::End(0);
    WindowLink::Send(HallTitle, WM_SYSCOMMAND, sc, 0);
}

// A depth count instead of a flag, so that an inner LeaveScope ending does not announce the outer
// leave as finished.
int g_leaving = 0;

void leaveAndReset() {
    // A leave already under way finishes the reset itself.
    if (Api::LeaveUnderWay()) return;
    // Must be taken before the first step: ResetGame processes events while the socket closes, and
    // a hall message handled there would otherwise enter this routine again.
    Api::LeaveScope leave;
    if (MainForm::instance().Winsock1.State() == Winsock::sckConnected) {
        LinkUp = false;
        WatchdogTicks = 0;
        Api::exitBianma();
    }
    Api::ResetGame();
}

} // namespace

void RestoreHall() {
    hallCommand(SC_RESTORE);
}

void MinimizeHall() {
    hallCommand(SC_MINIMIZE);
}

void RestoreHallAndEnd() {
    RestoreHall();
    Process::End(1);
}

namespace Api {

void SendToHall(uint32_t msg) {
    if (blank(HallTitle)) return;
    WindowLink::Post(HallTitle, msg, 0, 0);
}

int32_t WindowProc(uint32_t uMsg, int32_t, int32_t) {
    MainForm& f = MainForm::instance();
    switch (uMsg) {
    case kHallPlaying:
        if (!WindowLink::Find(HallTitle)) return 0;
        SendToHall(InGame ? kHallPlaying : kHallIdle);
        return 0;
    case kHallLoggedIn:
        if (!WindowLink::Find(HallTitle)) return 0;
        // Tested before InGame, so a login in progress is reported as such and is not torn down by
        // the last branch. Any nonzero value counts, including the -1 set for kHallLoginWait;
        // ResetGame puts it back to 0.
        if (LoginSent) {
            SendToHall(kHallLoginSent);
        } else if (InGame) {
            SendToHall(kHallPlaying);
        } else {
            leaveAndReset();
            NewGame::ClearDesk();
            SendToHall(kHallIdle);
        }
        return 0;
    // Leaves even in the middle of a game, unlike kHallLoggedIn. The reply goes out also when
    // another leave is under way and leaveAndReset returned at once.
    case kHallIdle:
        leaveAndReset();
        SendToHall(kHallIdle);
        return 0;
    case kHallLoginWait:
        ProxyDone = -1;
        LoginSent = -1;
        // Type 0 connects directly: the buffers are emptied before the connection starts, and
        // NeedLogin marks the login frame as still to be sent. Type 5 goes through the proxy
        // first, so NeedLogin stays down here. Any other type opens no connection, though the
        // table controls below are still prepared.
        if (ProxyType == 0) {
            ResetNetBuffers();
            f.ConnectDirect();
            LoginFrame[3] = 18;
            f.TimerBong.setEnabled(true);
            NeedLogin = true;
            LoginTicks = 0;
        } else if (ProxyType == 5) {
            NeedLogin = false;
            Mod_Proxy::ProxyConnect(f.Winsock1);
        }
        Toolbar::OfferReadyButton();
        if (f.AnNiu.Has(2)) Image_Resource::LoadResPicture(ResAnNiu[4], f.AnNiu[2]);
        if (f.Time_Img) f.Time_Img->hide();
        if (f.Number) f.Number->hide();
        return 0;
    default:
        return 0;
    }
}

bool LeaveUnderWay() {
    return g_leaving > 0;
}

LeaveScope::LeaveScope() {
    ++g_leaving;
}

// Runs on every way out of the scope, early returns included, so the count cannot stay raised.
LeaveScope::~LeaveScope() {
    --g_leaving;
}

// The hall is looked up before the client minimizes itself; without a hall window the user would
// have nothing left to return to, so the client ends. The watch starts last and covers the time
// afterwards.
void HandOverToHall() {
    HallHwnd = WindowLink::Find(HallTitle) ? 1 : 0;
    if (!HallHwnd) Process::End(0);
    MainForm::instance().showMinimized();
    RestoreHall();
    HallWatch().setEnabled(true);
}

// Handed over, the client has no link and no tick: only the hall can start it again. Should the hall go
// away meanwhile, nothing else would ever end the client, so this watch does, as the linked tick's
// watchdog does. It stops once the tick runs again.
Timer& HallWatch() {
    // The pointer turns null when the timer object is destroyed, so a later call builds a new one
    // instead of using a dead one.
    static QPointer<Timer> watch;
    if (!watch) {
        watch = new Timer(1000, &MainForm::instance());
        watch->onTimer = [] {
            if (MainForm::instance().TimerBong.Enabled()) {
                HallWatch().setEnabled(false);
                return;
            }
            if (!WindowLink::Find(HallTitle)) Process::End(0);
        };
    }
    return *watch;
}

// Has to run before ResetGame, which zeroes the seat sent in byte 6 and closes the socket. The
// pending flags go down before the frame is sent, and the socket is left open on return.
void exitBianma() {
    MainForm& f = MainForm::instance();
    Frame leave{};
    leave[3] = 16;
    leave[6] = custom[0].seat;
    f.VideoLeaveTable();
    SendPending = DataArrived = NeedLogin = BlinkOn = LinkUp = CountdownOn = HandEndOn = false;
    WatchdogTicks = 0;
    BubbleOn = 0;
    DBQS_flag = 0;
    DBQS_Num = 0;
    DBQ_click_time = 0;
    // For a higher G_MatchType the keep-alive timer goes on through the wait; ResetGame stops it
    // in every case.
    if (G_MatchType <= 1) f.TimerKeepAlive.setEnabled(false);
    if (f.Winsock1.State() == Winsock::sckConnected) f.Winsock1.SendData(leave.data(), kFrameSize);
    // Gives the leave frame time to go out before the caller closes the link: 0.8 seconds after a
    // reconnect, otherwise 0.4.
    WaitSec(Reconnected ? 0.8f : 0.4f);
    Mod_SpeakBox::UnloadAll();
    g_bCanRecon = 0;
    if (f.LblShuffle) f.LblShuffle->hide();
    if (f.ImgShuffle) f.ImgShuffle->hide();
    if (f.TimerShuffle) f.TimerShuffle->setEnabled(false);
    ShuffleAllowed = 0;
    ShuffleShown = 0;
    if (f.WebBrowser2) f.WebBrowser2->hide();
}

// Works with or without a connection and checks most controls before touching them, since some may
// not have been created. Timers and flags are stopped before the socket closes, so the wait below
// does not run with the game tick active.
void ResetGame() {
    MainForm& f = MainForm::instance();
    InGame = 0;
    LinkUp = false;
    AnNiuOff[2] = -1;
    SendPending = DataArrived = NeedLogin = BlinkOn = false;
    WatchdogTicks = 0;
    DBQS_flag = 0;
    DBQS_Num = 0;
    DBQ_click_time = 0;
    CountdownOn = HandEndOn = false;
    BubbleOn = 0;
    f.TimerBong.setEnabled(false);
    f.TimerKeepAlive.setEnabled(false);
    for (int i = 0; i <= 1; ++i)
        if (f.Sysmsg.Has(i)) f.Sysmsg[i]->clear();
    HandResultPending = 0;
    f.Winsock1.Close();
    LoginSent = 0;
    // Close may not take effect at once, so events are processed until the state changes. Other
    // handlers can run here, at a point where the link flags are cleared but names, seats and
    // pictures are not.
    while (f.Winsock1.State() == Winsock::sckConnected)
        QCoreApplication::processEvents();
    for (int i = 0; i < 4; ++i) {
        if (f.Tou.Has(i)) f.Tou[i]->clearPicture();
        for (auto* arr : {&f.Nid, &f.Cash, &f.Level, &f.lbl_score, &f.lbl_sort})
            if (arr->Has(i)) (*arr)[i]->setText(QString());
        custom[i].name.clear();
        custom[i].seat = 0;
        // Not a full reset: uid, rank, userNo and the voice fields keep their values until the
        // next command-20 frame rewrites the record.
        DetailRec& d = Detail[i];
        d.username.clear();
        d.face.clear();
        d.area.clear();
        d.title.clear();
        d.sex = 0;
        d.score = d.memberLevel = d.gold = d.value104 = d.value128 = d.value136 = d.roomInfo = 0;
        d.logins = d.drops = d.wins = d.losses = 0;
        d.vip = 0;
        if (f.img_vip.Has(i)) f.img_vip[i]->hide();
        VipFrame[i] = 0;
        VipFrameMax[i] = 0;
    }
    if (VipAnimOn == -1) VipAnimOn = 0;
    Hero& hero = Hero::instance();
    Score& score = Score::instance();
    for (int i = 0; i < 4; ++i) {
        if (hero.Tou[i]) hero.Tou[i]->clearPicture();
        if (hero.ID[i]) hero.ID[i]->setText(QString());
        if (hero.sumScore[i]) hero.sumScore[i]->setText(QString());
        if (hero.Grade[i]) hero.Grade[i]->clear();
        if (score.Tou[i]) score.Tou[i]->clearPicture();
        if (score.ID[i]) score.ID[i]->setText(QString());
        if (score.State[i]) score.State[i]->clear();
        // State holds two entries per seat, i and i + 4, so seat 1 clears entries 1 and 5.
        if (score.State[i + 4]) score.State[i + 4]->clear();
        if (f.OK.Has(i)) f.OK[i]->hide();
    }
    if (hero.Num) hero.Num->clear();
    hero.hide();
    score.hide();
    for (int i = 0; i <= 2; ++i) {
        if (f.Speak.Has(i)) f.Speak[i]->hide();
        if (f.tsSpeak.Has(i)) f.tsSpeak[i]->hide();
    }
    Talk::instance().Text1->clear();
    InGame = 0;
    OtherLeft = 0;
    if (f.QV_Image) f.QV_Image->hide();
    for (int i = 0; i <= 1; ++i)
        if (f.imgKoupai.Has(i)) f.imgKoupai[i]->hide();
    TimeoutCount = 0;
    FirstReadyPending = -1;
    QFile::remove(ProgramFolder::File(QStringLiteral("info.qv")));
    rule::instance().hide();
    HandStarted = 0;
    JuNum = 0;
    RejoinHand = 0;
    f.showMinimized();
    Mod_SpeakBox::UnloadAll();
    if (f.lbwealth) {
        f.lbwealth->setText(QStringLiteral("0"));
        f.lbwealth->hide();
    }
    if (f.Imgwealth) f.Imgwealth->hide();
    for (int32_t& r : SeatWealthRate)
        r = 0;
    if (Prop_GameDllState > 0) Mod_Prop::Prop_Exit(0);
    // The casts give both controls one type for the list. Either may be null and is then skipped.
    for (QWidget* w : {static_cast<QWidget*>(f.ImgShowMatch), static_cast<QWidget*>(f.ImgShowSort)}) {
        if (!w) continue;
        w->hide();
        w->setEnabled(false);
    }
    if (f.Pic_matchDetail) f.Pic_matchDetail->hide();
    if (f.Pic_sortDetail) f.Pic_sortDetail->hide();
    if (f.ImgOpenMatchBtn) {
        f.ImgOpenMatchBtn->hide();
        f.ImgOpenMatchBtn->setEnabled(false);
    }
    Mod_prize_chip::InitPrizeUI();
    g_can_buy_flg = 0;
    g_buy_smoke_num = 0;
    g_start_buy_flg = 0;
    if (f.lbl_matchtime) {
        f.lbl_matchtime->clear();
        f.lbl_matchtime->hide();
    }
    MatchView.matchTimeShown = false;
    Mod_Jadetask::InitJadeTask();
}

} // namespace Api
