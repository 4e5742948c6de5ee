#pragma once
// Controls of the table window owned by this folder; MainForm inherits them so they keep their names
// (MainForm::instance().Name). VCapShow::Create makes them; the panels themselves (vshow1, vcap1,
// PicLocal, ImCmd, ImgShow, ImgKuang) are the table layout's (TableControls).
#include "platform/Timer.h"

#include <QLineEdit>

struct VideoControls {
    // One-shot redraws of remote seats 1..3 (30 ms) and of the pop-out window named by ZoomSeat (100 ms).
    Timer Timer_Vshow1{30};
    Timer Timer_Vshow2{30};
    Timer Timer_Vshow3{30};
    Timer Timer_Zoom{100};
    // The tooltip box of the own seat's toolbar buttons.
    QLineEdit* Tiplbl = nullptr;

    Timer* Timer_Vshow(int k) {
        return k == 1 ? &Timer_Vshow1 : k == 2 ? &Timer_Vshow2 : k == 3 ? &Timer_Vshow3 : nullptr;
    }
};
