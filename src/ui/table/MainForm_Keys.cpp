// Keys and clicks on the bare table: the boss key F1, Esc for the exit dialog, the Alt+C chord for the
// chat log, and a click that closes the pop-up windows.
#include "chat/Information.h"
#include "chat/SideWindows.h"
#include "claims/Score.h"
#include "link/Api.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/frmExit.h"
#include "rewards/Mod_Prop.h"
#include "table/SeatRec.h"
#include "ui/table/InputState.h"
#include "ui/table/TableWindows.h"

#include <QApplication>
#include <QLineEdit>

namespace {

constexpr int16_t kF1 = 112, kEsc = 27, kAlt = 18, kC = 67;

// The boss key of both pictures: hidden windows, answers at the first step of every countdown.
void bossKey(MainForm& f, bool pluginFirst) {
    f.BossKeyHide();
    TableWindows::HideAll({"Information", "Talk", "VosSet", "frmExit", "Hero", "Score", "rule"});
    if (pluginFirst && Prop_GameDllState > 0 && PropDllObj) PropDllObj->SetKeyDown(kF1);
    TurnTime = 0;
    if (!pluginFirst && Prop_GameDllState > 0 && PropDllObj) PropDllObj->SetKeyDown(kF1);
    f.showMinimized();
    MinimizeHall();
}

// The chord flags; true when Alt and C are both down, in either order (the flags are then cleared).
bool chord(int16_t key) {
    if (key == kAlt)
        AltCKeys[0] = 1;
    else if (key == kC)
        AltCKeys[1] = 1;
    else
        AltCKeys[0] = AltCKeys[1] = 0;
    if (AltCKeys[0] != 1 || AltCKeys[1] != 1) return false;
    AltCKeys[0] = AltCKeys[1] = 0;
    return true;
}

} // namespace

void MainForm::Pic1_KeyDown(int16_t& KeyCode, int16_t&) {
    if (KeyCode == kF1) bossKey(*this, true);
    if (KeyCode == kEsc) {
        for (QWidget* panel : {Pic_matchDetail, Pic_sortDetail})
            if (panel && panel->isVisible()) panel->hide();
        TableWindows::HideAll({"Pic_buy", "Pic_chipinfo", "Pic_prizesort"});
        TableWindows::ToggleExit(false);
        return;
    }
    if (chord(KeyCode)) TableWindows::ShowChatLog();
}

void InputControls::Pic2_KeyDown(int16_t KeyCode, int16_t) {
    MainForm& f = MainForm::instance();
    if (KeyCode == kF1) bossKey(f, false);
    if (KeyCode == kEsc) {
        if (frmExit::Visible()) {
            frmExit::instance().hide();
            return;
        }
        frmExit& w = frmExit::instance();
        w.move(f.x() + (f.width() - w.width()) / 2, f.y() + (f.height() - w.height()) / 2);
        if (w.Label2) w.Label2->setVisible(InGame && !WatchMode);
        w.show();
        return;
    }
    if (chord(KeyCode)) {
        TableWindows::ShowChatLog();
        if (f.Chat && f.Chat->isEnabled()) f.Chat->setFocus();
    }
}

void InputControls::Pic1_Click() {
    TableWindows::HideAll({"Talk", "huifu", "Score", "Hero", "VosSet", "frmExit", "rule", "frmBiaoqing",
                           "FrmVip", "Pic_prizesort", "Pic_chipinfo"});
}

void InputControls::Pic2_Click() {
    TableWindows::HideAll({"Talk", "huifu", "Score", "Hero", "VosSet", "frmExit", "rule"});
}
