#pragma once
// inode_pic: a button drawn from pictures.
//
// Up to four pictures: normal (`MouseOriPic`, state 0), hover (`MouseInPic`, state 1), selected
// (`iSelectPic`, state 2) and disabled (`iNotPic`), stretched over the control, with an optional one-line
// caption over them (`iCaption` in `iFontName`/`iFontSize`/`iColor`, centred when `istyle` is 1). White
// pixels of the picture are see-through. Set it up with `init`, the pictures and the caption, then call
// `Refresh`. A press raises `MouseDown`, shows the selected picture and raises `Click` (on the press, not
// the release). The control does not notice the mouse leaving: the host ends the hover state by calling
// `MouseOut` from its own mouse-move handler. Only a write of `iState` leaves the selected state.
// Colours are 0x00BBGGRR.
#include "controls/DrawnSurface.h"

#include <QPixmap>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <cstdint>

class inode_pic : public DrawnControl {
    Q_OBJECT
  public:
    explicit inode_pic(QWidget* parent = nullptr);

    uint8_t iState() const { return state_; }
    void setIState(uint8_t state); // no range check; redraws
    QString iCaption() const { return caption_; }
    void setICaption(const QString& caption); // redraws
    QString iFont() const { return fontName_; }
    void setIFontName(const QString& face); // no redraw
    int16_t iFontSize() const { return fontSize_; }
    void setIFontSize(int16_t size); // no redraw
    uint32_t iColor() const { return colour_; }
    void setIColor(uint32_t colour); // no redraw
    QString istyle() const { return QString::number(style_); }
    // The text must be a number from 0 to 255; false (nothing stored) otherwise. No redraw.
    bool setIstyle(const QString& text);

    QPixmap MouseOriPic() const { return normal_; }
    // By value: stored and drawn over the surface at the control's size (the next Refresh completes it).
    void setMouseOriPic(const QPixmap& pic);
    // By reference: the same, but the control first takes the picture's natural size.
    void setMouseOriPicRef(const QPixmap& pic);
    QPixmap MouseInPic() const { return hover_; }
    void setMouseInPic(const QPixmap& pic) { hover_ = pic; }
    QPixmap iSelectPic() const { return selected_; }
    void setISelectPic(const QPixmap& pic) { selected_ = pic; }
    QPixmap iNotPic() const { return disabled_; }
    void setINotPic(const QPixmap& pic) { disabled_ = pic; }
    QPixmap MouseIcon() const { return icon_; }
    void setMouseIcon(const QPixmap& icon) { icon_ = icon; }

    void init();
    void MouseIn();
    void SelectItem();
    void MouseOut();
    void Refresh();

    // The host window's stored data ("inPic", "outPic", "Selectpic", "wColor", "wFontSize", "Word").
    void ReadProperties(const QVariantMap& bag);

    // The surface behind what the screen shows.
    const QImage& Surface() const { return surface_.Image(); }

  signals:
    void MouseMove(int16_t Button, int16_t Shift, float X, float Y);
    void MouseUp(int16_t Button, int16_t Shift, float X, float Y);
    void MouseDown(int16_t Button, int16_t Shift, float X, float Y);
    void Click();
    void DblClick();

  protected:
    void changeEvent(QEvent* e) override; // a change of Enabled redraws
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

  private:
    void drawStretched(const QPixmap& pic);
    bool fitSurface();

    QString caption_;
    QString fontName_;
    int16_t fontSize_ = 0;
    uint32_t colour_ = 0;
    uint8_t state_ = 0;
    uint8_t style_ = 0;
    bool initialising_ = false;
    QPixmap normal_, hover_, selected_, disabled_, icon_;
};
