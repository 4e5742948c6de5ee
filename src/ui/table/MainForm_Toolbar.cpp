// The table window's toolbar: the buttons' actions (ready, chat, hide, the hand's sheet, the history, exit),
// their hover pictures and tooltips.
#include "chat/ChatSend.h"
#include "chat/SideWindows.h"
#include "claims/CheckedCtl.h"
#include "claims/HandRecord.h"
#include "claims/OperateSettle.h"
#include "claims/Score.h"
#include "link/Api.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/frmExit.h"
#include "platform/Process.h"
#include "platform/ResImage.h"
#include "platform/Timer.h"
#include "platform/WebBrowser.h"
#include "platform/WindowLink.h"
#include "table/Image_Resource.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"
#include "table/TableLayers.h"
#include "ui/table/InputState.h"
#include "ui/table/TableWindows.h"
#include "ui/table/Toolbar.h"

#include <QLabel>

size_t ToolbarPicture(int button, bool hover) {
    size_t normal = 0;
    if (button <= 1)
        normal = static_cast<size_t>(2 * button);
    else if (button == 2)
        normal = JuNum < 1 && StartBtnOn ? 4 : 6;
    else
        normal = static_cast<size_t>(2 * button + 2);
    return normal + (hover ? 1 : 0);
}

namespace {

const char* const kToolTips[9] = {"发送信息，快捷键为回车键",
                                  "点击打开聊天窗口",
                                  "点击开始新一局游戏",
                                  "游戏的基本设置",
                                  "最小化窗口，快捷键为F1",
                                  "可以查看当前牌局详细结果",
                                  "可以查看本次游戏的所有牌局详细结果",
                                  "点击这里了解游戏规则",
                                  "退出游戏"};

// The sheets give the table back to the player when he is ready.
void hideSheets() {
    Hero::instance().hide();
    Score::instance().hide();
    rule::instance().hide();
}

void readyButton(MainForm& mf) {
    hideSheets();
    if (OtherLeft) {
        HandStarted = 0;
        Api::ResetGame();
        NewGame::InitGameData2();
        NewGame::ClearDesk();
        if (!WindowLink::Find(HallTitle)) Process::End(0);
        mf.showMinimized();
        RestoreHall();
        return;
    }
    // A spectator is not seated: a ready would speak for the watched player.
    if (AnNiuOff[2] || WatchMode) return;
    Toolbar::MakeReady(mf);
}

} // namespace

namespace Toolbar {

void MakeReady(MainForm& mf) {
    // The result sheet goes when it is the hand's own: one the player opened stays until he closes it.
    Hero::instance().hide();
    rule::instance().hide();
    EndSettlementSheet();
    StartBtnOn = 0;
    // Spent before its picture changes, its ready mark shows and the clock goes: it shows no rim under the
    // pointer, and the layers' restack on those puts the button and the clock under the windows again.
    AnNiuOff[2] = -1;
    ShowReadyPicture();
    if (ResImage* ok = Ctl(mf.OK, 0)) {
        ok->show();
        ok->raise();
    }
    HandEndOn = false;
    if (mf.Time_Img) mf.Time_Img->hide();
    if (mf.Number) mf.Number->hide();
    ReadyClicked = -1;
    if (HandStarted == 0) {
        NewGame::ResetDeskTiles();
        NewGame::ClearDesk();
        NewGame::InitGameData();
        HandStarted = -1;
    }
    // A spectator's countdown never speaks for the watched player.
    if (WatchMode) return;
    MsgHead ready;
    ready.cmd = 16;
    ready.seat = custom[0].seat;
    ready.Value[3] = 1;
    Bianma(ready);
    if (ShuffleAllowed && ShuffleAsk) {
        // The others' seats wait for the new seating; the own bit stays for the heartbeats and the
        // frames that arrive before it.
        for (int k = 1; k <= 3; ++k)
            custom[k].seat = 0;
        for (QWidget* w : {static_cast<QWidget*>(mf.ImgShuffle), static_cast<QWidget*>(mf.LblShuffle)}) {
            if (!w) continue;
            w->show();
            w->raise();
        }
        if (!mf.TimerShuffle) mf.TimerShuffle = new Timer(300, &mf);
        mf.TimerShuffle->setInterval(300);
        mf.TimerShuffle->setEnabled(true);
        if (mf.WebBrowser2) {
            mf.WebBrowser2->Navigate(ShuffleAdUrl);
            mf.WebBrowser2->raise();
            mf.WebBrowser2->show();
        }
        ShuffleStep = 0;
        if (mf.LblShuffle) mf.LblShuffle->setText(ShuffleCaption[0]);
        ShuffleAllowed = 0;
        ShuffleShown = -1;
    }
}

void OfferReadyButton() {
    AnNiuOff[2] = 0;
    TableWindows::OfferToolbar();
    // Offered with no change the button sees itself (the start button is never locked before it).
    if (MainForm::exists()) TableLayers::OfferChanged(Ctl(MainForm::instance().AnNiu, 2));
    ShowReadyPicture();
}

void LockReadyWhileWatching() {
    if (!WatchMode || !MainForm::exists()) return;
    ResImage* b = Ctl(MainForm::instance().AnNiu, 2);
    if (!b) return;
    b->setEnabled(false);
    AnNiuHover[2] = 0;
    ShowReadyPicture();
}

void ShowReadyPicture() {
    if (!MainForm::exists()) return;
    // A locked button takes no pointer and a spent one no press, so neither shows a hover rim.
    if (ResImage* b = Ctl(MainForm::instance().AnNiu, 2))
        Image_Resource::LoadResPicture(
            ResAnNiu[ToolbarPicture(2, AnNiuHover[2] && b->isEnabled() && AnNiuOff[2] == 0)], b);
}

} // namespace Toolbar

void InputControls::AnNiu_MouseMove(int16_t Index) {
    MainForm& f = MainForm::instance();
    if (Index < 0 || Index > 8) return;
    for (int i = 0; i <= 8; ++i) {
        if (i == Index || !AnNiuHover[i]) continue;
        AnNiuHover[i] = 0;
        if (ResImage* b = Ctl(f.AnNiu, i))
            Image_Resource::LoadResPicture(ResAnNiu[ToolbarPicture(i, false)], b);
    }
    ResImage* b = Ctl(f.AnNiu, Index);
    if (!b) return;
    if (!AnNiuHover[Index]) {
        AnNiuHover[Index] = -1;
        Image_Resource::LoadResPicture(ResAnNiu[ToolbarPicture(Index, true)], b);
    }
    b->setToolTip(QString::fromUtf8(kToolTips[Index]));
}

void MainForm::AnNiu_Click(int16_t& Index) {
    // Settings, rules and the VIP window close first, so the settings and rules buttons always open theirs.
    if (rule::exists()) rule::instance().hide();
    if (VosSet::exists()) VosSet::instance().hide();
    TableWindows::HideAll({"FrmVip"});
    switch (Index) {
    case 0:
        ChatSend::ToolbarSend();
        break;
    case 1:
        ChatSend::ToolbarChatLog();
        break;
    case 2:
        readyButton(*this);
        break;
    case 3:
        ChatSend::ToolbarSettings();
        break;
    case 7:
        ChatSend::ToolbarRules();
        break;
    case 5: {
        Score& s = Score::instance();
        CentreOverTable(&s);
        if (s.isHidden())
            OpenSheetForPlayer(DealAnimOn ? static_cast<int16_t>(JuNum - 1) : JuNum);
        else
            s.hide();
        break;
    }
    case 6: {
        Hero& h = Hero::instance();
        if (h.isHidden()) {
            CentreOverTable(&h);
            h.show();
            h.raise();
        } else {
            h.hide();
        }
        break;
    }
    case 4: {
        // Hides the table and the side windows (the boss key does the rest).
        showMinimized();
        Hero::instance().hide();
        Score::instance().hide();
        rule::instance().hide();
        Talk::instance().hide();
        VosSet::instance().hide();
        if (frmExit::Loaded()) frmExit::instance().hide();
        huifu::instance().hide();
        TableWindows::HideAll({"frmBiaoqing"});
        int16_t key = 112, shift = 0;
        Form_KeyDown(key, shift);
        break;
    }
    case 8:
        TableWindows::ToggleExit(true);
        break;
    default:
        break;
    }
    // The plug-in hears of the settings, result, history and rules windows after their button acted.
    if (Index == 3 || Index == 5 || Index == 6 || Index == 7) TableWindows::NotifyBank();
}
