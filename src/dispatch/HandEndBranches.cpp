// Branches of command 16 that change the company at the table: seats that stay, a new seating, a gold
// shortage. Frame bytes read: 6 seat field (mask of the staying seats / the dealer / the seats with enough
// gold); 11 (Value 1) the "change room" seat mask of the gold notice; 268..271 the reconnect id, signed
// 32-bit little-endian.
#include "claims/CheckedCtl.h"
#include "claims/Score.h"
#include "dispatch/Arrival.h"
#include "dispatch/Departures.h"
#include "dispatch/HandEnd.h"
#include "dispatch/MsgDecode.h"
#include "dispatch/UserDetail.h"
#include "link/Api.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/SmallRoutines.h"
#include "link/frmReconnect.h"
#include "match/Mod_Match.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Process.h"
#include "platform/ResImage.h"
#include "platform/Timer.h"
#include "platform/WebBrowser.h"
#include "rewards/Mod_Jadetask.h"
#include "rewards/Mod_Prop.h"
#include "rewards/Mod_prize_chip.h"
#include "table/SeatRec.h"
#include "ui/table/InputState.h"
#include "video/VCapShow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>

namespace {

MainForm& F() {
    return MainForm::instance();
}
void Hide(QWidget* w) {
    if (w) w->hide();
}
// Numbers are not padded: five minutes and three seconds past nine reads 9:5:3.
QString ClockText() {
    const QTime t = Clock::Now().time();
    return QString::number(t.hour()) + ":" + QString::number(t.minute()) + ":" + QString::number(t.second());
}
// Callers run it last, because for a spectator (WatchMode -1) it ends the program.
void EndWatching() {
    if (WatchMode != -1) return;
    MsgBox::Show(QStringLiteral("有用户退出，旁观结束！"), QCoreApplication::applicationName());
    Process::End(0);
}
void CloseLink() {
    F().Winsock1.Close();
    Api::exitBianma();
}
// Switches off the same video panel parts as EmptySeat does for a departure, so a change to one
// probably belongs in the other too.
void RemotePanelOff(int k) {
    MainForm& f = F();
    Hide(Ctl(f.vshow1, k));
    Hide(Ctl(f.PicLocal, k));
    Hide(Ctl(f.ImgKuang, k));
    Hide(Ctl(f.ImgShow, k));
    RemoteSeen[k] = false;
    RemoteVideoOn[k] = false;
    VCapShow::ResetSlotCounts(custom[k].name);
    if (frm_Remote[k]) frm_Remote[k]->hide();
    LastFrame[k].clear();
}

} // namespace

namespace HandEnd {

// Ends the game when at least one seat no longer stays. A mask of 11 leaves 15 - 11 = 4, one seat
// gone; 15 means everybody stays and nothing is changed.
void SeatsStay(MsgHead& info) {
    const int stay = info.seat & 15;
    if (stay == 15) return;
    const int left = 15 - stay;
    const int rel =
        RelSeat(static_cast<uint8_t>(Pow2(static_cast<int16_t>(SeatIdx(static_cast<uint8_t>(left))))));
    HandEndOn = false;
    g_start_buy_flg = 0;
    InGame = 0;
    OtherLeft = -1;
    // Relative seat 0 is the user: the plug-in and the socket are closed before the program ends.
    if (rel == 0) {
        if (Prop_GameDllState > 0) Mod_Prop::Prop_Exit(0);
        F().Winsock1.Close();
        Process::End(0);
    }
    HandStarted = 0;
    QString names;
    // Collects the names before the panels are reset, since ResetSeatPanel empties the usernames
    // read here. Each departed seat also lowers PlayerCount by one.
    for (int b = 1; b <= 8; b *= 2) {
        if ((left & b) == 0) continue;
        names += Detail[RelSeat(static_cast<uint8_t>(b))].username + ",";
        --PlayerCount;
    }
    // All three panels are emptied even if one player left, because the game is over for the
    // table.
    for (int k = 1; k <= 3; ++k)
        ResetSeatPanel(k);
    MainForm& f = F();
    QListWidget* l0 = Ctl(f.Sysmsg, 0);
    QListWidget* l1 = Ctl(f.Sysmsg, 1);
    if (l0) l0->clear();
    if (l1) l1->clear();
    // Added after the reset loop, which clears this list.
    if (l0) l0->addItem(names + QStringLiteral("退出了游戏！ ") + ClockText());
    if (l1) l1->addItem(names + QStringLiteral("请退出重新开始游戏."));
    Hero& hero = Hero::instance();
    hero.move(f.x() + (f.width() - hero.width()) / 2, f.y() + (f.height() - hero.height()) / 2);
    hero.show();
    hero.raise();
    ShowNotice(QStringLiteral("玩家") + names + QStringLiteral("退出了游戏！游戏结束！"));
    CloseLink();
    EndWatching();
}

void NewSeating(MsgHead& info) {
    // A reconnect id that does not fit a signed 32-bit number is not applied.
    if (Msg[271] >= 128) return;
    // Written back into the header, so the caller also sees the masked value from here on.
    info.seat &= 15;
    MainForm& f = F();
    // Picks one character by index: 0 gives 北, 3 gives 东, and from 4 on the winds repeat.
    if (f.Zhuang) f.Zhuang->setText(QStringLiteral("北西南东北西南").mid(SeatIdx(info.seat), 1));
    for (SeatRec& c : custom)
        if (c.seat == info.seat) {
            c.dealer = -1;
            break;
        }
    // Brings the window back from any state other than normal, a maximized one included, but not
    // while BossKey is set.
    if (f.windowState() != Qt::WindowNoState && BossKey == 0) {
        f.setWindowState(Qt::WindowNoState);
        MinimizeHall();
        f.raise();
        f.activateWindow();
    }
    for (int k = 1; k <= 3; ++k)
        ShuffleNames[k] = custom[k].name;
    // Bytes 232, 3, 0, 0 give 232 + 768 = 1000. The test at the top keeps the highest byte below
    // 128, so the result is never negative.
    ReconnectId =
        static_cast<int32_t>(static_cast<uint32_t>(Msg[268]) | static_cast<uint32_t>(Msg[269]) << 8 |
                             static_cast<uint32_t>(Msg[270]) << 16 | static_cast<uint32_t>(Msg[271]) << 24);
    Hide(f.ImgShuffle);
    Hide(f.LblShuffle);
    Hide(f.WebBrowser2);
    // Arms the one-time part of the next continue prompt, and the countdown that Leave starts when
    // a player goes.
    ShuffleAdOn = -1;
    g_start_buy_flg = -1;
    // Signs in to the video side again under the user's own name, once per shuffle, as the count
    // is then set to 0. The login flags are lowered before Login is called.
    if (ShuffleCount > 0) {
        if (VideoOn) {
            RelayLogged = 0;
            RelayLoggedIn = 0;
            if (P2PSocket1) P2PSocket1->Login(custom[0].name);
        }
        ShuffleCount = 0;
    }
}

// Tells who is short of gold. If only others are, the message is shown and the link marked down;
// if the user is short too, the client leaves the table altogether. With enough = 9 the short mask
// is 6; for own seat bit 2, bit 4 goes to the others and bit 2 to the user.
void GoldShortage(MsgHead& info) {
    MainForm& f = F();
    const int enough = info.seat & 15;
    const int shortMask = 15 - enough;
    const int own = custom[0].seat & 15;
    InGame = 0;
    g_start_buy_flg = 0;
    Hide(f.LblShuffle);
    Hide(f.ImgShuffle);
    ShuffleAsk = 0;
    ShuffleShown = 0;
    Hide(f.WebBrowser2);
    QString others, ownText;
    for (int b = 1; b <= 8; b *= 2)
        if (shortMask & (15 - own) & b)
            others += Detail[RelSeat(static_cast<uint8_t>(b))].username + QStringLiteral("，");
    // Drops the separator left after the last name.
    if (!others.isEmpty()) others = QStringLiteral("玩家") + others.left(others.size() - 1);
    // The leading separator joins the name to the others. It also keeps the text from being empty,
    // and the test further down relies on that to know the user is short.
    if (own & shortMask) ownText = QStringLiteral("，") + custom[0].name;
    if (QListWidget* l = Ctl(f.Sysmsg, 0)) {
        l->clear();
        l->insertItem(0, others + ownText + QStringLiteral("金币不够，退出游戏！"));
    }
    HandEndOn = false;
    if (!(f.windowState() & Qt::WindowMinimized)) {
        JadeStep2On = -1;
        // Cut to 32 bits, so the stamp wraps after about 49.7 days of milliseconds.
        JadeStamp2 = static_cast<uint32_t>(Clock::TickMs());
    }
    LinkUp = false;
    if (!ownText.isEmpty()) {
        OtherLeft = -1;
        // Byte 11 is a seat mask: with own bit 2, a value of 6 picks the advice to change rooms, a
        // value of 4 the one to claim the allowance.
        ShowNotice(others + ((Msg[11] & own) != 0
                                 ? QStringLiteral("您的金币不够，请更换房间或充值后继续游戏！")
                                 : QStringLiteral("您的金币不够，请领取低保或充值后继续游戏！")));
        // While the plug-in's stage holds the sheet back it is not closed; PropHandEndA is set
        // instead.
        if (PropShowState != 1) {
            if (Prop_GameDllState > 0) Mod_Prop::Prop_Exit(0);
        } else {
            PropHandEndA = -1;
        }
        // Lowered before the socket is closed, so code that reacts to the close already finds
        // reconnecting switched off.
        NeedLogin = false;
        g_bCanRecon = 0;
        LinkUp = false;
        f.TimerBong.setEnabled(false);
        f.Winsock1.Close();
        HandEndOn = false;
        for (int k = 1; k <= 3; ++k) {
            HandStarted = 0;
            --PlayerCount;
            // The video side finds the seat's slot by its name, which the seat's reset empties.
            RemotePanelOff(k);
            ResetSeatPanel(k);
            ShuffleNames[k].clear();
            if (Prop_GameDllState > 0 && PropDllObj) PropDllObj->ClearUser(static_cast<int16_t>(k));
            if (WealthRate != 0) {
                // Takes the table's rate where EmptySeat writes 0, so a positive one still counts
                // in the minimum.
                SeatWealthRate[k] = WealthRate;
                ShowMinWealthRate();
            } else {
                Hide(f.Imgwealth);
                Hide(f.lbwealth);
            }
        }
        if (G_MatchType <= 1 && f.TimerKeepAlive.Enabled()) f.TimerKeepAlive.setEnabled(false);
        Api::exitBianma();
    }
    // Reached on both paths, also when only other players are short of gold.
    HandEndOn = false;
    InGame = 0;
    HandStarted = 0;
    EndWatching();
}

} // namespace HandEnd
