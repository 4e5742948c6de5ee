#pragma once
// The jade exchange window: a fixed catalogue of twenty prizes, eight a page, and the buttons that open
// the game centre's exchange page and the member page. It exchanges nothing itself and sends nothing to
// the game server. One instance, created on first use, topmost, then only hidden and shown.
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <cstdint>

class QLabel;
class ResImage;

struct ExchangeItem {
    QStringList text; // 0 the prize name, 1 the jade price, 2 (some entries) an extra line
    int16_t pic = 0;
};

class exchangeFrm : public QWidget {
  public:
    static exchangeFrm& instance();
    static bool exists();
    static void destroyInstance();

    QVector<ExchangeItem> itemList;
    int32_t itemCount = 0;
    int16_t pageCount = 0;
    int16_t curPage = 0;
    int16_t dragging = 0;
    float dragX = 0, dragY = 0; // twips

    ResImage* exchangelist[9] = {}; // 1 to 8
    QLabel* title1[9] = {};
    QLabel* title2[9] = {};
    ResImage* pageDown = nullptr;
    ResImage* pageUp = nullptr;
    QLabel* page = nullptr;
    ResImage* exchange = nullptr;
    QLabel* help = nullptr;
    ResImage* ImgOpenvip = nullptr;
    ResImage* Label_close = nullptr;

    void pageDown_Click();
    void pageUp_Click();
    void exchange_MouseDown();
    void exchange_MouseUp();
    void ImgOpenvip_Click();
    void ImgOpenvip_MouseMove();
    void Label_close_Click();
    // Frame's top-left corner of cell k (1 to 8), in pixels.
    static QPoint CellOrigin(int k);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    exchangeFrm();
    void InitFrm();
    void InitItems();
    void ShowPage(int16_t p);
};
