#pragma once
// Small helpers of the table routines: the scale factors, rounding and control placement.
#include "link/MainForm.h"

#include <QWidget>
#include <cmath>

namespace TableUtil {

// Rounds to the nearest integer, halves to the even neighbour (37.5 gives 38, 36.5 gives 36).
inline int RoundEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}
inline double sx() {
    return ScaleX;
}
inline double sy() {
    return ScaleY;
}
inline bool SmallScreen() {
    return ScaleX < 1.0f;
}
// The toolkit's conversion of a real position or size to whole pixels.
inline int Px(double v) {
    return RoundEven(v);
}
inline void SetLeft(QWidget* w, double v) {
    w->move(Px(v), w->y());
}
inline void SetTop(QWidget* w, double v) {
    w->move(w->x(), Px(v));
}
inline void SetWidth(QWidget* w, double v) {
    w->resize(Px(v), w->height());
}
inline void SetHeight(QWidget* w, double v) {
    w->resize(w->width(), Px(v));
}
inline void Move(QWidget* w, double l, double t) {
    w->move(Px(l), Px(t));
}
inline void Move(QWidget* w, double l, double t, double wd, double ht) {
    w->setGeometry(Px(l), Px(t), Px(wd), Px(ht));
}
inline MainForm& F() {
    return MainForm::instance();
}

} // namespace TableUtil
