/*
 * Composes a picture and its badge text on the surface, then hands the result to present().
 * setBackPic draws the picture alone; text and font size changes go through Refresh, which
 * rebuilds everything from back_ and text_.
 */
#include "controls/iPic.h"

#include <QPainter>
#include <cmath>

iPic::iPic(QWidget* parent) : DrawnControl(0x0000FF, parent) {
    setMouseTracking(true);
    surface_.Resize(size(), background());
}

QColor iPic::background() const {
    return palette().color(QPalette::Window);
}

void iPic::resizeEvent(QResizeEvent*) {
    surface_.Resize(size(), background());
}

void iPic::setBackPic(const QPixmap& pic) {
    back_ = pic;
    if (pic.isNull()) return;
    surface_.SetMask(pic.toImage());
    resize(pic.size());
    // Qt holds back the resize event of a hidden widget, so the surface is fitted here before it
    // is drawn on.
    surface_.Resize(size(), background());
    QPainter(&surface_.Image()).drawPixmap(surface_.Image().rect(), pic);
    present();
}

void iPic::setText(const QString& text) {
    text_ = text;
    Refresh();
}

int16_t iPic::FontSize() const {
    return static_cast<int16_t>(std::nearbyint(font_.pointSizeF()));
}

void iPic::setFontSize(int16_t size) {
    font_.setPointSizeF(size <= 8 ? 8 : size >= 13 ? 12 : size);
    Refresh();
}

void iPic::Refresh() {
    surface_.Resize(size(), background());
    surface_.Clear(background());
    if (back_.isNull()) {
        present();
        return;
    }
    QImage& img = surface_.Image();
    {
        QPainter p(&img);
        p.drawPixmap(img.rect(), back_);
        if (!text_.isEmpty()) {
            // Bold stays on once a text has been drawn.
            font_.setBold(true);
            const QFontMetrics fm(font_);
            const int w = fm.horizontalAdvance(text_), h = fm.height();
            p.setFont(font_);
            p.setPen(Qt::white);
            // drawText takes the baseline: with height 32, line height 14 and ascent 11 it is 29,
            // and the text's bottom meets the edge.
            p.drawText(img.width() - w, img.height() - h + fm.ascent(), text_);
        }
    }
    // With text, the composed image is its own mask, so white letters show even over see-through
    // parts of the picture.
    surface_.SetMask(text_.isEmpty() ? back_.toImage() : img);
    present();
}

void iPic::mouseMoveEvent(QMouseEvent* e) {
    int16_t b, s;
    MouseArgs(e, true, b, s);
    emit MouseMove(b, s, static_cast<float>(e->position().x()), static_cast<float>(e->position().y()));
}

void iPic::ReadProperties(const QVariantMap& bag) {
    const QPixmap pic = bag.value(QStringLiteral("inPic")).value<QPixmap>();
    if (!pic.isNull()) setBackPic(pic);
}
