// Tile pictures: faces in five viewing directions plus the standing and face-down backs of each view.
#include "Art.h"
#include "Paint.h"

#include "../PictureTable.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

namespace {

// Turns a tile index into a finished picture: the index is split into view, suit and number, and
// these decide what is painted. A tile that shows its face gets a body first, then the face, which
// is drawn upright on its own transparent image, turned to suit the view and laid on top. Two
// spare numbers of suit 0 carry no face and give the standing and the face-down back instead. The
// face helpers place their parts in shares of the rectangle they are given, so one layout serves
// different tile sizes, and several drop detail when pixels run short.
const QColor kIvory(0xfb, 0xf7, 0xea);
const QColor kIvoryShade(0xe4, 0xdc, 0xc2);
const QColor kBack(0x1f, 0x8a, 0x55);
const QColor kBackDark(0x11, 0x5c, 0x37);
const QColor kEdgeLine(0x6d, 0x67, 0x52);
const QColor kRed(0xc8, 0x12, 0x2c);
const QColor kGreen(0x0e, 0x7a, 0x36);
const QColor kBlue(0x1a, 0x4f, 0xb0);
const QColor kInk(0x1c, 0x23, 0x3e);

// ---- face content, drawn upright into the rectangle r ----

void Coin(QPainter& p, QPointF c, double rad, QColor col) {
    p.save();
    // Small coins get a plain disc with a dark rim and one hole, since nested rings would blur
    // together: at radius 3 the outer ring of the full version would be just 0.84 pixels wide.
    if (rad < 3.2) {
        p.setPen(QPen(col.darker(130), 0.6));
        p.setBrush(col);
        p.drawEllipse(c, rad, rad);
        p.setPen(Qt::NoPen);
        p.setBrush(kIvory);
        p.drawEllipse(c, rad * 0.35, rad * 0.35);
        p.restore();
        return;
    }
    // The discs go from large to small, each covering the middle of the one before. At radius 10
    // they measure 10, 7.2, 5 and 2, which leaves a coloured ring 2.8 pixels wide outside.
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    p.drawEllipse(c, rad, rad);
    p.setBrush(kIvory);
    p.drawEllipse(c, rad * 0.72, rad * 0.72);
    p.setBrush(col);
    p.drawEllipse(c, rad * 0.5, rad * 0.5);
    p.setBrush(kIvory);
    p.drawEllipse(c, rad * 0.2, rad * 0.2);
    p.restore();
}

void BigCoin(QPainter& p, const QRectF& r) {
    const QPointF c = r.center();
    const double rad = std::min(r.width(), r.height()) * 0.46;
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    p.drawEllipse(c, rad, rad);
    p.setBrush(kIvory);
    p.drawEllipse(c, rad * 0.84, rad * 0.84);
    // petals ring
    p.setBrush(kBlue);
    // The petals sit at 0.62 of the radius and are 0.14 in radius, so they span 0.48 to 0.76 and
    // stay clear of both the red centre (0.4) and the green rim (from 0.84).
    const int n = 8;
    for (int i = 0; i < n; ++i) {
        const double a = i * 2 * M_PI / n;
        p.drawEllipse(QPointF(c.x() + std::cos(a) * rad * 0.62, c.y() + std::sin(a) * rad * 0.62), rad * 0.14,
                      rad * 0.14);
    }
    p.setBrush(kRed);
    p.drawEllipse(c, rad * 0.4, rad * 0.4);
    p.setBrush(kIvory);
    p.drawEllipse(c, rad * 0.16, rad * 0.16);
    p.restore();
}

// Positions are shares of r, collected in a list first and drawn by one loop at the end, so a new
// layout needs just its centres and its two radius shares. Any n outside 1 to 8 gets the grid of
// nine.
void Dots(QPainter& p, const QRectF& r, int n) {
    if (n == 1) {
        BigCoin(p, r);
        return;
    }
    struct D {
        double x, y;
        QColor c;
    };
    std::vector<D> d;
    double radW = 0.2, radH = 0.2; // radius as a share of width and height; the smaller wins
    switch (n) {
    case 2:
        d = {{0.5, 0.26, kGreen}, {0.5, 0.74, kBlue}};
        radW = 0.34, radH = 0.22;
        break;
    case 3:
        d = {{0.2, 0.17, kBlue}, {0.5, 0.5, kRed}, {0.8, 0.83, kGreen}};
        radW = 0.2, radH = 0.16;
        break;
    case 4:
        d = {{0.27, 0.27, kBlue}, {0.73, 0.27, kGreen}, {0.27, 0.73, kGreen}, {0.73, 0.73, kBlue}};
        radW = 0.22, radH = 0.2;
        break;
    case 5:
        d = {{0.23, 0.2, kBlue},
             {0.77, 0.2, kGreen},
             {0.5, 0.5, kRed},
             {0.23, 0.8, kGreen},
             {0.77, 0.8, kBlue}};
        radW = 0.2, radH = 0.16;
        break;
    case 6:
        d = {{0.28, 0.16, kGreen}, {0.72, 0.16, kGreen}, {0.28, 0.55, kRed},
             {0.72, 0.55, kRed},   {0.28, 0.84, kRed},   {0.72, 0.84, kRed}};
        radW = 0.21, radH = 0.14;
        break;
    case 7:
        d = {{0.2, 0.11, kGreen}, {0.5, 0.22, kGreen}, {0.8, 0.33, kGreen}, {0.3, 0.61, kRed},
             {0.7, 0.61, kRed},   {0.3, 0.87, kRed},   {0.7, 0.87, kRed}};
        radW = 0.17, radH = 0.11;
        break;
    case 8:
        // The rows are centred at 0.125, 0.375, 0.625 and 0.875. Their pitch of 0.25 exceeds the
        // largest diameter, 2 x 0.115 = 0.23, so coins in a column cannot touch.
        for (int i = 0; i < 4; ++i) {
            d.push_back({0.28, 0.125 + 0.25 * i, kBlue});
            d.push_back({0.72, 0.125 + 0.25 * i, kBlue});
        }
        radW = 0.21, radH = 0.115;
        break;
    default:
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                d.push_back({0.18 + 0.32 * col, 0.17 + 0.33 * row,
                             row == 0   ? kBlue
                             : row == 1 ? kRed
                                        : kGreen});
        radW = 0.155, radH = 0.15;
        break;
    }
    // Taking the smaller of the two limits keeps coins round and apart in both directions. For
    // nine coins in 40 x 60 the limits are 6.2 and 9, so the radius is 6.2 and the diameter 12.4
    // fits the column pitch of 12.8.
    const double rad = std::min(r.width() * radW, r.height() * radH);
    for (const D& e : d)
        Coin(p, QPointF(r.left() + e.x * r.width(), r.top() + e.y * r.height()), rad, e.c);
}

// c is the centre of the stick and angle is in degrees, clockwise on screen. Moving the origin to
// c before rotating makes the stick turn about its own middle rather than about the corner of the
// picture.
void Stick(QPainter& p, QPointF c, double w, double h, QColor col, double angle = 0) {
    p.save();
    p.translate(c);
    p.rotate(angle);
    const QRectF s(-w / 2, -h / 2, w, h);
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    p.drawRoundedRect(s, w * 0.45, w * 0.45);
    // joints: a lighter band at both ends and in the middle
    p.setBrush(col.lighter(170));
    // The middle joint is never thinner than 0.8 pixels. The end joints need a height above 10; at
    // h = 20 they cover -7.2 to -5.92 and 5.92 to 7.2, mirrored about the centre.
    const double band = std::max(0.8, h * 0.08);
    p.drawRect(QRectF(-w / 2, -band / 2, w, band));
    if (h > 10) {
        p.drawRect(QRectF(-w / 2, -h / 2 + h * 0.14, w, band * 0.8));
        p.drawRect(QRectF(-w / 2, h / 2 - h * 0.14 - band * 0.8, w, band * 0.8));
    }
    if (w >= 3) { // a dark centre line gives the stick its shape when small
        p.setPen(QPen(col.darker(170), std::max(0.6, w * 0.18)));
        // The line is drawn in two halves that each stop a full band from the centre, which keeps
        // the light middle joint visible.
        p.drawLine(QPointF(0, -h / 2 + w * 0.4), QPointF(0, -band));
        p.drawLine(QPointF(0, band), QPointF(0, h / 2 - w * 0.4));
    }
    p.restore();
}

void Bird(QPainter& p, const QRectF& r) {
    const double s = std::min(r.width(), r.height());
    const QPointF c = r.center();
    p.save();
    p.translate(c);
    // From here on coordinates are in hundredths of the shorter side, with the origin at the
    // centre of r; in 40 x 60 one unit is 0.4 pixels. Later shapes cover earlier ones, so the body
    // must follow the tail to hide its root.
    p.scale(s / 100.0, s / 100.0);
    p.setPen(Qt::NoPen);
    // tail feathers
    p.setBrush(kRed);
    QPolygonF tail;
    tail << QPointF(10, 10) << QPointF(48, -30) << QPointF(44, -6) << QPointF(50, 8) << QPointF(36, 22);
    p.drawPolygon(tail);
    p.setBrush(kBlue);
    QPolygonF tail2;
    tail2 << QPointF(12, 16) << QPointF(46, 34) << QPointF(30, 36);
    p.drawPolygon(tail2);
    // body
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(-2, 10), 30, 22);
    // wing
    p.setBrush(kGreen.lighter(150));
    QPainterPath wing;
    wing.moveTo(-16, 4);
    wing.cubicTo(0, -14, 22, -6, 24, 10);
    wing.cubicTo(10, 20, -6, 18, -16, 4);
    p.drawPath(wing);
    // head
    p.setBrush(kGreen.darker(115));
    p.drawEllipse(QPointF(-26, -16), 14, 14);
    p.setBrush(kRed);
    QPolygonF crest;
    crest << QPointF(-30, -28) << QPointF(-22, -44) << QPointF(-18, -28);
    p.drawPolygon(crest);
    // beak and eye
    p.setBrush(QColor(0xe8, 0x9a, 0x10));
    QPolygonF beak;
    beak << QPointF(-38, -20) << QPointF(-52, -14) << QPointF(-38, -10);
    p.drawPolygon(beak);
    p.setBrush(kIvory);
    p.drawEllipse(QPointF(-28, -18), 4.5, 4.5);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(-29, -18), 2.5, 2.5);
    // legs
    p.setPen(QPen(kRed.darker(120), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-8, 30), QPointF(-12, 44));
    p.drawLine(QPointF(6, 30), QPointF(8, 44));
    p.restore();
}

void Sticks(QPainter& p, const QRectF& r, int n) {
    if (n == 1) {
        Bird(p, r);
        return;
    }
    const double W = r.width(), H = r.height();
    auto at = [&](double x, double y) { return QPointF(r.left() + x * W, r.top() + y * H); };
    // Stick height leaves gaps between rows: two rows centred at 0.26 and 0.74 with height 0.44
    // cover 0.04 to 0.48 and 0.52 to 0.96. Width follows the tighter of the two limits but is at
    // least 2 pixels; for seven sticks in 40 x 60 the height is 17.4 and the width min(6, 5.22) =
    // 5.22.
    const int rows = n >= 7 ? 3 : 2;
    const double sh = H * (rows == 3 ? 0.29 : 0.44);
    const double sw = std::max(2.0, std::min(W * 0.15, sh * 0.3));
    switch (n) {
    case 2:
        Stick(p, at(0.5, 0.26), sw, sh, kGreen);
        Stick(p, at(0.5, 0.74), sw, sh, kBlue.darker(105));
        break;
    case 3:
        Stick(p, at(0.5, 0.26), sw, sh, kGreen);
        Stick(p, at(0.28, 0.74), sw, sh, kBlue.darker(105));
        Stick(p, at(0.72, 0.74), sw, sh, kBlue.darker(105));
        break;
    case 4:
        // i % 2 picks the column and i < 2 the row, so 0 and 3 lie on one diagonal and are green,
        // while 1 and 2 on the other are blue.
        for (int i = 0; i < 4; ++i)
            Stick(p, at(i % 2 ? 0.72 : 0.28, i < 2 ? 0.26 : 0.74), sw, sh, i == 0 || i == 3 ? kGreen : kBlue);
        break;
    case 5:
        for (int i = 0; i < 4; ++i)
            Stick(p, at(i % 2 ? 0.8 : 0.2, i < 2 ? 0.26 : 0.74), sw, sh, i == 0 || i == 3 ? kGreen : kBlue);
        Stick(p, at(0.5, 0.5), sw, sh, kRed);
        break;
    case 6:
        for (int i = 0; i < 6; ++i)
            Stick(p, at(0.2 + 0.3 * (i % 3), i < 3 ? 0.26 : 0.74), sw, sh, i < 3 ? kGreen : kBlue);
        break;
    case 7:
        Stick(p, at(0.5, 0.17), sw, sh, kRed);
        for (int i = 0; i < 6; ++i)
            Stick(p, at(0.2 + 0.3 * (i % 3), i < 3 ? 0.5 : 0.83), sw, sh, kGreen);
        break;
    case 8: {
        // two rows of four; the inner pair of each row leans together (an M over a W)
        const double sh8 = H * 0.42;
        const double sw8 = std::max(2.0, std::min(W * 0.13, sh8 * 0.3));
        for (int row = 0; row < 2; ++row) {
            const double y = row == 0 ? 0.26 : 0.74;
            Stick(p, at(0.13, y), sw8, sh8, kGreen);
            Stick(p, at(0.87, y), sw8, sh8, kGreen);
            // The lean changes sign between the two inner sticks and again between the rows, so
            // the lower row is the upper one mirrored top to bottom.
            const double lean = row == 0 ? 24 : -24;
            Stick(p, at(0.37, y), sw8, sh8, kBlue, lean);
            Stick(p, at(0.63, y), sw8, sh8, kBlue, -lean);
        }
        break;
    }
    default:
        // The column is tested before the row, so the whole middle column is red; the outer
        // columns run green, blue, green from top to bottom.
        for (int i = 0; i < 9; ++i) {
            const int col = i % 3, row = i / 3;
            Stick(p, at(0.2 + 0.3 * col, 0.17 + 0.33 * row), sw, sh,
                  col == 1   ? kRed
                  : row == 1 ? kBlue
                             : kGreen);
        }
        break;
    }
}

const char* const kNumerals[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};

// n must be 1 to 9, as it indexes kNumerals directly. The numeral takes the upper 42% and the
// lower character starts at 44%, leaving a narrow gap. Fit::Em matters for the numeral: Tight
// would blow the single stroke of 一 up to the width of the box.
void Characters(QPainter& p, const QRectF& r, int n, double weight) {
    const double H = r.height();
    const QRectF top(r.left(), r.top(), r.width(), H * 0.42);
    const QRectF bottom(r.left(), r.top() + H * 0.44, r.width(), H * 0.56);
    Paint::Text(p, top.adjusted(r.width() * 0.06, H * 0.03, -r.width() * 0.06, -H * 0.01),
                QString::fromUtf8(kNumerals[n - 1]), kInk, Paint::Fit::Em, weight * 1.5, Qt::transparent, 0,
                1.12);
    // Below 34 pixels of height the form with few strokes is used, because the many strokes of 萬
    // would run together.
    Paint::Text(p, bottom.adjusted(r.width() * 0.02, 0, -r.width() * 0.02, -H * 0.02),
                H < 34 ? QStringLiteral("万") : QStringLiteral("萬"), kRed, Paint::Fit::Tight, weight * 0.8);
}

void Honour(QPainter& p, const QRectF& r, int n, double weight) {
    // This case has to return before the glyph lookup, whose table holds six entries for n from 1
    // to 6.
    if (n == 7) { // 白: a blue double frame
        const double m = std::min(r.width(), r.height());
        QRectF f = r.adjusted(r.width() * 0.14, r.height() * 0.12, -r.width() * 0.14, -r.height() * 0.12);
        p.save();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kBlue, std::max(1.2, m * 0.075)));
        p.drawRoundedRect(f, m * 0.05, m * 0.05);
        // The inner frame needs room: at m = 24 it sits 2.88 pixels inside the outer one, whose
        // pen is already 1.8 wide.
        if (m > 20) {
            p.setPen(QPen(kBlue, std::max(0.8, m * 0.03)));
            const double g = m * 0.12;
            p.drawRect(f.adjusted(g, g, -g, -g));
        }
        p.restore();
        return;
    }
    static const char* const glyph[6] = {"东", "南", "西", "北", "中", "发"};
    const QColor col = n == 5 ? kRed : n == 6 ? kGreen : kInk;
    const QRectF box = r.adjusted(r.width() * 0.04, r.height() * 0.08, -r.width() * 0.04, -r.height() * 0.08);
    Paint::Text(p, box, QString::fromUtf8(glyph[n - 1]), col, Paint::Fit::Tight, weight * 1.2);
}

void Face(QPainter& p, const QRectF& r, int suit, int number) {
    const double m = std::min(r.width(), r.height());
    // Strokes are thickened less on small faces, where extra weight would close the gaps inside a
    // character.
    const double weight = m < 30 ? 0.5 : 0.9;
    switch (suit) {
    case 0:
        Honour(p, r, number, weight);
        break;
    case 1:
        Sticks(p, r, number);
        break;
    case 2:
        Characters(p, r, number, weight);
        break;
    default:
        Dots(p, r, number);
        break;
    }
}

// ---- the tile body ----

// A lying tile seen from above and in front: the top surface over a thickness strip of e pixels.
// faceUp: the ivory face is on top (the strip shows ivory above green), otherwise the green back.
void LyingBody(QPainter& p, int w, int h, int e, bool faceUp) {
    // The half-pixel inset puts the one-pixel outline on whole pixels; on integer coordinates
    // antialiasing would smear it over two.
    const QRectF all(0.5, 0.5, w - 1, h - 1);
    const double rad = std::min(w, h) * 0.12;
    p.save();
    // thickness strip first, the top surface over it
    QPainterPath body;
    body.addRoundedRect(all, rad, rad);
    p.setPen(QPen(kEdgeLine, 1));
    p.setBrush(faceUp ? kBackDark : kIvoryShade);
    p.drawPath(body);
    // Reaches rad pixels up under the top surface, which is painted later and hides its upper
    // corners. With h = 60 and e = 8 the top ends at 52.5, this layer shows down to 56.4, and the
    // darker or lighter base shows below that.
    const QRectF upperEdge(1, h - e - rad, w - 2, e * 0.55 + rad);
    p.setPen(Qt::NoPen);
    p.setBrush(faceUp ? kIvoryShade : kBack);
    p.drawRoundedRect(upperEdge, rad, rad);
    const QRectF top(0.5, 0.5, w - 1, h - e);
    QLinearGradient g(top.topLeft(), top.bottomRight());
    if (faceUp) {
        g.setColorAt(0, QColor(0xff, 0xfd, 0xf4));
        g.setColorAt(1, kIvory.darker(104));
    } else {
        g.setColorAt(0, kBack.lighter(125));
        g.setColorAt(1, kBack.darker(105));
    }
    p.setPen(QPen(kEdgeLine, 1));
    p.setBrush(g);
    p.drawRoundedRect(top, rad, rad);
    if (!faceUp) { // a faint pattern on the back
        p.setPen(QPen(kBack.lighter(150), 1));
        p.setBrush(Qt::NoBrush);
        const QRectF in = top.adjusted(3, 3, -3, -3);
        p.drawRoundedRect(in, rad * 0.6, rad * 0.6);
    }
    p.restore();
}

QImage RotatedFace(int suit, int number, int w, int h, int view) {
    // w x h is the face area on screen; for the side views the upright face is h wide and w tall.
    const bool side = view == 1 || view == 3;
    // For a side view of 50 x 40 the face is drawn 40 wide and 50 tall, and the quarter turn
    // brings it back to 50 x 40.
    const int uw = side ? h : w, uh = side ? w : h;
    QImage up = Paint::NewImage(uw, uh);
    QPainter p;
    Paint::Begin(p, up);
    // Margins are a smaller share on small faces, to save pixels for the drawing, but at least one
    // pixel: a width of 40 gives 3.2 a side, a width of 20 gives 1.
    const double mx = std::max(1.0, uw * (uw < 30 ? 0.04 : 0.08)),
                 my = std::max(1.0, uh * (uh < 30 ? 0.03 : 0.07));
    Face(p, QRectF(mx, my, uw - 2 * mx, uh - 2 * my), suit, number);
    p.end();
    if (view == 0 || view == 4) return up;
    QTransform t;
    // Angles are clockwise. Multiples of 90 degrees just move pixels, so the turned face stays as
    // sharp as the upright one.
    t.rotate(view == 1 ? 90 : view == 2 ? 180 : 270);
    return up.transformed(t);
}

QImage StandingBack(int view, int w, int h) {
    QImage img = Paint::NewImage(w, h);
    QPainter p;
    Paint::Begin(p, img);
    const double rad = std::min(w, h) * 0.14;
    p.setPen(QPen(kEdgeLine, 1));
    if (view == 1 || view == 3) {
        // the long side of a standing tile: the owner's face layer (ivory) towards the owner, the back
        // towards the table, and the top surface above
        const double top = h * 0.16;
        const double ivoryW = w * 0.38;
        QPainterPath outer;
        outer.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), rad, rad);
        p.setBrush(kBack);
        p.drawPath(outer);
        // The clip makes the square-cornered strips below follow the rounded outline.
        p.setClipPath(outer);
        p.setPen(Qt::NoPen);
        const QRectF ivory = view == 1 ? QRectF(0, 0, ivoryW, h) : QRectF(w - ivoryW, 0, ivoryW, h);
        p.setBrush(kIvoryShade);
        p.drawRect(ivory);
        QLinearGradient g(0, 0, 0, top);
        g.setColorAt(0, QColor(0xff, 0xfd, 0xf4));
        g.setColorAt(1, kIvory.darker(106));
        p.setBrush(g);
        p.drawRect(ivory.left(), 0, ivory.width(), top);
        p.setBrush(kBack.lighter(130));
        p.drawRect(view == 1 ? QRectF(ivoryW, 0, w - ivoryW, top) : QRectF(0, 0, w - ivoryW, top));
        // The clip must go before the outline is drawn, or the outer half of the pen would be cut
        // off. The outline is repeated because the strips have painted over its inner half.
        p.setClipping(false);
        p.setPen(QPen(kEdgeLine, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(outer);
        p.drawLine(QPointF(1, top), QPointF(w - 1, top));
    } else {
        // the back of an upright tile, seen from its back, with the top surface as a band above
        const double band = h * 0.12;
        QPainterPath outer;
        outer.addRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), rad, rad);
        QLinearGradient g(0, 0, w, h);
        g.setColorAt(0, kBack.lighter(128));
        g.setColorAt(1, kBack.darker(110));
        p.setBrush(g);
        p.drawPath(outer);
        p.setClipPath(outer);
        p.setPen(Qt::NoPen);
        p.setBrush(kIvoryShade);
        p.drawRect(QRectF(0, 0, w, band * 0.5));
        p.setBrush(kBack.lighter(145));
        p.drawRect(QRectF(0, band * 0.5, w, band * 0.5));
        p.setClipping(false);
        p.setPen(QPen(kBack.lighter(160), 1));
        p.setBrush(Qt::NoBrush);
        // The height is chosen so that the frame ends at h - 3.5, the same margin as at the sides,
        // while its top starts 2.5 pixels below the band.
        p.drawRoundedRect(QRectF(3.5, band + 2.5, w - 7, h - band - 6), rad * 0.6, rad * 0.6);
        p.setPen(QPen(kEdgeLine, 1));
        p.drawPath(outer);
    }
    p.end();
    return img;
}

} // namespace

// index runs from 0 to 179, 36 for each of five views and nine for each suit. Index 100 gives view
// 2, suit 3 (28 / 9) and number 2; index % 9 works on the full index because 36 is a multiple of
// 9.
QImage DrawTile(int index) {
    int w, h;
    Pictures::TileSize(index, w, h);
    const int view = index / 36, suit = (index % 36) / 9, number = index % 9 + 1;
    if (suit == 0 && number == 8) return StandingBack(view, w, h);
    QImage img = Paint::NewImage(w, h);
    QPainter p;
    Paint::Begin(p, img);
    if (view == 4) {
        // the local player's upright tile: the face fills it, the green back shows as a band along the top
        const double rad = 5;
        const int band = 7;
        p.setPen(QPen(kEdgeLine, 1));
        p.setBrush(kBack);
        p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), rad, rad);
        QLinearGradient g(0, band, 0, h);
        const bool faceDown = suit == 0 && number == 9;
        g.setColorAt(0, faceDown ? kBack.lighter(125) : QColor(0xff, 0xfd, 0xf4));
        g.setColorAt(1, faceDown ? kBack : kIvory.darker(105));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0.5, band - 0.5, w - 1, h - band), rad, rad);
        // The painter is ended before a second one opens on the same image, since Qt allows one
        // active painter per image.
        p.end();
        if (!faceDown) {
            QImage face = RotatedFace(suit, number, w - 2, h - band - 2, 4);
            QPainter q(&img);
            q.drawImage(1, band, face);
        }
        return img;
    }
    // View 4 has already returned, so these thicknesses cover views 0 to 3.
    static const int edge[4] = {8, 7, 6, 7};
    const int e = edge[view];
    const bool faceDown = suit == 0 && number == 9;
    LyingBody(p, w, h, e, !faceDown);
    p.end();
    if (!faceDown) {
        // The face area leaves out the strip of e pixels and a one-pixel border, so the face
        // placed at (1, 1) stays on the top surface.
        QImage face = RotatedFace(suit, number, w - 2, h - e - 2, view);
        QPainter q(&img);
        q.drawImage(1, 1, face);
    }
    return img;
}
