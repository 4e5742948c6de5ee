#include "link/Api.h"

#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/Mod_Proxy.h"
#include "link/SmallRoutines.h"
#include "match/Mod_Match.h"
#include "platform/Process.h"
#include "platform/ProgramFolder.h"
#include "platform/WindowLink.h"
#include "rewards/Mod_Jadetask.h"
#include "rewards/Mod_Prop.h"
#include "rewards/Mod_prize_chip.h"
#include "table/Image_Resource.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"

#include <QCoreApplication>
#include <QFile>

namespace {

constexpr uint32_t WM_SYSCOMMAND = 0x112;
constexpr int32_t SC_RESTORE = 0xF120;
constexpr int32_t SC_MINIMIZE = 0xF020;

bool blank(const QString& s) {
    return s.trimmed().isEmpty();
}

void hallCommand(int32_t sc) {
    if (blank(HallTitle)) return;
    if (!WindowLink::Find(HallTitle)) Process::End(0);
    WindowLink::Send(HallTitle, WM_SYSCOMMAND, sc, 0);
}

void leaveAndReset() {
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
    case kHallIdle:
        leaveAndReset();
        SendToHall(kHallIdle);
        return 0;
    case kHallLoginWait:
        ProxyDone = -1;
        LoginSent = -1;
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
        if (f.AnNiu.Has(2)) Image_Resource::LoadResPicture(ResAnNiu[4], f.AnNiu[2]);
        if (f.Time_Img) f.Time_Img->hide();
        if (f.Number) f.Number->hide();
        return 0;
    default:
        return 0;
    }
}

void exitBianma() {
    MainForm& f = MainForm::instance();
    Frame leave{};
    leave[3] = 16;
    leave[6] = custom[0].seat;
    for (int i = 1; i <= 3; ++i)
        custom[i].name.clear();
    SendPending = DataArrived = NeedLogin = BlinkOn = LinkUp = CountdownOn = HandEndOn = false;
    WatchdogTicks = 0;
    BubbleOn = 0;
    DBQS_flag = 0;
    DBQS_Num = 0;
    if (G_MatchType <= 1) f.TimerKeepAlive.setEnabled(false);
    if (f.Winsock1.State() == Winsock::sckConnected) f.Winsock1.SendData(leave.data(), kFrameSize);
    WaitSec(Reconnected ? 0.8f : 0.4f);
    g_bCanRecon = 0;
    ShuffleAllowed = 0;
    ShuffleShown = 0;
}

void ResetGame() {
    MainForm& f = MainForm::instance();
    InGame = 0;
    LinkUp = false;
    SendPending = DataArrived = NeedLogin = BlinkOn = false;
    WatchdogTicks = 0;
    DBQS_flag = 0;
    DBQS_Num = 0;
    CountdownOn = HandEndOn = false;
    BubbleOn = 0;
    f.TimerBong.setEnabled(false);
    f.TimerKeepAlive.setEnabled(false);
    HandResultPending = 0;
    f.Winsock1.Close();
    LoginSent = 0;
    while (f.Winsock1.State() == Winsock::sckConnected)
        QCoreApplication::processEvents();
    for (int i = 0; i <= 1; ++i)
        if (f.Sysmsg.Has(i)) f.Sysmsg[i]->clear();
    for (int i = 0; i < 4; ++i) {
        if (f.Tou.Has(i)) f.Tou[i]->clearPicture();
        for (auto* arr : {&f.Nid, &f.Cash, &f.Level, &f.lbl_score, &f.lbl_sort})
            if (arr->Has(i)) (*arr)[i]->setText(QString());
        if (f.img_vip.Has(i)) f.img_vip[i]->hide();
        if (f.OK.Has(i)) f.OK[i]->hide();
        custom[i].name.clear();
        custom[i].seat = 0;
        VipFrame[i] = 0;
        VipFrameMax[i] = 0;
    }
    if (VipAnimOn == -1) VipAnimOn = 0;
    for (int i = 0; i <= 2; ++i) {
        if (f.Speak.Has(i)) f.Speak[i]->hide();
        if (f.tsSpeak.Has(i)) f.tsSpeak[i]->hide();
    }
    InGame = 0;
    if (f.QV_Image) f.QV_Image->hide();
    for (int i = 0; i <= 1; ++i)
        if (f.imgKoupai.Has(i)) f.imgKoupai[i]->hide();
    TimeoutCount = 0;
    FirstReadyPending = -1;
    QFile::remove(ProgramFolder::File(QStringLiteral("info.qv")));
    HandStarted = 0;
    JuNum = 0;
    f.showMinimized();
    if (f.lbwealth) {
        f.lbwealth->setText(QStringLiteral("0"));
        f.lbwealth->hide();
    }
    if (f.Imgwealth) f.Imgwealth->hide();
    for (int32_t& r : SeatWealthRate)
        r = 0;
    if (Prop_GameDllState > 0) Mod_Prop::Prop_Exit(0);
    Mod_prize_chip::InitPrizeUI();
    Mod_Jadetask::InitJadeTask();
}

} // namespace Api
