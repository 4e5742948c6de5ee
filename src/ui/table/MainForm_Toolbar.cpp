// Toolbar buttons of the table window (least form: the hide and exit actions the window frame uses).
#include "chat/Hero.h"
#include "chat/SideWindows.h"
#include "claims/Score.h"
#include "link/MainForm.h"
#include "link/frmExit.h"

void MainForm::AnNiu_Click(int16_t& Index) {
    switch (Index) {
    case 4: {
        showMinimized();
        Hero::instance().hide();
        Score::instance().hide();
        rule::instance().hide();
        Talk::instance().hide();
        VosSet::instance().hide();
        if (frmExit::Loaded()) frmExit::instance().hide();
        huifu::instance().hide();
        int16_t key = 112, shift = 0;
        Form_KeyDown(key, shift);
        break;
    }
    case 8:
        frmExit::ShowExitAsk();
        break;
    default:
        break;
    }
}
