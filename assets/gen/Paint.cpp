/*
 * Draws basic picture elements with QPainter: text, buttons, panels, speech bubbles and arrows. A
 * caller can make an image with NewImage, start a painter on it with Begin and pass that painter
 * to the drawing functions, which put its state back when they finish. Button and Panel draw their
 * captions through Text, which takes its font from the one family name stored here, so
 * SetFontFamily affects only text drawn after it.
 */
#include "Paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>

namespace Paint {

namespace {
QString g_family = QStringLiteral("sans");
}

void SetFontFamily(const QString& family) {
    g_family = family;
}
QString FontFamily() {
    return g_family;
}

QImage NewImage(int w, int h, QColor fill) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

// The hints are set after begin because begin resets the painter. img must outlive the painting.
void Begin(QPainter& p, QImage& img) {
    p.begin(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// The text becomes an outline at 100 px, which is then scaled and centred in the box by its ink,
// not by font metrics. weight and outlineWidth are applied after scaling, so they do not grow with
// the text.
void Text(QPainter& p, const QRectF& box, const QString& text, QColor color, Fit fit, double weight,
          QColor outline, double outlineWidth, double emScale) {
    if (text.isEmpty() || box.width() <= 0 || box.height() <= 0) return;
    QFont f(g_family);
    f.setPixelSize(100);
    QPainterPath path;
    path.addText(0, 0, f, text);
    const QRectF ink = path.boundingRect();
    // Spaces alone have no ink, and the divisions below need a size above zero.
    if (ink.isEmpty()) return;
    double s;
    if (fit == Fit::Tight) {
        s = std::min(box.width() / ink.width(), box.height() / ink.height());
    } else {
        // One em of this font is about 100 px of outline height for CJK; fit the em to the box height.
        s = box.height() / 92.0 * emScale;
        // A box 23 high gives 23 / 92 = 0.25, a 25 px font, at emScale 1. Ink 400 wide in a box 80
        // wide lowers that to 0.2.
        s = std::min({s, box.width() / ink.width(), box.height() / ink.height()});
    }
    // The calls apply to points in reverse order: ink centre to the origin, scale, then move to
    // the box centre.
    QTransform t;
    t.translate(box.center().x(), box.center().y());
    t.scale(s, s);
    t.translate(-ink.center().x(), -ink.center().y());
    const QPainterPath placed = t.map(path);
    p.save();
    if (outline.alpha() > 0 && outlineWidth > 0) {
        // The pen straddles the outline, so half its width lies outside. With outlineWidth 1.2 and
        // weight 0.8 it is 3.2 wide and reaches 1.6 out, of which the weight stroke covers 0.4,
        // leaving 1.2 of halo.
        QPen halo(outline, outlineWidth * 2 + weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.strokePath(placed, halo);
    }
    if (weight > 0) p.strokePath(placed, QPen(color, weight, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(placed, color);
    p.restore();
}

QColor Mix(QColor a, QColor b, double t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t,
                            a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

QColor Grey(QColor c) {
    const int l = qGray(c.rgb());
    return QColor(l, l, l, c.alpha());
}

// Style 1 is lighter with a thicker yellow border, 2 is grey and overrides textColor, 3 is darker,
// without gloss and with its caption one pixel lower; other values give the plain look. A negative
// radius means 28% of the shorter side.
void Button(QPainter& p, const QRectF& rIn, QColor base, const QString& caption, int style, double radius,
            QColor textColor) {
    // Half a pixel in, a 1 px border falls on whole pixels instead of blurring across two.
    QRectF r = rIn.adjusted(0.5, 0.5, -0.5, -0.5);
    if (radius < 0) radius = std::min(r.width(), r.height()) * 0.28;
    QColor c = base;
    if (style == 1) c = c.lighter(128);
    if (style == 2) {
        c = Mix(Grey(base), QColor(150, 150, 150), 0.5);
        textColor = QColor(225, 225, 225);
    }
    if (style == 3) c = c.darker(125);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, c.lighter(style == 3 ? 105 : 150));
    g.setColorAt(0.48, c.lighter(112));
    g.setColorAt(0.52, c);
    g.setColorAt(1, c.darker(135));
    p.save();
    p.setPen(QPen(style == 1 ? QColor(255, 236, 140) : c.darker(190), style == 1 ? 1.6 : 1.0));
    p.setBrush(g);
    p.drawRoundedRect(r, radius, radius);
    if (style != 3) { // gloss
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 50));
        p.drawRoundedRect(QRectF(r.left() + 2, r.top() + 1.5, r.width() - 4, r.height() * 0.42), radius * 0.7,
                          radius * 0.7);
    }
    p.restore();
    if (!caption.isEmpty()) {
        const double h = r.height();
        const QRectF box =
            r.adjusted(h * 0.12, h * 0.2, -h * 0.12, -h * 0.2).translated(0, style == 3 ? 1 : 0);
        Text(p, box, caption, textColor, Fit::Em, h > 26 ? 0.8 : 0.4, c.darker(200), h > 20 ? 1.2 : 0.6);
    }
}

void Panel(QPainter& p, const QRectF& rIn, const QString& title, QColor body, QColor frame) {
    const QRectF r = rIn.adjusted(0.5, 0.5, -0.5, -0.5);
    const double rad = std::min(10.0, std::min(r.width(), r.height()) * 0.12);
    p.save();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, body.lighter(125));
    g.setColorAt(1, body.darker(120));
    p.setPen(QPen(frame.darker(160), 1));
    p.setBrush(g);
    p.drawRoundedRect(r, rad, rad);
    const double inset = std::min(4.0, std::min(r.width(), r.height()) * 0.06);
    p.setPen(QPen(frame, std::max(1.0, inset * 0.6)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(inset, inset, -inset, -inset), rad * 0.7, rad * 0.7);
    if (!title.isEmpty()) {
        // The band is 18 to 24 high: a height of 200 gives 14, raised to 18, and 400 gives 28,
        // lowered to 24.
        const double th = std::clamp(r.height() * 0.07, 18.0, 24.0);
        const QRectF band(r.left() + inset * 2, r.top() + inset * 2, r.width() - inset * 4, th);
        QLinearGradient bg(band.topLeft(), band.bottomLeft());
        bg.setColorAt(0, frame.lighter(120));
        bg.setColorAt(1, frame.darker(130));
        p.setPen(Qt::NoPen);
        p.setBrush(bg);
        p.drawRoundedRect(band, 4, 4);
        Text(p, band.adjusted(6, 3, -6, -3), title, QColor(90, 30, 10), Fit::Em, 0.6, QColor(255, 245, 200),
             1.0);
    }
    p.restore();
}

// dir puts the tail on the left (0), top (1), bottom (3) or, for other values, right. The returned
// body leaves out the tail, so content placed in it stays clear: for r 100 by 50 at the origin and
// dir 0 the tail takes 11, and the body starts at x 12 and is 87 wide.
QRectF Bubble(QPainter& p, const QRectF& r, int dir, QColor fill, QColor border) {
    const double tail = r.height() * 0.22;
    QRectF body = r.adjusted(1, 1, -1, -1);
    QPolygonF tip;
    if (dir == 0) {
        body.setLeft(body.left() + tail);
        tip << QPointF(body.left() + 2, body.top() + body.height() * 0.25)
            << QPointF(r.left() + 1, body.top() + body.height() * 0.12)
            << QPointF(body.left() + 2, body.top() + body.height() * 0.5);
    } else if (dir == 1) {
        body.setTop(body.top() + tail);
        tip << QPointF(body.left() + body.width() * 0.35, body.top() + 2)
            << QPointF(body.left() + body.width() * 0.25, r.top() + 1)
            << QPointF(body.left() + body.width() * 0.58, body.top() + 2);
    } else if (dir == 3) {
        body.setBottom(body.bottom() - tail);
        tip << QPointF(body.left() + body.width() * 0.2, body.bottom() - 2)
            << QPointF(body.left() + body.width() * 0.1, r.bottom() - 1)
            << QPointF(body.left() + body.width() * 0.4, body.bottom() - 2);
    } else {
        body.setRight(body.right() - tail);
        tip << QPointF(body.right() - 2, body.top() + body.height() * 0.25)
            << QPointF(r.right() - 1, body.top() + body.height() * 0.12)
            << QPointF(body.right() - 2, body.top() + body.height() * 0.5);
    }
    QPainterPath path;
    path.addRoundedRect(body, body.height() * 0.3, body.height() * 0.3);
    QPainterPath tp;
    tp.addPolygon(tip);
    tp.closeSubpath();
    // The tail's base lies 2 px inside the body, so the union is one outline and no border line
    // crosses the joint.
    path = path.united(tp);
    p.save();
    p.setPen(QPen(border, 1.6));
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, fill.lighter(108));
    g.setColorAt(1, fill.darker(108));
    p.setBrush(g);
    p.drawPath(path);
    p.restore();
    return body;
}

// dir points left (0), up (1), right (2) or otherwise down. The shorter side sets the size: 20 by
// 10 gives a = 5, with the tip 3 from the centre and a base 8 wide lying 2.5 behind it.
void Arrow(QPainter& p, const QRectF& r, int dir, QColor color) {
    const QPointF c = r.center();
    const double a = std::min(r.width(), r.height()) * 0.5;
    QPolygonF poly;
    switch (dir) {
    case 0:
        poly << QPointF(c.x() - a * 0.6, c.y()) << QPointF(c.x() + a * 0.5, c.y() - a * 0.8)
             << QPointF(c.x() + a * 0.5, c.y() + a * 0.8);
        break;
    case 1:
        poly << QPointF(c.x(), c.y() - a * 0.6) << QPointF(c.x() + a * 0.8, c.y() + a * 0.5)
             << QPointF(c.x() - a * 0.8, c.y() + a * 0.5);
        break;
    case 2:
        poly << QPointF(c.x() + a * 0.6, c.y()) << QPointF(c.x() - a * 0.5, c.y() - a * 0.8)
             << QPointF(c.x() - a * 0.5, c.y() + a * 0.8);
        break;
    default:
        poly << QPointF(c.x(), c.y() + a * 0.6) << QPointF(c.x() + a * 0.8, c.y() - a * 0.5)
             << QPointF(c.x() - a * 0.8, c.y() - a * 0.5);
        break;
    }
    p.save();
    p.setPen(QPen(color.darker(160), 0.8));
    p.setBrush(color);
    p.drawPolygon(poly);
    p.restore();
}

} // namespace Paint
