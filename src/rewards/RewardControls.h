#pragma once
// Controls of the table window owned by this folder; MainForm inherits them so they keep their names
// (MainForm::instance().Name). The folder's layout routine creates them on Pic1.
#include <QVector>

class APNG;
class QLabel;
class QLineEdit;
class ResImage;

struct RewardControls {
    ResImage* Img_chip_bt = nullptr; // confirms the bet setting
    QLineEdit* Txt_chip = nullptr;   // the bet per hand, in cigarettes
    // Jade result display.
    APNG* APNG_Jadefinish = nullptr;
    APNG* APNG_JadeKuang = nullptr;
    QVector<APNG*> APNG_JadeNum; // one per digit; element 0 always exists once set up
    QLabel* Pic_Jadetask = nullptr;
    // Won-prize banner.
    APNG* APNG_prize = nullptr;
    QVector<APNG*> APNG_prizenum; // index 10 is the rightmost place
};
