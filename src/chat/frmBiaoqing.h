#pragma once
// The dynamic-emoticon picker: 18 emoticons on three pages of eight cells. A click on a cell sends the
// emoticon (gold above 1000, one every 7 s), shows it at the own seat and hides the picker.
#include <QWidget>
#include <cstdint>

class QLabel;
class ResImage;
class ucAniGIF;

class frmBiaoqing : public QWidget {
  public:
    static frmBiaoqing& instance();
    static bool exists();
    static void destroyInstance();

    QWidget* Pic_dynamicBQ = nullptr;
    // The cells play their emoticons; each remembers its resource id in its "ResId" property.
    ucAniGIF* ucAni_DBQ[8] = {};
    QLabel* Label_tishi = nullptr;
    ResImage* Img_dd = nullptr;
    ResImage* Img_ds = nullptr;
    ResImage* Cmd_Dpp = nullptr;
    QLabel* Lbl_Dcp = nullptr;
    ResImage* Cmd_Dnp = nullptr;

    void Cmd_Dnp_Click();
    void Cmd_Dpp_Click();
    void ucAni_DBQ_Click(int Index);
    void Cmd_Dpp_MouseMove();
    void Cmd_Dnp_MouseMove();
    void Pic_dynamicBQ_MouseMove();

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    frmBiaoqing();
    void Form_Load();
    // Clears every cell, then loads `count` cells from resource first + i.
    void loadCells(int first, int count);
    void setPage(int page);
};
