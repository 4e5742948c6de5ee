#pragma once
// iPic: a picture stretched over the control with a short white bold text ending at its lower-right
// corner, like a count badge on an item icon. Pure red pixels (0x0000FF) are see-through. Write
// `BackPic` (the control takes the picture's natural size), then `text` (which redraws).
#include "controls/DrawnSurface.h"

#include <QPixmap>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <cstdint>

class iPic : public DrawnControl {
    Q_OBJECT
  public:
    explicit iPic(QWidget* parent = nullptr);

    QPixmap BackPic() const { return back_; }
    void setBackPic(const QPixmap& pic);
    QString text() const { return text_; }
    void setText(const QString& text); // redraws, also when unchanged
    int16_t FontSize() const;
    void setFontSize(int16_t size); // 8 to 12; redraws
    void Refresh();

    void ReadProperties(const QVariantMap& bag); // "inPic"

  signals:
    void MouseMove(int16_t Button, int16_t Shift, float X, float Y);

  protected:
    void resizeEvent(QResizeEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    QColor background() const;

    QPixmap back_;
    QString text_;
    QFont font_;
};
