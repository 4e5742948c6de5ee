#pragma once
// Frame-sheet animation: a picture resource cut into equal frames, shown one at a time on a timer.
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QVector>
#include <cstdint>

class APNG : public QLabel {
  public:
    explicit APNG(QWidget* parent = nullptr);

    // Cuts resource resId into columns x rows frames, numbered row by row; nothing with a count below 1.
    int32_t LoadAnimation(int resId, int left, int top, int columns, int rows);
    // Stops the frame timer; a frame of 0 or more becomes the current frame.
    void Pause(int frame = -1);
    // A frame of 0 or more becomes current (-1 keeps it); an interval above 0 is taken; then the timer runs.
    void Start(int frame = -1, int intervalMs = 0);

    int CurrentFrame() const { return frame_; }
    int FrameCount() const { return static_cast<int>(frames_.size()); }
    bool Running() const { return running_; }
    // A hidden animation keeps its place and runs again when shown: its timer costs nothing meanwhile.
    void setVisible(bool visible) override;
    int Interval() const { return interval_; }
    int ResourceId() const { return resId_; }

  private:
    void paintFrame();
    QVector<QPixmap> frames_;
    QTimer timer_;
    bool running_ = false;
    int frame_ = 0;
    int interval_ = 100;
    int resId_ = 0;
};
