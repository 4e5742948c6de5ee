#pragma once
// APNG: a frame-sheet animation. A picture resource (PNG, usually with alpha) is cut into a grid of
// `columns` x `rows` equal frames, numbered row by row from 0 at the top left; the frame shown is drawn
// at (left, top) of the control at its own size, not stretched. `Start` plays (40 ms a frame unless an
// interval is given), `Pause` stops, both optionally on a chosen frame; the number wraps at the end.
// Loading another sheet keeps the frame number and the timer; a sheet that cannot be had keeps the old one.
// A sheet is decoded when it is first drawn or its frame asked for: most sheets wait hidden for an event
// that may never come, and the largest are megabytes once decoded.
#include "platform/Timer.h"

#include <QImage>
#include <QWidget>
#include <cstdint>

class APNG : public QWidget {
    Q_OBJECT
  public:
    explicit APNG(QWidget* parent = nullptr);

    // Always 0; nothing happens with a count below 1 or a resource that cannot be decoded.
    int32_t LoadAnimation(int resId, int left, int top, int columns, int rows);
    // Stops the timer; a frame of 0 or more becomes the one shown.
    void Pause(int frame = -1);
    // A frame of 0 or more becomes the one shown; an interval above 0 is taken; then the timer runs.
    void Start(int frame = -1, int intervalMs = 40);

    // The frame number (wrapped to the grid at each paint).
    int CurrentFrame() const { return shownFrame_; }
    int FrameCount() const { return columns_ * rows_; }
    bool Running() const { return timer_.Enabled(); }
    // A hidden animation's timer sleeps (it stays running): a hidden frame sheet costs no wake-ups.
    void setVisible(bool visible) override;
    int Interval() const { return timer_.Interval(); }
    int ResourceId() const { return resId_; }
    QSize FrameSize() const { return {frameW_, frameH_}; }
    // The frame that a paint now shows, cut out of the sheet; null without a sheet.
    QImage FramePicture() const;
    Timer& FrameTimer() { return timer_; }

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    void wrapFrame();
    const QImage& sheet() const;
    mutable QImage sheet_; // premultiplied, drawn from as it is; null until first needed
    int resId_ = 0;
    int columns_ = 0, rows_ = 0, left_ = 0, top_ = 0, frameW_ = 0, frameH_ = 0;
    int shownFrame_ = 0;
    Timer timer_;
};
