/*
 * Queues the picture changes of one claim and plays them on the tile images in one go. The tile
 * calls check their index first, then store a closure in ops_. Geometry calls also note the
 * planned rectangle in geo_, which rect() prefers to the widget's real one, so later steps build
 * on earlier ones.
 */
#include "claims/TileMoves.h"

#include "link/MainForm.h"
#include "table/TileImages.h"

#include <cmath>
#include <stdexcept>

namespace {
int Px(double v) {
    return static_cast<int>(std::nearbyint(v));
}
} // namespace

ResImage* TileMoves::image(int img) {
    MainForm& f = MainForm::instance();
    if (img < 0 || img > 135 || !f.MJ_Image.Has(img)) throw std::out_of_range("tile image");
    return f.MJ_Image[img];
}

QRect TileMoves::rect(int img) const {
    ResImage* w = image(img);
    const auto it = geo_.find(img);
    return it != geo_.end() ? it->second : w->geometry();
}

// Rounding happens at each call, so fractions do not add up: from left 100, two shiftX calls of
// 10.5 give 110 and then 120, not 121.
void TileMoves::move(int img, double l, double t, double w, double h) {
    ResImage* im = image(img);
    const QRect r(Px(l), Px(t), Px(w), Px(h));
    geo_[img] = r;
    ops_.push_back([im, r] { im->setGeometry(r); });
}

void TileMoves::moveTo(int img, double l, double t) {
    const QRect r = rect(img);
    move(img, l, t, r.width(), r.height());
}

void TileMoves::resize(int img, double w, double h) {
    const QRect r = rect(img);
    move(img, r.x(), r.y(), w, h);
}

void TileMoves::face(int img, int pic) {
    // Called just for its check, so a bad index throws here and not halfway through commit().
    image(img);
    if (pic < 0 || pic > 179) throw std::out_of_range("tile picture");
    ops_.push_back([img, pic] { SetMJImage(img, pic); });
}

void TileMoves::front(int img) {
    ResImage* im = image(img);
    ops_.push_back([im] { im->raise(); });
}

void TileMoves::back(int img) {
    ResImage* im = image(img);
    ops_.push_back([im] { im->lower(); });
}

void TileMoves::show(int img) {
    ResImage* im = image(img);
    ops_.push_back([im] { im->show(); });
}

void TileMoves::hide(int img) {
    ResImage* im = image(img);
    ops_.push_back([im] { im->hide(); });
}

void TileMoves::commit() {
    for (auto& op : ops_)
        op();
    // With both emptied, the next reads come from the widgets again.
    ops_.clear();
    geo_.clear();
}
