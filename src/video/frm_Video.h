#pragma once
// A pop-out video window (frm_Local for seat 0, frm_Remote1..3 for seats 1..3): a viewer and three
// buttons (close, enlarge, shrink) on a background picture, in three size steps. Lengths are kept in
// twips exactly as set (scale factors applied), so the size step is recognised from the width set, not
// from a width rounded to whole pixels.
#include "platform/ControlArray.h"
#include "platform/ResImage.h"

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <cstdint>

class vshow;

class frm_Video : public QWidget {
    Q_OBJECT
  public:
    enum Step { Small = 0, Normal = 1, Large = 2, None = -1 };

    // Creates (loads) the window of a seat 0..3, not yet shown; the opener places it.
    explicit frm_Video(int seat);
    ~frm_Video() override;

    const int Seat;
    int16_t PicIdOffset = 0;
    vshow* vshow1 = nullptr;
    ControlArray<ResImage> ImgCmd{0, 2};

    // Geometry in twips, as set.
    float WidthTw = 0, HeightTw = 0;
    float ViewTw[4] = {}; // left, top, width, height
    float BtnTw[3][4] = {};

    // The size step the width shows, None when it matches none.
    Step CurrentStep() const;
    // Picture id of the background on show (0 none; tests).
    int BackgroundId = 0;

    void ImgCmd_Click(int16_t Index);
    void Form_MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    // Places the window beside the table window for its current size and step.
    void PlaceBeside();

  protected:
    void paintEvent(QPaintEvent*) override;
    void closeEvent(QCloseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    void SetBackground(int id);
    void StepTo(Step to);
    void Apply();
    QImage background_;
    bool dragging_ = false;
    QPoint dragGrab_;
};
