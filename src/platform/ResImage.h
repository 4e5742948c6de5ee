#pragma once
// An image control: shows one picture, remembers the resource id it shows (tests read it) and either
// stretches the picture to its size or, with Stretch off, takes the picture's size. Disabled, it draws its
// picture dimmed, so a button that takes no click looks so whatever picture it holds.
#include <QPixmap>
#include <QWidget>

class ResImage : public QWidget {
    Q_OBJECT
  public:
    explicit ResImage(QWidget* parent = nullptr);

    // Resource id of the picture shown, 0 when the control shows no resource picture.
    int resId() const { return m_id; }
    bool hasPicture() const { return !m_pixmap.isNull(); }
    const QPixmap& picture() const { return m_pixmap; }

    void setResPicture(int id, const QPixmap& pm);
    // Takes over the picture of another control (id included), as assigning one Picture to another.
    void copyPictureFrom(const ResImage& other);
    void clearPicture();

    bool stretch() const { return m_stretch; }
    void setStretch(bool on);

    // Off for pictures that are no buttons (tiles, portraits): disabled only so that they take no
    // clicks, they keep their look.
    bool dimWhenDisabled() const { return m_dimWhenDisabled; }
    void setDimWhenDisabled(bool on);
    // Whether the control is drawn dimmed now.
    bool drawnDimmed() const { return m_dimWhenDisabled && !isEnabled(); }

  signals:
    void pictureChanged();
    void mousePressed(int button, int x, int y);
    void mouseReleased(int button, int x, int y);
    void mouseMoved(int buttons, int x, int y);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    void fitToPicture();
    QPixmap m_pixmap;
    QPixmap m_greyed; // the disabled look of m_pixmap, made when first needed
    int m_id = 0;
    bool m_stretch = true;
    bool m_dimWhenDisabled = true;
};
