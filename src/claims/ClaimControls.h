#pragma once
// Controls of the table window owned by this folder; MainForm inherits them so they keep their names
// (MainForm::instance().Name). The folder's layout routine creates them on Pic1.
#include "platform/ControlArray.h"
#include "platform/ResImage.h"

struct ClaimControls {
    // Chow choice pictures: 2k and 2k + 1 show the two hand tiles of chow k.
    ControlArray<ResImage> Chi{0, 5};
    // Kong choice pictures: picture k shows kong option k.
    ControlArray<ResImage> Gang{0, 4};

    // Creates the choice pictures on the table picture, hidden (once; later calls do nothing).
    void CreateClaimControls(QWidget* pic1);
};
