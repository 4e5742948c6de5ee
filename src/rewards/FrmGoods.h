#pragma once
// The goods window: what the player owns of the configured goods, eight icons a page with their amounts
// (iPic) and the description as tooltip, and a pager. One instance, created on first use (the first
// goods command or bank click), then only hidden and shown; its "Tag" holds the page shown.
#include <QWidget>
#include <cstdint>

class QLabel;
class ResImage;
class iPic;

class FrmGoods : public QWidget {
  public:
    static FrmGoods& instance();
    static bool exists();
    static void destroyInstance();
    // The page kept in the tag, as a 16-bit whole number (loads the window).
    static int16_t TagPage();

    iPic* iPic1[8] = {};
    ResImage* ImgPage[2] = {};
    QLabel* LblShowPage = nullptr;
    ResImage* Imgclose = nullptr;

    void ImgPage_Click(int Index);
    void ImgPage_MouseMove(int Index);
    void Imgclose_MouseMove();
    void Form_MouseMove();
    void Imgclose_Click();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    FrmGoods();
    void Form_Load();
};
