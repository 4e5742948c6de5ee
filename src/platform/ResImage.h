#pragma once
// An image control: shows one picture, remembers the resource id it shows (tests read it) and either
// stretches the picture to its size or, with Stretch off, takes the picture's size.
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

  signals:
    void pictureChanged();
    void mousePressed(int button, int x, int y);
    void mouseReleased(int button, int x, int y);
    void mouseMoved(int buttons, int x, int y);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

  private:
    void fitToPicture();
    QPixmap m_pixmap;
    int m_id = 0;
    bool m_stretch = true;
};
