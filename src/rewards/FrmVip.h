#pragma once
// The VIP window: the badge of a seated player's VIP level as a large picture and the button that opens
// the signed member page. One instance, created on first use, then only hidden and shown.
#include <QWidget>
#include <cstdint>

class ResImage;

class FrmVip : public QWidget {
  public:
    static FrmVip& instance();
    static bool exists();
    static void destroyInstance();

    ResImage* Picture = nullptr; // the level picture, the window's background
    ResImage* ImgOpenvip = nullptr;
    ResImage* Imgclose = nullptr;

    // Shows the level picture for 0 to 6; any other level keeps the picture shown.
    void initFrm(int16_t vipLevel);
    void Form_MouseMove();
    void ImgOpenvip_MouseMove();
    void Imgclose_MouseMove();
    void ImgOpenvip_Click();
    void Imgclose_Click();

  private:
    FrmVip();
    void Form_Load();
};
