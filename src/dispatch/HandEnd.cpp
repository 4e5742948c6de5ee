/*
 * Handles the server's commands between two hands. Command 16 is split by byte 15: the continue
 * prompt is dealt with here, the other branches elsewhere in the HandEnd namespace. Command 23
 * marks players ready and clears the desk when the three others are, and command 22 takes the
 * client out of play. ShuffleAdOn links these steps: the prompt sets it to 0, and a new seating or
 * a departure sets it back to -1.
 */
#include "dispatch/HandEnd.h"
#include "platform/Gbk.h"

#include "claims/CheckedCtl.h"
#include "dispatch/MsgDecode.h"
#include "dispatch/UserDetail.h"
#include "link/Api.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/SmallRoutines.h"
#include "link/frmOtherExit.h"
#include "platform/ResImage.h"
#include "platform/Timer.h"
#include "platform/WebBrowser.h"
#include "rewards/Mod_prize_chip.h"
#include "table/Image_Resource.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"
#include "ui/table/InputState.h"
#include "ui/table/Toolbar.h"

#include <QLabel>
#include <QListWidget>
#include <QStringDecoder>
#include <cmath>

QString ShuffleNames[4];
int16_t ShuffleCount = 0;

namespace {

void showFront(QWidget* w) {
    if (!w) return;
    w->show();
    w->raise();
}

// Continue prompt (Value(3) = 0), frame bytes read:
//   11 shuffle allowed (1)   13 shuffle signal (1)   16..19 wealth rate, signed 32-bit little-endian
void continuePrompt() {
    MainForm& mf = MainForm::instance();
    const bool shuffleSignal = Msg[13] == 1;
    // A rate that does not fit a signed 32-bit number drops the frame before anything is changed.
    if (!shuffleSignal && WealthRate != 0 && Msg[19] >= 128) return;

    // Runs once until the flag is raised again, so a repeated prompt does not restart the shuffle
    // display.
    if (ShuffleAdOn != 0) {
        ShuffleAdOn = 0;
        InGame = 0;
        g_start_buy_flg = 0;
        if (WatchMode == 0) {
            // Only ever switched on here; a frame without the mark leaves the earlier value.
            if (Msg[11] == 1) ShuffleAllowed = -1;
            NewGame::PlaceOwnClock();
            mf.PlaceShuffleDisplay();
            ShuffleAsk = -1;
            if (shuffleSignal) {
                showFront(mf.ImgShuffle);
                showFront(mf.LblShuffle);
                // Made at the first shuffle and reused later; the interval is set again each time.
                if (!mf.TimerShuffle) mf.TimerShuffle = new Timer(300, &mf);
                mf.TimerShuffle->setInterval(300);
                mf.TimerShuffle->setEnabled(true);
                if (mf.LblShuffle) mf.LblShuffle->setText(ShuffleCaption[0]);
                ShuffleShown = -1;
                // Goes with caption 0 set above, so text and step start together.
                ShuffleStep = 0;
                if (mf.WebBrowser2) {
                    mf.WebBrowser2->Navigate(ShuffleAdUrl);
                    showFront(mf.WebBrowser2);
                }
            }
        }
    }
    if (!shuffleSignal) {
        // A rate of 0 means no wealth display, and the frame's rate is then ignored. A frame that
        // brings 0 therefore makes the next such prompt hide the badge.
        if (WealthRate != 0) {
            // Bytes 44, 1, 0, 0 give 44 + 256 = 300.
            WealthRate = static_cast<int32_t>(
                static_cast<uint32_t>(Msg[16]) | static_cast<uint32_t>(Msg[17]) << 8 |
                static_cast<uint32_t>(Msg[18]) << 16 | static_cast<uint32_t>(Msg[19]) << 24);
            if (mf.lbwealth) mf.lbwealth->setText(QString::number(WealthRate));
            if (mf.Imgwealth) mf.Imgwealth->show();
            if (mf.lbwealth) mf.lbwealth->show();
        } else {
            if (mf.Imgwealth) mf.Imgwealth->hide();
            if (mf.lbwealth) mf.lbwealth->hide();
        }
    }
}

// isHidden() looks at the widget's own state, so the answer does not change when the main window
// is hidden; isVisible() would then say false.
bool shown(const QWidget* w) {
    return w && !w->isHidden();
}

} // namespace

// Frame bytes read: 6 seat field (branches 1, 2, other), 11, 13, 15 branch selector, 16..19, 268..271.
void Cmd_Continue(MsgHead& info) {
    switch (Msg[15]) {
    case 0:
        continuePrompt();
        break;
    case 1:
        HandEnd::SeatsStay(info);
        break;
    case 2:
        HandEnd::NewSeating(info);
        break;
    default:
        HandEnd::GoldShortage(info);
        break;
    }
}

// Frame bytes read: 15 (1 = ready), 16..31 the player's name, one character per byte.
void Cmd_Ready(MsgHead& /*info*/) {
    QString name;
    for (int p = 16; p < 32 && Msg[p] != 0; ++p)
        name += QChar(Msg[p]);
    MainForm& mf = MainForm::instance();
    if (Msg[15] == 1) {
        for (int i = 0; i < 4; ++i) {
            QLabel* nid = Ctl(mf.Nid, i);
            // An empty name label marks a vacant seat, which is skipped. The OK picture is also
            // the record of who is ready, as the test below reads it.
            if (nid && !nid->text().isEmpty() && custom[i].name == name) showFront(Ctl(mf.OK, i));
        }
    }
    // Tested on every command 23, whoever it names. The user's own seat 0 is not required.
    if (shown(Ctl(mf.OK, 1)) && shown(Ctl(mf.OK, 2)) && shown(Ctl(mf.OK, 3)) && HandSeen > 0 &&
        !HandEnd::SheetHeldBack()) {
        Toolbar::ShowReadyPicture();
        NewGame::ResetDeskTiles();
        NewGame::ClearDesk();
        NewGame::InitGameData2();
        HandStarted = -1;
    }
}

// Frame bytes read: 16..215 the notice, code page 936, ending at the first zero byte.
void Cmd_Kickout(MsgHead& /*info*/) {
    // These flags go down before the two-second wait and again at the end, so a value they took in
    // between does not last.
    LinkUp = false;
    HandEndOn = false;
    InGame = 0;
    SleepSec(2.0f);

    QByteArray bytes;
    int p = 16;
    while (p < 216 && Msg[p] != 0) {
        bytes.append(static_cast<char>(Msg[p]));
        // A byte of 128 or more takes the next one along without the zero test, so that a
        // character is not cut in half.
        if (Msg[p] >= 128) bytes.append(static_cast<char>(Msg[++p]));
        ++p;
    }
    QString text = Gbk::Decode(bytes);
    // A zero taken as the second byte of a pair could reach the text; it is removed before the
    // notice is shown.
    text.remove(QChar(0));

    MainForm& mf = MainForm::instance();
    for (int i = 0; i < 4; ++i)
        if (ResImage* t = Ctl(mf.Tou, i)) t->clearPicture();
    HandEnd::ShowNotice(text);
    OtherLeft = -1;
    Api::exitBianma();
    HandEndOn = false;
    LinkUp = false;
    WatchdogTicks = 0;
    InGame = 0;
    g_start_buy_flg = 0;
    OtherLeft = -1;
    HandStarted = 0;
}

namespace HandEnd {

bool SheetHeldBack() {
    return PropShowState == 1;
}

// Ignores seat 0, so the user's own panel is never emptied. It clears message list 0 as well, so a
// line for that list has to be added afterwards. PlayerCount, the seat bit and the video panel are
// left to the caller.
void ResetSeatPanel(int k) {
    if (k < 1 || k > 3) return;
    MainForm& mf = MainForm::instance();
    if (ResImage* ok = Ctl(mf.OK, k)) ok->hide();
    if (ResImage* t = Ctl(mf.Tou, k)) t->clearPicture();
    for (QLabel* l :
         {Ctl(mf.Nid, k), Ctl(mf.Cash, k), Ctl(mf.Level, k), Ctl(mf.lbl_score, k), Ctl(mf.lbl_sort, k)})
        if (l) l->setText(QString());
    if (QListWidget* l = Ctl(mf.Sysmsg, 0)) l->clear();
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
    if (ResImage* v = Ctl(mf.img_vip, k)) v->hide();
    VipFrameMax[k] = 0;
    VipFrame[k] = 0;
}

void ShowNotice(const QString& text) {
    frmOtherExit& w = frmOtherExit::instance();
    if (w.Label1) w.Label1->setText(text);
    // Changing a window flag hides the window in Qt, so show() has to come after it.
    w.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    MainForm& mf = MainForm::instance();
    // Centres on the main window: with x 100, width 1000 and a notice 400 wide, the left edge is
    // 100 + 300 = 400.
    w.move(mf.x() + (mf.width() - w.width()) / 2, mf.y() + (mf.height() - w.height()) / 2);
    w.show();
}

} // namespace HandEnd
