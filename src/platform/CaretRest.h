#pragma once
// The text cursor stops blinking once the player has not typed or clicked for a while (as desktops do),
// and blinks again at the next key or click: a blinking cursor in the chat box repainted the window twice
// a second at an idle table, most of what the idle client cost.
#include <QObject>
#include <QTimer>

class CaretRest : public QObject {
  public:
    explicit CaretRest(int restMs = 10000, QObject* parent = nullptr);
    ~CaretRest() override;
    bool resting() const { return resting_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void rest();
    QTimer timer_;
    int flashMs_;
    bool resting_ = false;
};
