// A click on the bare table puts the pop-ups away.
#include "chat/SideWindows.h"
#include "claims/Score.h"
#include "link/MainForm.h"
#include "link/frmExit.h"

void InputControls::Pic1_Click() {
    Talk::instance().hide();
    huifu::instance().hide();
    Score::instance().hide();
    Hero::instance().hide();
    VosSet::instance().hide();
    if (frmExit::Loaded()) frmExit::instance().hide();
    rule::instance().hide();
}
