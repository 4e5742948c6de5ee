/*
 * Removes a player who left from the table and from the state tied to the seat. Leave rebuilds the
 * name from the frame, quits the program if it is the user's own, and lets EmptySeat clear each
 * other seat that holds it. The name is kept locally, because EmptySeat wipes the seat's copy and
 * the video slot is looked up by name afterwards. After that come the plug-in reset, the ready
 * countdown and the animation.
 */
#include "dispatch/Departures.h"

#include "claims/CheckedCtl.h"
#include "dispatch/Arrival.h"
#include "dispatch/HandEnd.h"
#include "dispatch/MsgDecode.h"
#include "dispatch/UserDetail.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/SmallRoutines.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Process.h"
#include "platform/ResImage.h"
#include "platform/Timer.h"
#include "platform/WebBrowser.h"
#include "rewards/Mod_Prop.h"
#include "rewards/Mod_prize_chip.h"
#include "table/SeatRec.h"
#include "ui/table/InputState.h"
#include "ui/table/Toolbar.h"
#include "video/VCapShow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>

namespace {

void Hide(QWidget* w) {
    if (w) w->hide();
}

// Lowers PlayerCount on each call, so it must run once per departure and only for an occupied
// seat.
void EmptySeat(int k) {
    MainForm& f = MainForm::instance();
    HandStarted = 0;
    --PlayerCount;
    Hide(Ctl(f.OK, k));
    if (ResImage* t = Ctl(f.Tou, k)) t->clearPicture();
    for (QLabel* l :
         {Ctl(f.Nid, k), Ctl(f.Cash, k), Ctl(f.Level, k), Ctl(f.lbl_score, k), Ctl(f.lbl_sort, k)})
        if (l) l->setText(QString());
    const QTime t = Clock::Now().time();
    if (QListWidget* l = Ctl(f.Sysmsg, 0)) {
        l->clear();
        // Reads the username before the Detail record is cleared below; after that the notice
        // would have no name.
        l->addItem(Detail[k].username + QStringLiteral("退出了游戏 ") + QString::number(t.hour()) + ":" +
                   QString::number(t.minute()) + ":" + QString::number(t.second()));
    }
    if (QListWidget* l = Ctl(f.Sysmsg, 1)) l->clear();
    ShuffleNames[k].clear();
    custom[k].name.clear();
    DetailRec& d = Detail[k];
    d.username.clear();
    d.face.clear();
    d.area.clear();
    d.title.clear();
    d.sex = 0;
    d.score = d.memberLevel = d.gold = d.value104 = d.value128 = d.value136 = d.roomInfo = 0;
    d.logins = d.drops = d.wins = d.losses = 0;
    d.vip = 0;
    Hide(Ctl(f.img_vip, k));
    VipFrameMax[k] = 0;
    VipFrame[k] = 0;
    if (Prop_GameDllState > 0 && PropDllObj) PropDllObj->ClearUser(static_cast<int16_t>(k));
    if (WealthRate != 0) {
        // A zero rate takes the seat out of the minimum, since ShowMinWealthRate looks for the
        // smallest positive one.
        SeatWealthRate[k] = 0;
        ShowMinWealthRate();
    } else {
        Hide(f.Imgwealth);
        Hide(f.lbwealth);
    }
    Hide(Ctl(f.vshow1, k));
    Hide(Ctl(f.PicLocal, k));
    Hide(Ctl(f.ImgKuang, k));
    Hide(Ctl(f.ImgShow, k));
    RemoteSeen[k] = false;
    RemoteVideoOn[k] = false;
    if (frm_Remote[k]) frm_Remote[k]->hide();
    LastFrame[k].clear();
}

} // namespace

namespace Departures {

void Leave(MsgHead& /*info*/) {
    MainForm& f = MainForm::instance();
    Hide(f.LblShuffle);
    Hide(f.ImgShuffle);
    ShuffleAsk = 0;
    ShuffleShown = 0;
    KouPaiDone = 0;
    Hide(f.WebBrowser2);

    // With Msg[8] = 1 a first byte of 98 ('b') stands for 97 ('a'). The other bytes are used as
    // they come.
    const int first = Msg[8] == 1 ? Msg[16] - 1 : Msg[16];
    QString name(QChar(static_cast<char16_t>(first & 0xFF)));
    for (int i = 1; i <= 15 && Msg[static_cast<size_t>(16 + i)] != 0; ++i)
        name += QChar(static_cast<char16_t>(Msg[static_cast<size_t>(16 + i)]));
    // Comes before the seats are touched: when the user's own name is in the frame, the program
    // ends.
    if (name == custom[0].name) Process::End(0);

    for (int k = 1; k <= 3; ++k)
        if (!name.isEmpty() && custom[k].name == name) EmptySeat(k);

    if (Prop_GameDllState > 0 && PropDllObj && HandSeen != 0 && PropResetPending) {
        // Cleared first, so the plug-in is set up again once for each time the flag is raised.
        PropResetPending = 0;
        for (int16_t k = 1; k <= 3; ++k) {
            PropDllObj->rec_state(2, false, k);
            if (ResImage* t = Ctl(f.Tou, k)) t->show();
        }
        PropDllObj->Ainit(QStringLiteral("newqvp") + QStringLiteral(".xml"));
    }
    // From here until the seats are assigned again, players can be found by name but not by seat
    // bit.
    for (SeatRec& c : custom)
        c.seat = 0;
    if (P2PSocket1 && !name.isEmpty())
        for (int16_t slot = 1; slot <= 3; ++slot)
            if (P2PSocket1->UserID(slot) == name) {
                PeerFrameCount[slot] = 0; // the throttle counts by slot
                P2PSocket1->DropUser(slot);
            }

    // Restarts the end-of-hand countdown if the flag is still up. Spectators get the flag changes
    // but no countdown.
    if (ShuffleAdOn) {
        ShuffleAdOn = 0;
        g_start_buy_flg = 0;
        Toolbar::OfferReadyButton();
        InGame = 0;
        HandStarted = 0;
        if (!WatchMode) {
            HandEndOn = true;
            HandEndStamp = static_cast<float>(Clock::SecondsOfDay());
            TimeLeft = static_cast<int16_t>(Msg[11] == 1 ? 10 : 15);
            // BossKey overrides both lengths and leaves one second.
            if (BossKey) TimeLeft = 1;
            if (f.Number) f.Number->setText(QString::number(TimeLeft));
            if (f.Number) f.Number->show();
            if (f.Time_Img) {
                f.Time_Img->show();
                f.Time_Img->raise();
            }
            // Raised after the clock picture, so the digits lie on top of it.
            if (f.Number) f.Number->raise();
        }
    }
    // Set whatever happened above, so the next continue prompt of command 16 runs its one-time
    // part again.
    ShuffleAdOn = -1;
    if (!f.TimerKeepAlive.Enabled()) f.TimerKeepAlive.setEnabled(true);
    // A spectator's table is gone once a player leaves it.
    if (WatchMode == -1) {
        MsgBox::Show(QStringLiteral("有用户退出，旁观结束！"), QCoreApplication::applicationName());
        Process::End(0);
    }
    if (CountdownAnim) {
        for (int i = 0; i <= 2; ++i)
            Hide(Ctl(f.Picture_ani, i));
        if (f.Timer_ani) {
            f.Timer_ani->setEnabled(false);
            f.Timer_ani->setProperty("Tag", QStringLiteral("0"));
        }
        CountdownAnim = 0;
    }
}

} // namespace Departures
