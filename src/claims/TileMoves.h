#pragma once
// Picture work of one claim display, held back until the whole claim has been worked out: reads see the
// moves already asked for, and nothing reaches the screen unless commit() runs. A bad picture index or
// tile picture throws std::out_of_range at once, so a claim that does not fit changes nothing.
#include <QRect>
#include <functional>
#include <map>
#include <vector>

class ResImage;

class TileMoves {
  public:
    int left(int img) const { return rect(img).x(); }
    int top(int img) const { return rect(img).y(); }
    int width(int img) const { return rect(img).width(); }
    int height(int img) const { return rect(img).height(); }

    // Left, top, width and height in pixels of the table picture; reals are rounded half to even.
    void move(int img, double l, double t, double w, double h);
    void moveTo(int img, double l, double t);
    void resize(int img, double w, double h);
    void shiftX(int img, double dx) { moveTo(img, left(img) + dx, top(img)); }
    void shiftY(int img, double dy) { moveTo(img, left(img), top(img) + dy); }
    // Tile picture pic (0..179) on MJ_Image(img).
    void face(int img, int pic);
    void front(int img);
    void back(int img);
    void show(int img);
    void hide(int img);
    // Any other screen work, run in order at commit.
    void later(std::function<void()> op) { ops_.push_back(std::move(op)); }

    void commit();

    // The tile image, checked: throws std::out_of_range for an index outside 0..135 or a missing image.
    static ResImage* image(int img);

  private:
    QRect rect(int img) const;
    std::map<int, QRect> geo_;
    std::vector<std::function<void()>> ops_;
};
