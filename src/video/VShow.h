#pragma once
// The component's frame viewer (vshow): draws the last ".bmp" frame handed to ShowFrame, scaled to the
// viewer. A frame that is not a sane BMP (BmpFrame::Check) is not drawn; the viewer keeps its picture.
#include <QByteArray>
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class vshow : public QWidget {
    Q_OBJECT
  public:
    explicit vshow(QWidget* parent = nullptr);

    // Draws one frame; false when it was refused (not a sane BMP) or empty.
    bool ShowFrame(const QByteArray& frame);
    bool ShowFrame(const std::vector<uint8_t>& frame);
    // ViewSwitch1: the picture fills the viewer (else it keeps its shape, centred).
    // ViewSwitch0: smooth scaling (else the nearest pixel).
    bool ViewSwitch0 = false;
    bool ViewSwitch1 = false;

    // Frames drawn and the picture on show (tests).
    int FramesShown = 0;
    const QImage& Picture() const { return image_; }

    // The viewer's mouse-move event: button, shift, X and Y in twips.
    std::function<void(int16_t button, int16_t shift, float x, float y)> onMouseMove;

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    // A press on the picture is the viewer's: it starts no drag of the window around it.
    void mousePressEvent(QMouseEvent* e) override;

  private:
    QImage image_;
};
