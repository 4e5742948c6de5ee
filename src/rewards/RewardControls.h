#pragma once
// Controls of the table window owned by this folder, and the handlers of the prize panel, the cigarette
// shop and the bet box; MainForm inherits them so they keep their names (MainForm::instance().Name).
// Mod_prize_chip::InitPrizeUI creates the prize controls on Pic1 (Pic_prize and Lb_mysmoke are declared
// with the match controls).
#include "platform/ControlArray.h"

#include <QVector>
#include <cstdint>

class APNG;
class QLabel;
class QLineEdit;
class ResImage;

struct RewardControls {
    // Prize panel: the pool counter's twelve places (11 the rightmost), the bet box and its buttons,
    // the shop and rules buttons.
    ControlArray<QLabel> Lb_prize{0, 11};
    QLineEdit* Txt_chip = nullptr; // the bet per hand, in cigarettes
    ResImage* Img_add_bt = nullptr;
    ResImage* Img_reduce_bt = nullptr;
    ResImage* Img_chip_bt = nullptr; // confirms the bet
    ResImage* Img_buy_bt = nullptr;  // opens the shop
    ResImage* Img_yan = nullptr;     // opens the rules panel
    // Cigarette shop.
    ResImage* Pic_buy = nullptr;
    QLineEdit* Txt_buy_num = nullptr;
    QLabel* Lb_buy_all = nullptr;
    QLabel* Lb_buy_my = nullptr;
    ResImage* Img_buy_add_bt = nullptr;
    ResImage* Img_buy_reduce_bt = nullptr;
    ResImage* Img_buy_buy_bt = nullptr;
    ResImage* Img_buy_close_bt = nullptr;
    ControlArray<ResImage> img_chzhi{1, 2}; // 1 payment record page, 2 Alipay page
    // Rules panel and winner list.
    ResImage* Pic_chipinfo = nullptr;
    QLabel* lb_chipinfo = nullptr;
    ResImage* Pic_prizesort = nullptr;
    QLabel* PrizeSortCanvas = nullptr; // the drawn rows over the list's background
    ResImage* bt_prizesort = nullptr;
    // Jade result display.
    APNG* APNG_Jadefinish = nullptr;
    APNG* APNG_JadeKuang = nullptr;
    QVector<APNG*> APNG_JadeNum; // one per digit; element 0 always exists once set up
    QLabel* Pic_Jadetask = nullptr;
    // Won-prize banner.
    APNG* APNG_prize = nullptr;
    QVector<APNG*> APNG_prizenum; // index 10 is the rightmost place

    // Shop.
    void Img_buy_bt_Click();
    void Img_buy_close_bt_Click();
    void Pic_buy_KeyDown(int16_t KeyCode);
    void Img_buy_add_bt_Click();
    void Img_buy_reduce_bt_Click();
    void Txt_buy_num_Change();
    void Img_buy_buy_bt_Click();
    void img_chzhi_Click(int16_t Index);
    void Img_buy_bt_MouseMove();
    void Img_buy_add_bt_MouseMove();
    void Img_buy_reduce_bt_MouseMove();
    void Img_buy_buy_bt_MouseMove();
    void img_chzhi_MouseMove(int16_t Index);
    void Pic_buy_MouseMove();
    // Bet box.
    void Img_add_bt_Click();
    void Img_reduce_bt_Click();
    void Txt_chip_Change();
    void Img_chip_bt_Click();
    void Img_add_bt_MouseMove();
    void Img_reduce_bt_MouseMove();
    void Img_chip_bt_MouseMove();
    // Connects the prize controls' events to the handlers above, once.
    void ConnectPrizeInput();
};
