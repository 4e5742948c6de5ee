#pragma once
// Controls of the table window owned by this folder; MainForm inherits them so they keep their names
// (MainForm::instance().Name). The folder's layout routine creates them on Pic1.
class ResImage;

struct RewardControls {
    ResImage* Img_chip_bt = nullptr; // confirms the bet setting
};
