#pragma once
// moveWord: a one-line news ticker. `Add` queues a message (ids 1, 2, 3, ...; 0 = refused: empty text or
// a full ring of 200 slots); messages scroll from right to left one at a time, 6 pixels per tick of
// `speed` ms (100 unless written before the first `Add`), and `EndShow` gives the id of each message once
// it has scrolled out. A message added with `Pri` > 0 while another shows is shown right after it.
// Everything but the text (and `BackPic`) is see-through. Colours are 0x00BBGGRR.
#include "controls/DrawnSurface.h"
#include "platform/Timer.h"

#include <QPixmap>
#include <QString>
#include <QWidget>
#include <array>
#include <cstdint>

class moveWord : public DrawnControl {
    Q_OBJECT
  public:
    static constexpr int kSlots = 200;
    static constexpr int kStep = 6;

    explicit moveWord(QWidget* parent = nullptr);

    void setFontSize(int16_t size); // 8 to 24, for the next frame
    void setSpeed(int16_t ms);      // taken when the timer starts, at the first queued message
    void setFontBold(bool on) { isRim_ = on; }
    bool isRim() const { return isRim_; }
    void setIsRim(bool on) { isRim_ = on; }
    QPixmap BackPic() const { return back_; }
    void setBackPic(const QPixmap& pic);

    double Add(const QString& text, uint32_t foreColor = 0xFFFF80, uint32_t shadeColor = 0xFFFF80,
               uint8_t Pri = 0);
    // Draws one frame of the text at the current frame counter (the timer's work).
    void PrintText(const QString& text, uint32_t fColor, uint32_t rColor);

    // Views for the host's tests.
    Timer& TickTimer() { return timer_; }
    int32_t FrameCounter() const { return frameCounter_; }
    int32_t FrameTotal() const { return frameTotal_; }
    QRect TextRect() const { return textRect_; }
    QString CurrentText() const { return current_.text; }
    int WaitingCount() const { return (tail_ - head_ + kSlots) % kSlots; }
    const QFont& SurfaceFont() const { return font_; }

  signals:
    void EndShow(double key);

  protected:
    void resizeEvent(QResizeEvent* e) override;

  private:
    struct Message {
        double id = 0;
        QString text;
        uint32_t fore = 0, shade = 0;
    };
    void tick();

    QFont font_;
    std::array<Message, kSlots> ring_;
    int16_t head_ = 0, tail_ = 0;
    double lastId_ = 0;
    Message current_;
    int32_t frameCounter_ = 0, frameTotal_ = 0;
    QRect textRect_;
    int16_t speed_ = 100;
    bool isRim_ = false;
    bool between_ = false;
    QPixmap back_;
    Timer timer_;
};
