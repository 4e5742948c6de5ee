// Every picture but the tiles: buttons, bubbles, dice, compass, avatars, badges, emoticons, panels, sheets.
#include "Art.h"
#include "Paint.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

using Paint::Fit;

namespace {

// The toolbar buttons of both sizes share this base colour; the send button has its own orange.
const QColor kToolbar(0x9a, 0x3f, 0x14);
// Used for borders, crowns, panels and marks all through the drawing code, so a change here
// recolours many pictures at once.
const QColor kGold(0xe9, 0xb7, 0x3c);
const QColor kRed(0xc8, 0x12, 0x2c);
const QColor kInk(0x1c, 0x23, 0x3e);

// The literals hold Chinese text and are decoded as UTF-8, so the compiler must also store them as
// UTF-8, or the captions come out garbled.
QString U(const char* s) {
    return QString::fromUtf8(s);
}

// The size comes from the table entry, so changing it there resizes the canvas. Many drawings
// below use fixed coordinates, however, and have to be adjusted by hand when that happens.
QImage Canvas(const Pictures::Entry& s, QColor fill = Qt::transparent) {
    return Paint::NewImage(s.w, s.h, fill);
}

// The edges of this rectangle lie on the very border of the picture. A stroke centred on them
// would lose its outer half, which is why outlines are inset by half a pixel or more.
QRectF Full(const Pictures::Entry& s) {
    return QRectF(0, 0, s.w, s.h);
}

// The style numbers as the callers use them: 0 normal, 1 hover, 2 grey or disabled, 3 pressed.
// Where ids run normal, hover, disabled, callers simply pass the id minus the first id. The
// painter is ended before the image is returned, so that nothing is still painting on it when it
// is handed over.
QImage ButtonPic(const Pictures::Entry& s, QColor base, const QString& caption, int style,
                 QColor text = Qt::white, double radius = -1) {
    QImage img = Canvas(s);
    QPainter p;
    Paint::Begin(p, img);
    Paint::Button(p, Full(s), base, caption, style, radius, text);
    p.end();
    return img;
}

// ---- toolbar, dialogs, claim buttons ----

QImage Toolbar(const Pictures::Entry& s) {
    // Must keep the order of the list in Pictures::Table, because the caption is found from the id
    // alone.
    static const char* bar[9] = {"聊天", "开始", "继续", "设置", "隐藏", "战绩", "历史", "规则", "退出"};
    // Both stay unset for the send button, whose branch returns before they are used.
    int idx, hover;
    if (s.id <= 102) {
        return ButtonPic(s, QColor(0xd0, 0x6a, 0x10), U("发送"), s.id == 102 ? 1 : 0,
                         QColor(0xff, 0xf6, 0xd8));
    } else if (s.id <= 120) {
        // Undoes the table's numbering: id 110 is 7 past the base, which gives index 3 (设置) and
        // hover 1.
        idx = (s.id - 103) / 2;
        hover = (s.id - 103) % 2;
    } else {
        // The small toolbar counts the same way from 381, so 387 is again index 3, without hover.
        // Its smaller size comes with the entry.
        idx = (s.id - 381) / 2;
        hover = (s.id - 381) % 2;
    }
    return ButtonPic(s, kToolbar, U(bar[idx]), hover, QColor(0xff, 0xe9, 0xa8));
}

// Draws a claim button by hand instead of through ButtonPic, because its colour, border and
// caption all depend on whether the claim is offered.
QImage Claim(const Pictures::Entry& s) {
    static const char* cap[5] = {"吃", "碰", "杠", "胡", "过"};
    static const QColor col[5] = {QColor(0x1f, 0x9a, 0x3c), QColor(0x1c, 0x62, 0xc4),
                                  QColor(0x7d, 0x3a, 0xb8), QColor(0xd4, 0x22, 0x1c),
                                  QColor(0x8a, 0x6a, 0x3a)};
    // Id 148 is 7 past the base: k = 2 (杠), and remainder 1 means offered. The other remainders
    // are drawn grey.
    const int k = (s.id - 141) / 3;
    const bool offered = (s.id - 141) % 3 == 1;
    QImage img = Canvas(s);
    QPainter p;
    Paint::Begin(p, img);
    // One pixel of inset leaves room for the two-pixel border of an offered button, which reaches
    // half its width outwards.
    const QRectF r = Full(s).adjusted(1, 1, -1, -1);
    const QColor base = offered ? col[k] : QColor(0x8c, 0x8c, 0x8c);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, base.lighter(160));
    g.setColorAt(0.5, base);
    g.setColorAt(1, base.darker(140));
    p.setPen(QPen(offered ? QColor(0xff, 0xe0, 0x70) : QColor(0x60, 0x60, 0x60), offered ? 2 : 1));
    p.setBrush(g);
    p.drawRoundedRect(r, 9, 9);
    p.setPen(Qt::NoPen);
    // A translucent gloss over the upper part. It goes on after the body and before the caption,
    // so the text is not dulled by it.
    p.setBrush(QColor(255, 255, 255, 55));
    p.drawRoundedRect(QRectF(r.left() + 3, r.top() + 3, r.width() - 6, r.height() * 0.38), 7, 7);
    Paint::Text(p, r.adjusted(6, 12, -6, -12), U(cap[k]), offered ? Qt::white : QColor(0xe8, 0xe8, 0xe8),
                Fit::Tight, 1.2, base.darker(220), 1.6);
    p.end();
    return img;
}

// Only the first two captions have a hover picture, with the style taken from the id. The ids 134
// to 137 use the normal style, and since DrawPicture sends 130 to 137 here, the default case means
// 137.
QImage Dialog(const Pictures::Entry& s) {
    switch (s.id) {
    case 130:
    case 131:
        return ButtonPic(s, QColor(0x2f, 0x8a, 0x3a), U("确定"), s.id - 130);
    case 132:
    case 133:
        return ButtonPic(s, QColor(0xa0, 0x3a, 0x2a), U("取消"), s.id - 132);
    case 134:
        return ButtonPic(s, QColor(0x8a, 0x4a, 0x22), U("关闭"), 0);
    case 135:
        return ButtonPic(s, QColor(0x2f, 0x7a, 0xb0), U("开启"), 0);
    case 136:
        return ButtonPic(s, QColor(0x6a, 0x4a, 0x9a), U("普通话"), 0);
    default:
        return ButtonPic(s, QColor(0x9a, 0x6a, 0x2a), U("方言"), 0);
    }
}

// The accept pair is 121 and 122, the decline pair 138 and 139, so one comparison tells them apart
// and each pair counts its hover from its own first id.
QImage Koupai(const Pictures::Entry& s) {
    const bool accept = s.id <= 122;
    const int hover = accept ? s.id - 121 : s.id - 138;
    return ButtonPic(s, accept ? QColor(0xd0, 0x5a, 0x10) : QColor(0x4a, 0x6a, 0x8a),
                     accept ? U("扣牌") : U("放弃"), hover);
}

// ---- compass ----

QImage Compass(const Pictures::Entry& s) {
    // seat index i: the local wind at the bottom; seat (i - 1) on the left, (i - 2) at the top, (i + 1) right
    static const char* wind[4] = {"北", "西", "南", "东"};
    const int i = s.id - 126;
    QImage img = Canvas(s);
    QPainter p;
    Paint::Begin(p, img);
    const QPointF c(s.w / 2.0, s.h / 2.0);
    // With a radius one pixel short of the edge, the two-pixel rim just fits: 47 plus half the pen
    // is 48, half the picture's width.
    const double R = s.w / 2.0 - 1;
    QRadialGradient g(c, R);
    g.setColorAt(0, QColor(0x6b, 0x3a, 0x1a));
    g.setColorAt(0.8, QColor(0x4a, 0x24, 0x0e));
    g.setColorAt(1, QColor(0x2a, 0x12, 0x06));
    p.setPen(QPen(kGold, 2));
    p.setBrush(g);
    p.drawEllipse(c, R, R);
    p.setPen(QPen(kGold.darker(140), 1));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, R * 0.58, R * 0.58);
    // needle: a four-pointed star, the bottom point red (the local seat)
    for (int k = 0; k < 4; ++k) {
        // Each point of the star is turned from the same starting position, so the rotation is
        // undone after every step. The y axis points down, so the unrotated point, k = 0, is the
        // one at the bottom.
        p.save();
        p.translate(c);
        p.rotate(90 * k);
        QPolygonF pt;
        pt << QPointF(0, R * 0.5) << QPointF(-R * 0.13, 0) << QPointF(R * 0.13, 0);
        p.setPen(Qt::NoPen);
        p.setBrush(k == 0 ? QColor(0xe0, 0x30, 0x20) : QColor(0xe8, 0xd8, 0xa8));
        p.drawPolygon(pt);
        p.restore();
    }
    // The hub goes on after the four points and covers the spot where they meet.
    p.setBrush(kGold);
    p.drawEllipse(c, R * 0.09, R * 0.09);
    // The letter boxes reach from 0.60 R to 0.96 R from the centre, which places them between the
    // inner circle at 0.58 R and the rim.
    const double d = R * 0.78, gs = R * 0.36;
    // Positions run bottom, left, top, right; the seat list below uses the same order.
    const QPointF pos[4] = {QPointF(c.x(), c.y() + d), QPointF(c.x() - d, c.y()), QPointF(c.x(), c.y() - d),
                            QPointF(c.x() + d, c.y())};
    // Adding 3 stands for subtracting 1, because % would give a negative index for i = 0. With i =
    // 3 (东 at the bottom) the left is 2 (南), the top 1 (西) and the right 0 (北).
    const int seat[4] = {i, (i + 3) % 4, (i + 2) % 4, (i + 1) % 4};
    for (int k = 0; k < 4; ++k) {
        const QRectF box(pos[k].x() - gs / 2, pos[k].y() - gs / 2, gs, gs);
        Paint::Text(p, box, U(wind[seat[k]]), k == 0 ? QColor(0xff, 0xd0, 0x40) : QColor(0xf4, 0xec, 0xd8),
                    Fit::Tight, 0.8, QColor(0x20, 0x0a, 0x00), 1.2);
    }
    p.end();
    return img;
}

// ---- dice ----

void Die(QPainter& p, const QRectF& r, int face, double angle, double squash = 1.0) {
    // Moving the origin to the die's centre makes the turn and the squash pivot there. The
    // matching restore hands the painter back to the caller unchanged.
    p.save();
    p.translate(r.center());
    p.rotate(angle);
    p.scale(1.0, squash);
    // Half the side of the die, from the smaller dimension, so the die stays square in an oblong
    // rectangle. One pixel is kept back for the outline.
    const double a = std::min(r.width(), r.height()) / 2.0 - 1;
    const QRectF sq(-a, -a, 2 * a, 2 * a);
    QLinearGradient g(sq.topLeft(), sq.bottomRight());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(0xd8, 0xd4, 0xc8));
    p.setPen(QPen(QColor(0x70, 0x6a, 0x60), 1));
    p.setBrush(g);
    p.drawRoundedRect(sq, a * 0.3, a * 0.3);
    // Pips sit halfway between the centre and the edge. The single pip of face 1 is nearly twice
    // as large as the others.
    const double q = a * 0.5, pr = face == 1 ? a * 0.32 : a * 0.17;
    std::vector<QPointF> pips;
    // Positions are relative to the centre. A face outside 1 to 5 falls to the default and shows
    // six pips, so callers must keep the number in 1 to 6.
    switch (face) {
    case 1:
        pips = {{0, 0}};
        break;
    case 2:
        pips = {{-q, -q}, {q, q}};
        break;
    case 3:
        pips = {{-q, -q}, {0, 0}, {q, q}};
        break;
    case 4:
        pips = {{-q, -q}, {q, -q}, {-q, q}, {q, q}};
        break;
    case 5:
        pips = {{-q, -q}, {q, -q}, {0, 0}, {-q, q}, {q, q}};
        break;
    default:
        pips = {{-q, -q}, {q, -q}, {-q, 0}, {q, 0}, {-q, q}, {q, q}};
        break;
    }
    p.setPen(Qt::NoPen);
    // Faces 1 and 4 have red pips, as is usual on Chinese dice.
    p.setBrush(face == 1 || face == 4 ? QColor(0xd0, 0x10, 0x20) : QColor(0x15, 0x1a, 0x40));
    for (const QPointF& pt : pips)
        p.drawEllipse(pt, pr, pr);
    p.restore();
}

// Returns one image for a still die and one per frame for a rolling one, and DrawPicture passes
// the list on as it is.
QList<QImage> Dice(const Pictures::Entry& s) {
    QList<QImage> frames;
    // The large faces count from 161 and the small ones from 600, so 164 and 603 both show face 4.
    // Die scales itself to the rectangle, so both sizes share the code.
    if (s.id <= 166 || (s.id >= 600 && s.id <= 605)) {
        const int face = s.id <= 166 ? s.id - 160 : s.id - 599;
        QImage img = Canvas(s);
        QPainter p;
        Paint::Begin(p, img);
        Die(p, Full(s), face, 0);
        p.end();
        frames << img;
        return frames;
    }
    // a tumbling die: each frame turns a little further and shows a blurred face
    const int k = s.id - 167;
    for (int f = 0; f < s.frames; ++f) {
        QImage img = Canvas(s);
        QPainter p;
        Paint::Begin(p, img);
        // Ten pictures 36 degrees apart make a full turn, and the three frames of each fill the
        // gap in steps of 12. Picture k = 2 shows 72, 84 and 96 degrees, and k = 3 goes on at 108.
        const double angle = k * 36 + f * 12;
        // Moving on by 3 in a cycle of 6 changes the face in every frame: k = 2 shows 3, 6, 3. The
        // % 6 + 1 keeps the result in 1 to 6.
        const int face = (k * 7 + f * 3) % 6 + 1;
        p.setPen(QPen(QColor(255, 255, 255, 90), 1.5));
        for (int l = 0; l < 3; ++l) { // motion lines
            const double y = s.h * (0.22 + l * 0.25) + (k % 3);
            p.drawLine(QPointF(1, y), QPointF(s.w * (0.18 + l * 0.05), y));
        }
        // The squash stays between 0.5 and 1, so the die looks tilted but doesn't collapse or flip
        // over. It is drawn after the motion lines and covers their ends where they meet.
        Die(p, QRectF(4, 3, s.w - 6, s.h - 6), face, angle, 0.75 + 0.25 * std::cos((k + f) * 0.9));
        p.end();
        frames << img;
    }
    return frames;
}

// ---- bubbles ----

QImage BubblePic(const Pictures::Entry& s, int dir, const QString& text, QColor textColor) {
    QImage img = Canvas(s);
    QPainter p;
    Paint::Begin(p, img);
    // The direction says where the tail points: 0 left, 1 up, 2 right, 3 down. The returned
    // rectangle is the space for the caption, so the text keeps clear of the tail.
    const QRectF body = Paint::Bubble(p, Full(s), dir, QColor(0xff, 0xfb, 0xe8), QColor(0xb0, 0x7a, 0x20));
    const double pad = body.height() * 0.16;
    Paint::Text(p, body.adjusted(pad, pad, -pad, -pad), text, textColor, Fit::Em, 1.0,
                QColor(0xff, 0xe6, 0x90), 1.5);
    p.end();
    return img;
}

QImage ClaimBubble(const Pictures::Entry& s) {
    // Columns: chow, pung, kong on a discard, concealed kong, red-dragon kong, wild-tile kong, added kong,
    // win; the kongs share the kong's colour, the red-dragon kong has the dragon's red.
    static const char* cap[8] = {"吃", "碰", "杠", "暗杠", "红中杠", "宝牌杠", "开杠", "胡"};
    // One colour per caption above, in the same column order; the two lists must grow together.
    static const QColor col[8] = {QColor(0x1f, 0x8a, 0x3c), QColor(0x1c, 0x52, 0xb4),
                                  QColor(0x7d, 0x2a, 0xb0), QColor(0x7d, 0x2a, 0xb0),
                                  QColor(0xc0, 0x18, 0x18), QColor(0xa0, 0x60, 0x00),
                                  QColor(0x7d, 0x2a, 0xb0), QColor(0xd4, 0x12, 0x1c)};
    // Row 0 is the left seat, 1 the top, 2 the right, which is also the tail direction BubblePic
    // expects. Id 495 is 11 past 484, giving row 2 and column 3: 暗杠 for the right seat.
    int row, column;
    if (s.id <= 190) {
        row = 0;
        column = s.id - 183;
    } else {
        row = (s.id - 484) / 8 + 1;
        column = (s.id - 484) % 8;
    }
    return BubblePic(s, row, U(cap[column]), col[column]);
}

// ---- avatars ----

QImage Avatar(const Pictures::Entry& s) {
    const bool female = s.id >= 401;
    // This number from 0 to 9 decides every feature of the face through table lookups and
    // remainders, so an avatar looks the same each time it is drawn.
    const int n = female ? s.id - 401 : s.id - 191;
    static const QColor bg[10] = {QColor(0x7f, 0xb8, 0xe8), QColor(0xf0, 0xc0, 0x70),
                                  QColor(0xa8, 0xd8, 0x90), QColor(0xe8, 0x98, 0x98),
                                  QColor(0xb8, 0xa8, 0xe0), QColor(0x90, 0xd0, 0xd0),
                                  QColor(0xf0, 0xe0, 0x90), QColor(0xd0, 0xb0, 0x90),
                                  QColor(0xa0, 0xc0, 0xf0), QColor(0xe0, 0xa8, 0xd0)};
    static const QColor hair[10] = {QColor(0x20, 0x18, 0x10), QColor(0x5a, 0x32, 0x14),
                                    QColor(0x10, 0x10, 0x18), QColor(0x8a, 0x5a, 0x20),
                                    QColor(0x30, 0x20, 0x18), QColor(0x60, 0x60, 0x68),
                                    QColor(0x28, 0x1c, 0x14), QColor(0xa0, 0x6a, 0x30),
                                    QColor(0x18, 0x14, 0x20), QColor(0x70, 0x38, 0x18)};
    // Four skin tones are repeated over the ten faces, so this table is indexed with n % 4, unlike
    // the ten-row tables around it.
    static const QColor skin[4] = {QColor(0xfb, 0xdc, 0xc0), QColor(0xf0, 0xc8, 0xa0),
                                   QColor(0xe8, 0xbc, 0x94), QColor(0xfd, 0xe4, 0xcc)};
    static const QColor shirt[10] = {QColor(0x2a, 0x5a, 0xa8), QColor(0xb0, 0x30, 0x30),
                                     QColor(0x30, 0x80, 0x40), QColor(0x70, 0x40, 0x90),
                                     QColor(0xd0, 0x80, 0x20), QColor(0x30, 0x30, 0x30),
                                     QColor(0x20, 0x80, 0x90), QColor(0xc0, 0x50, 0x80),
                                     QColor(0x50, 0x50, 0xa0), QColor(0x90, 0x60, 0x30)};
    QImage img = Canvas(s);
    QPainter p;
    Paint::Begin(p, img);
    const QRectF r = Full(s);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, bg[n].lighter(115));
    g.setColorAt(1, bg[n].darker(110));
    p.setPen(QPen(QColor(0x6a, 0x4a, 0x20), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
    // From here on the drawing is clipped inside the border. The shoulders need this: their
    // ellipse is centred 8 pixels below the picture, and only its top should show.
    p.setClipRect(r.adjusted(2, 2, -2, -2));
    // The features are placed by the face centre and the face radius fr, about 23 pixels at a
    // width of 85, so they move and scale together.
    const double cx = s.w / 2.0, cy = s.h * 0.47, fr = s.w * 0.27;
    const QColor sk = skin[n % 4];
    // shoulders
    p.setPen(Qt::NoPen);
    p.setBrush(shirt[n]);
    p.drawEllipse(QPointF(cx, s.h + 8), s.w * 0.48, s.h * 0.33);
    // The neck overlaps the shoulders below and is partly covered by the face, which is drawn
    // later; the order hides the joins.
    p.setBrush(sk);
    p.drawRect(QRectF(cx - fr * 0.3, cy + fr * 0.8, fr * 0.6, fr * 0.5));
    // long hair behind the head for the women
    if (female) {
        p.setBrush(hair[n]);
        // Every third woman (n = 0, 3, 6, 9) gets longer hair. It must be painted before the face,
        // or it would cover it.
        QPainterPath back;
        back.addRoundedRect(QRectF(cx - fr * 1.25, cy - fr * 1.15, fr * 2.5, fr * (n % 3 == 0 ? 2.5 : 2.1)),
                            fr * 0.9, fr * 0.9);
        p.drawPath(back);
    }
    // face
    p.setBrush(sk);
    p.drawEllipse(QPointF(cx, cy), fr, fr * 1.1);
    p.drawEllipse(QPointF(cx - fr, cy + 2), fr * 0.18, fr * 0.25);
    p.drawEllipse(QPointF(cx + fr, cy + 2), fr * 0.18, fr * 0.25);
    // hair on top
    p.setBrush(hair[n]);
    // The outline starts beside one temple, arches over the skull to the other side and returns
    // along the forehead. The return curve forms the fringe: lopsided for the women, even for the
    // men.
    QPainterPath top;
    top.moveTo(cx - fr * 1.05, cy);
    top.cubicTo(cx - fr * 1.2, cy - fr * 1.6, cx + fr * 1.2, cy - fr * 1.6, cx + fr * 1.05, cy);
    if (female) {
        top.cubicTo(cx + fr * 0.6, cy - fr * 0.9, cx - fr * 0.2, cy - fr * 0.8, cx - fr * 1.05, cy);
    } else {
        // The smaller value pulls the fringe further down the forehead, so odd and even numbers
        // get different haircuts.
        const double cut = n % 2 ? 0.55 : 0.7;
        top.cubicTo(cx + fr * 0.8, cy - fr * cut, cx - fr * 0.8, cy - fr * cut, cx - fr * 1.05, cy);
    }
    p.drawPath(top);
    if (female && n % 2 == 1) { // a bow
        p.setBrush(QColor(0xe0, 0x30, 0x60));
        p.drawEllipse(QPointF(cx + fr * 0.75, cy - fr * 0.95), fr * 0.25, fr * 0.15);
        p.drawEllipse(QPointF(cx + fr * 1.05, cy - fr * 0.8), fr * 0.25, fr * 0.15);
    }
    if (!female && n % 4 == 3) { // a cap
        // The cap takes its colour from another shirt, so it differs from the man's own. It falls
        // to n = 3 and n = 7, and for 7 the sum is 10, which the remainder wraps to 0.
        p.setBrush(shirt[(n + 3) % 10]);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, hence
        // the factor 16 here and in the arcs below. This chord is the upper half of its ellipse.
        p.drawChord(QRectF(cx - fr * 1.1, cy - fr * 1.35, fr * 2.2, fr * 1.6), 0, 180 * 16);
        p.drawRoundedRect(QRectF(cx - fr * 0.2, cy - fr * 0.62, fr * 1.5, fr * 0.2), 3, 3);
    }
    // eyes, brows, mouth
    p.setBrush(kInk);
    const double ey = cy - fr * 0.05;
    p.drawEllipse(QPointF(cx - fr * 0.38, ey), fr * 0.1, fr * 0.13);
    p.drawEllipse(QPointF(cx + fr * 0.38, ey), fr * 0.1, fr * 0.13);
    p.setPen(QPen(hair[n], 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx - fr * 0.55, ey - fr * 0.28), QPointF(cx - fr * 0.22, ey - fr * 0.32));
    p.drawLine(QPointF(cx + fr * 0.22, ey - fr * 0.32), QPointF(cx + fr * 0.55, ey - fr * 0.28));
    // Falls to n = 2, 5 and 8. The brush has to be empty, or the lenses would cover the eyes
    // already drawn.
    if (!female && n % 3 == 2) { // glasses
        p.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(cx - fr * 0.38, ey), fr * 0.24, fr * 0.2);
        p.drawEllipse(QPointF(cx + fr * 0.38, ey), fr * 0.24, fr * 0.2);
        p.drawLine(QPointF(cx - fr * 0.14, ey), QPointF(cx + fr * 0.14, ey));
    }
    p.setPen(QPen(QColor(0xb0, 0x40, 0x40), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const double my = cy + fr * 0.48;
    // Numbers 1, 4 and 7 get an open mouth, the filled lower half of an ellipse; the others get a
    // curved line from 200 to 340 degrees, a smile.
    if (n % 3 == 1) {
        p.setBrush(QColor(0xc0, 0x40, 0x40));
        p.drawChord(QRectF(cx - fr * 0.3, my - fr * 0.2, fr * 0.6, fr * 0.4), 180 * 16, 180 * 16);
    } else {
        p.drawArc(QRectF(cx - fr * 0.32, my - fr * 0.2, fr * 0.64, fr * 0.3), 200 * 16, 140 * 16);
    }
    if (female) { // cheeks
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xf0, 0x80, 0x80, 90));
        p.drawEllipse(QPointF(cx - fr * 0.6, cy + fr * 0.3), fr * 0.17, fr * 0.11);
        p.drawEllipse(QPointF(cx + fr * 0.6, cy + fr * 0.3), fr * 0.17, fr * 0.11);
    }
    p.end();
    return img;
}

// ---- VIP badges and window ----

QColor LevelColor(int level) {
    // Index 0 is a grey for no level; 1 to 6 are the levels the badges and windows use.
    static const QColor c[7] = {QColor(0x90, 0x90, 0x90), QColor(0x5a, 0xa8, 0x40), QColor(0x30, 0x90, 0xd0),
                                QColor(0x80, 0x50, 0xd0), QColor(0xe0, 0x80, 0x10), QColor(0xe0, 0x30, 0x30),
                                QColor(0xe8, 0xb8, 0x10)};
    // A level out of range gets the nearest end colour instead of reading outside the table.
    return c[std::clamp(level, 0, 6)];
}

// Outlines three spikes, the middle one highest, over a base slightly narrower than the top. It
// leaves its own pen and brush set in the painter, so a caller must choose its own again before
// drawing on.
void Crown(QPainter& p, const QRectF& r, QColor col) {
    QPolygonF c;
    const double l = r.left(), t = r.top(), w = r.width(), h = r.height();
    c << QPointF(l, t + h * 0.3) << QPointF(l + w * 0.25, t + h * 0.62) << QPointF(l + w * 0.5, t)
      << QPointF(l + w * 0.75, t + h * 0.62) << QPointF(l + w, t + h * 0.3) << QPointF(l + w * 0.88, t + h)
      << QPointF(l + w * 0.12, t + h);
    p.setPen(QPen(col.darker(170), 1));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, col.lighter(150));
    g.setColorAt(1, col.darker(110));
    p.setBrush(g);
    p.drawPolygon(c);
}

QImage VipBadge(const Pictures::Entry& s) {
    // The same formulas as in Pictures::Table, which writes level and phase into the description.
    // Id 913 gives level 4, phase 1.
    const int level = std::clamp((s.id - 897) / 4, 1, 6);
    const int phase = (s.id - 896) % 4;
    QImage img = Canvas(s);
    QPainter p;
    Paint::Begin(p, img);
    const QColor col = LevelColor(level);
    // The crown comes first because the plate starts at 9.5 and hides the crown's lower edge.
    Crown(p, QRectF(2, 1, s.w - 4, 10), kGold);
    QRadialGradient g(QPointF(s.w / 2.0, 15), 11);
    g.setColorAt(0, col.lighter(150));
    g.setColorAt(1, col.darker(120));
    p.setPen(QPen(col.darker(180), 1));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1.5, 9.5, s.w - 3, s.h - 11), 5, 5);
    Paint::Text(p, QRectF(3, 11, s.w - 6, s.h - 14), QStringLiteral("V%1").arg(level), Qt::white, Fit::Tight,
                0.6, col.darker(200), 0.8);
    // the glint moves between phases so the badge sparkles when the pictures alternate
    if (phase % 2 == 1) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 220));
        // The glint is near the left edge in phase 1 and near the right edge in phase 3; phases 0
        // and 2 have none, so it blinks as well as moves.
        const QPointF c(phase == 1 ? 6 : s.w - 6, 12);
        QPolygonF star;
        for (int k = 0; k < 8; ++k) {
            // Eight corners at 45 degree steps, alternately 3.5 and 1 pixel from the centre, make
            // a star with four points.
            const double a = k * M_PI / 4, rr = k % 2 ? 1.0 : 3.5;
            star << QPointF(c.x() + std::cos(a) * rr, c.y() + std::sin(a) * rr);
        }
        p.drawPolygon(star);
    }
    p.end();
    return img;
}

// Every level lists the same perks; the level changes the colour and the number. It is the
// distance from 420, so 421 is level 1.
QImage VipWindow(const Pictures::Entry& s) {
    const int level = s.id - 420;
    QImage img = Canvas(s);
    QPainter p;
    Paint::Begin(p, img);
    const QColor col = LevelColor(level);
    Paint::Panel(p, Full(s), U("会员特权"), Paint::Mix(col, QColor(0x40, 0x10, 0x10), 0.55), kGold);
    Crown(p, QRectF(s.w / 2.0 - 40, 48, 80, 50), kGold);
    Paint::Text(p, QRectF(40, 104, s.w - 80, 44), QStringLiteral("VIP %1").arg(level), Qt::white, Fit::Em,
                1.2, col.darker(200), 2);
    static const char* perks[3] = {"专属标识", "每日赠送金币", "动态表情免费"};
    for (int i = 0; i < 3; ++i)
        Paint::Text(p, QRectF(60, 158 + i * 22, s.w - 120, 18), U(perks[i]), QColor(0xff, 0xec, 0xb0),
                    Fit::Em, 0.3);
    p.end();
    return img;
}

// ---- emoticons ----

QImage Emoticon(const Pictures::Entry& s, int f) {
    const int n = s.id - 667; // 1 to 18
    // The time runs from 0 and stops short of 1, at 7/8 for eight frames. The next frame is the
    // first one again, so the loop has no doubled frame.
    const double t = f / double(s.frames);
    // One full swing per loop. Where the code takes its absolute value, the movement peaks twice
    // per loop, in frames 2 and 6 of eight.
    const double wave = std::sin(t * 2 * M_PI);
    QImage img = Canvas(s);
    QPainter p;
    Paint::Begin(p, img);
    double bounce = 0;
    // Negative because y grows downwards: these faces jump by up to 5 pixels.
    if (n == 1 || n == 14 || n == 18) bounce = -std::abs(wave) * 5;
    // The bounce is part of the centre, and eyes and mouth are placed from that centre, so they
    // ride along with the face.
    double cx = s.w / 2.0, cy = s.h / 2.0 + 2 + bounce, R = 30;
    if (n == 4) R = 30 + std::abs(wave) * 2; // angry: swelling
    QColor faceCol(0xff, 0xd2, 0x3a);
    // The red share swings between 0.4 and 0.7 in step with the swelling.
    if (n == 4) faceCol = Paint::Mix(faceCol, QColor(0xf0, 0x50, 0x30), 0.4 + 0.3 * std::abs(wave));
    if (n == 8) faceCol = QColor(0xf4, 0xd8, 0x70);
    QRadialGradient g(QPointF(cx - 8, cy - 10), R * 1.4);
    g.setColorAt(0, faceCol.lighter(125));
    g.setColorAt(1, faceCol.darker(120));
    p.setPen(QPen(faceCol.darker(170), 1.5));
    p.setBrush(g);
    if (n == 12) { // dizzy: the head wobbles
        // Turns the drawing about the face centre by up to 10 degrees either way. The transform is
        // left in place on purpose of the features: eyes and mouth drawn later tilt with the head.
        p.translate(cx, cy);
        p.rotate(wave * 10);
        p.translate(-cx, -cy);
    }
    p.drawEllipse(QPointF(cx, cy), R, R);
    const double ex = 11, ey = cy - 6;
    // The shared features below read the face position by reference and leave their own pen and
    // brush behind, so each case sets both again before drawing something of its own. The added
    // 0.6 keeps a nearly closed eye visible as a thin line.
    auto eyes = [&](double open) {
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        p.drawEllipse(QPointF(cx - ex, ey), 3.6, 5 * open + 0.6);
        p.drawEllipse(QPointF(cx + ex, ey), 3.6, 5 * open + 0.6);
    };
    // Arcs over the upper side of a small ellipse, so the eyes look squeezed shut by a laugh.
    auto happyEyes = [&]() {
        p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(cx - ex - 5, ey - 3, 10, 8), 20 * 16, 140 * 16);
        p.drawArc(QRectF(cx + ex - 5, ey - 3, 10, 8), 20 * 16, 140 * 16);
    };
    // With open above 0 the mouth is a filled half ellipse that gets deeper as open grows; with 0
    // it is a single curved line.
    auto smile = [&](double wide, double open) {
        p.setPen(QPen(QColor(0x80, 0x20, 0x10), 2.4, Qt::SolidLine, Qt::RoundCap));
        if (open > 0) {
            p.setBrush(QColor(0xb0, 0x20, 0x20));
            p.drawChord(QRectF(cx - wide, cy + 2, wide * 2, 14 + open * 6), 180 * 16, 180 * 16);
        } else {
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(cx - wide, cy + 2, wide * 2, 14), 200 * 16, 140 * 16);
        }
    };
    // The upper part of an ellipse, set lower than the smile, so the corners of the mouth turn
    // down.
    auto frown = [&]() {
        p.setPen(QPen(QColor(0x80, 0x20, 0x10), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(cx - 10, cy + 10, 20, 12), 30 * 16, 120 * 16);
    };
    p.setPen(Qt::NoPen);
    // Chooses features by number; the head is already painted, so whatever is drawn here lies on
    // top of it.
    switch (n) {
    case 1:
        eyes(1);
        smile(12, 0);
        break; // smile, bouncing
    case 2:    // laugh
        happyEyes();
        smile(15, 0.6 + 0.4 * std::abs(wave));
        break;
    case 3: { // cry, tears falling
        happyEyes();
        frown();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x50, 0xa8, 0xf0));
        // Each tear falls twice per loop over 22 pixels. The right one is half a fall ahead: when
        // the left has dropped 5.5 pixels, the right is at 16.5.
        const double drop = std::fmod(t * 2, 1.0) * 22;
        p.drawEllipse(QPointF(cx - ex - 2, ey + 8 + drop), 3, 4.5);
        p.drawEllipse(QPointF(cx + ex + 2, ey + 8 + std::fmod(drop + 11, 22)), 3, 4.5);
        break;
    }
    case 4: // angry
        eyes(0.8);
        p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
        // The outer ends are 5 pixels higher than the inner ones, which gives the scowl.
        p.drawLine(QPointF(cx - ex - 7, ey - 12), QPointF(cx - ex + 5, ey - 7));
        p.drawLine(QPointF(cx + ex + 7, ey - 12), QPointF(cx + ex - 5, ey - 7));
        frown();
        break;
    case 5: { // love: heart eyes, a heart rising
        // Two mirrored curves, from the tip at the bottom up over each lobe to the notch between
        // them.
        auto heart = [&](QPointF c, double sz, QColor col) {
            QPainterPath h;
            h.moveTo(c.x(), c.y() + sz * 0.9);
            h.cubicTo(c.x() - sz * 1.6, c.y() - sz * 0.2, c.x() - sz * 0.6, c.y() - sz * 1.3, c.x(),
                      c.y() - sz * 0.4);
            h.cubicTo(c.x() + sz * 0.6, c.y() - sz * 1.3, c.x() + sz * 1.6, c.y() - sz * 0.2, c.x(),
                      c.y() + sz * 0.9);
            p.setPen(Qt::NoPen);
            p.setBrush(col);
            p.drawPath(h);
        };
        const double beat = 5 + std::abs(wave) * 1.5;
        heart(QPointF(cx - ex, ey), beat, QColor(0xe0, 0x20, 0x40));
        heart(QPointF(cx + ex, ey), beat, QColor(0xe0, 0x20, 0x40));
        smile(11, 0);
        // The heart climbs and fades together: halfway through the loop it is 7 pixels up with an
        // alpha of 127.
        heart(QPointF(cx + 26, cy - 22 - t * 14), 5, QColor(0xf0, 0x50, 0x80, int(255 * (1 - t))));
        break;
    }
    case 6: // wink
        p.setBrush(kInk);
        p.drawEllipse(QPointF(cx - ex, ey), 3.6, 5.6);
        p.setPen(QPen(kInk, 2.6, Qt::SolidLine, Qt::RoundCap));
        // The right eye is a line while the swing is above zero, about half of the loop, and a
        // normal eye for the rest.
        if (wave > 0)
            p.drawLine(QPointF(cx + ex - 5, ey), QPointF(cx + ex + 5, ey));
        else {
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(cx + ex, ey), 3.6, 5.6);
        }
        smile(12, 0);
        break;
    case 7: // surprised
        eyes(1.2);
        p.setPen(QPen(QColor(0x80, 0x20, 0x10), 2));
        p.setBrush(QColor(0x90, 0x20, 0x20));
        p.drawEllipse(QPointF(cx, cy + 14), 5 + std::abs(wave) * 3, 6 + std::abs(wave) * 3);
        break;
    case 8: { // sleepy: zzz rising
        p.setPen(QPen(kInk, 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(cx - ex - 5, ey), QPointF(cx - ex + 5, ey));
        p.drawLine(QPointF(cx + ex - 5, ey), QPointF(cx + ex + 5, ey));
        p.setBrush(QColor(0x90, 0x30, 0x20));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(cx, cy + 14), 4, 3);
        for (int k = 0; k < 3; ++k) {
            // Three letters spaced a third of a loop apart; the remainder sends each one back to
            // the start when it reaches the top. In frame 2 of eight they stand at 0.25, 0.58 and
            // 0.92 of the way, larger and paler the further they are.
            const double u = std::fmod(t + k / 3.0, 1.0);
            Paint::Text(p, QRectF(cx + 18 + u * 10, cy - 20 - u * 22, 8 + u * 6, 8 + u * 6),
                        QStringLiteral("Z"), QColor(0x30, 0x50, 0xc0, int(255 * (1 - u * 0.7))), Fit::Tight,
                        0.5);
        }
        break;
    }
    case 9: { // cool: sunglasses slide down
        // The glasses start 8 pixels too high and reach the eyes halfway through the loop: -8 in
        // frame 0, -4 in frame 2, 0 from frame 4 on.
        const double slide = std::min(1.0, t * 2) * 8 - 8;
        smile(11, 0);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x10, 0x10, 0x18));
        p.drawRoundedRect(QRectF(cx - ex - 8, ey - 5 + slide, 15, 10), 4, 4);
        p.drawRoundedRect(QRectF(cx + ex - 7, ey - 5 + slide, 15, 10), 4, 4);
        p.drawRect(QRectF(cx - 4, ey - 3 + slide, 8, 2.5));
        break;
    }
    case 10: // shy: blushing
        happyEyes();
        smile(7, 0);
        p.setPen(Qt::NoPen);
        // The blush pulses between alpha 90 and 180, so the skin shows through it at its strongest
        // too.
        p.setBrush(QColor(0xf0, 0x50, 0x60, 90 + int(90 * std::abs(wave))));
        p.drawEllipse(QPointF(cx - 17, cy + 6), 7, 4.5);
        p.drawEllipse(QPointF(cx + 17, cy + 6), 7, 4.5);
        break;
    case 11: { // sweat
        eyes(0.7);
        p.setPen(QPen(QColor(0x80, 0x20, 0x10), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(cx - 9, cy + 15), QPointF(cx + 9, cy + 15));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x60, 0xb8, 0xf8));
        const double drop = t * 12;
        p.drawEllipse(QPointF(cx + 22, cy - 18 + drop), 3.5, 5);
        break;
    }
    case 12: { // dizzy: spiral eyes
        p.setPen(QPen(kInk, 1.8));
        p.setBrush(Qt::NoBrush);
        // The loop runs once for the left eye and once for the right. Multiplying the time by e
        // makes the two spirals turn in opposite directions.
        for (int e = -1; e <= 1; e += 2) {
            QPainterPath sp;
            const QPointF c(cx + e * ex, ey);
            for (int k = 0; k <= 24; ++k) {
                // Twenty-four steps of half a radian make almost two turns, with the radius
                // growing to about 6.7 pixels.
                const double a = k * 0.5 + t * 2 * M_PI * e, rr = k * 0.28;
                const QPointF pt(c.x() + std::cos(a) * rr, c.y() + std::sin(a) * rr);
                if (k == 0)
                    sp.moveTo(pt);
                else
                    sp.lineTo(pt);
            }
            p.drawPath(sp);
        }
        frown();
        break;
    }
    case 13: { // kiss
        happyEyes();
        p.setPen(QPen(QColor(0xc0, 0x20, 0x40), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Two left half circles, one above the other, make the puckered lips.
        p.drawArc(QRectF(cx - 4, cy + 8, 8, 6), 90 * 16, 180 * 16);
        p.drawArc(QRectF(cx - 4, cy + 14, 8, 6), 90 * 16, 180 * 16);
        Paint::Text(p, QRectF(cx + 14 + t * 8, cy - 4 - t * 14, 12, 12), U("♥"), QColor(0xe0, 0x20, 0x50),
                    Fit::Tight);
        break;
    }
    case 14: { // thumbs up
        eyes(1);
        smile(12, 0);
        p.setPen(QPen(QColor(0x90, 0x60, 0x10), 1.2));
        p.setBrush(QColor(0xff, 0xc8, 0x40));
        // The bounce is added here as well, because the hand is placed from the bottom edge and
        // not from the face centre.
        const double y = s.h - 22 + bounce;
        p.drawRoundedRect(QRectF(s.w - 28, y, 18, 16), 4, 4);
        p.drawRoundedRect(QRectF(s.w - 24, y - 12, 7, 14), 3, 3);
        break;
    }
    case 15: { // applause: two hands clapping
        happyEyes();
        smile(12, 0.5);
        // The hands are closest when the swing passes zero, so they clap twice per loop; between
        // claps the gap grows from 4 to 12.
        const double gap = 4 + std::abs(wave) * 8;
        p.setPen(QPen(QColor(0x90, 0x60, 0x10), 1.2));
        p.setBrush(QColor(0xff, 0xc8, 0x40));
        p.drawEllipse(QPointF(cx - gap - 6, s.h - 12), 8, 10);
        p.drawEllipse(QPointF(cx + gap + 6, s.h - 12), 8, 10);
        break;
    }
    case 16: { // bye: a waving hand
        eyes(1);
        smile(10, 0);
        p.save();
        p.translate(s.w - 14, cy + 8);
        // The hand is drawn wholly above the moved origin, so it swings up to 25 degrees either
        // way about its lower end like a wrist.
        p.rotate(wave * 25);
        p.setPen(QPen(QColor(0x90, 0x60, 0x10), 1.2));
        p.setBrush(QColor(0xff, 0xc8, 0x40));
        p.drawRoundedRect(QRectF(-7, -22, 14, 20), 5, 5);
        p.restore();
        break;
    }
    case 17: { // money eyes
        const QColor gold(0xe0, 0x9a, 0x00);
        // The signs grow from 12 to 15 pixels; half of the size is subtracted at each eye to keep
        // them centred.
        const double sz = 12 + std::abs(wave) * 3;
        Paint::Text(p, QRectF(cx - ex - sz / 2, ey - sz / 2, sz, sz), U("¥"), QColor(0x10, 0x90, 0x30),
                    Fit::Tight, 1);
        Paint::Text(p, QRectF(cx + ex - sz / 2, ey - sz / 2, sz, sz), U("¥"), QColor(0x10, 0x90, 0x30),
                    Fit::Tight, 1);
        smile(13, 0.5);
        p.setPen(QPen(gold.darker(150), 1));
        p.setBrush(gold);
        p.drawEllipse(QPointF(12, 16 + t * 10), 6, 6);
        break;
    }
    default: { // victory sign
        eyes(1);
        smile(12, 0.4);
        p.setPen(QPen(QColor(0x90, 0x60, 0x10), 1.2));
        p.setBrush(QColor(0xff, 0xc8, 0x40));
        p.save();
        p.translate(s.w - 16, s.h - 14 + bounce);
        p.drawRoundedRect(QRectF(-8, -4, 16, 12), 4, 4);
        // Rotations add up: the first finger leans 15 degrees to the left, and the 30 that follow
        // put the second one 15 degrees to the right.
        p.rotate(-15);
        p.drawRoundedRect(QRectF(-7, -20, 5, 18), 2, 2);
        p.rotate(30);
        p.drawRoundedRect(QRectF(2, -20, 5, 18), 2, 2);
        p.restore();
        break;
    }
    }
    p.end();
    return img;
}

// ---- goods, exchange entries, small icons ----

QImage GoodsIcon(const Pictures::Entry& s, int n) {
    // Both tables have 21 rows: row 0 is for any other goods, and rows 1 to 20 match the goods
    // number.
    static const QColor col[21] = {
        QColor(0xe0, 0xb0, 0x20), QColor(0xe0, 0xb0, 0x20), QColor(0xb0, 0xb8, 0xc8),
        QColor(0xd0, 0x40, 0x30), QColor(0xd0, 0x40, 0x80), QColor(0x40, 0x90, 0xd0),
        QColor(0x40, 0xc0, 0xa0), QColor(0xe0, 0x80, 0x20), QColor(0x80, 0x60, 0xc0),
        QColor(0x30, 0xa0, 0x50), QColor(0xc0, 0x30, 0x60), QColor(0x50, 0x70, 0xc0),
        QColor(0xa0, 0x70, 0x30), QColor(0x20, 0x90, 0x90), QColor(0xc0, 0x90, 0x20),
        QColor(0x90, 0x30, 0x30), QColor(0x60, 0x60, 0x60), QColor(0x30, 0x60, 0x30),
        QColor(0xd0, 0x60, 0x60), QColor(0x50, 0x50, 0x90), QColor(0x80, 0x80, 0x20)};
    static const char* name[21] = {"物", "金", "银", "烟", "礼", "具", "宝", "叭", "票", "九", "十",
                                   "卡", "书", "茶", "酒", "花", "扇", "玉", "灯", "琴", "棋"};
    // A number past 20 is drawn like goods 20, and a negative one like the general icon, so the
    // lookups stay within the tables.
    const int k = std::clamp(n, 0, 20);
    // Unlike most pictures this one has a solid background. Two of these icons are saved as JPEG,
    // a format without transparency.
    QImage img = Canvas(s, QColor(0x3a, 0x22, 0x12));
    QPainter p;
    Paint::Begin(p, img);
    QRadialGradient g(QPointF(s.w * 0.4, s.h * 0.35), s.w * 0.6);
    g.setColorAt(0, col[k].lighter(160));
    g.setColorAt(1, col[k].darker(120));
    p.setPen(QPen(col[k].darker(180), 1));
    p.setBrush(g);
    // The pack replaces the round disc for goods 3; the character on top is placed the same way
    // for both shapes.
    if (k == 3) { // cigarettes: a pack
        p.drawRoundedRect(QRectF(s.w * 0.25, s.h * 0.15, s.w * 0.5, s.h * 0.72), 3, 3);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(s.w * 0.3, s.h * 0.08, s.w * 0.1, s.h * 0.14));
        p.drawRect(QRectF(s.w * 0.45, s.h * 0.05, s.w * 0.1, s.h * 0.17));
    } else {
        p.drawEllipse(QRectF(s.w * 0.16, s.h * 0.1, s.w * 0.68, s.h * 0.74));
    }
    Paint::Text(p, QRectF(s.w * 0.26, s.h * 0.25, s.w * 0.48, s.h * 0.44), U(name[k]), Qt::white, Fit::Tight,
                0.8, col[k].darker(200), 1);
    p.end();
    return img;
}

QImage ExchangeEntry(const Pictures::Entry& s, int e) {
    QImage img = Canvas(s);
    QPainter p;
    Paint::Begin(p, img);
    // Hue steps of 37 degrees keep neighbouring entries apart in colour; entry 10 reaches 370 and
    // wraps to 10.
    const QColor col = QColor::fromHsv((e * 37) % 360, 140, 200);
    QLinearGradient g(0, 0, 0, s.h);
    g.setColorAt(0, QColor(0xfa, 0xf4, 0xe0));
    g.setColorAt(1, QColor(0xe0, 0xd4, 0xb0));
    p.setPen(QPen(QColor(0x9a, 0x7a, 0x40), 2));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(1, 1, s.w - 2, s.h - 2), 8, 8);
    QRadialGradient jade(QPointF(s.w * 0.42, s.h * 0.38), s.w * 0.4);
    jade.setColorAt(0, QColor(0x9a, 0xf0, 0xb0));
    jade.setColorAt(1, QColor(0x18, 0x8a, 0x48));
    p.setPen(QPen(QColor(0x10, 0x60, 0x30), 1.5));
    // Odd entries are jade green and carry 翠, even ones take the computed hue and carry 礼. Every
    // third is a rounded square, so entry 6 is a square with hue 222.
    p.setBrush(e % 2 ? QBrush(jade) : QBrush(col));
    if (e % 3 == 0)
        p.drawRoundedRect(QRectF(24, 16, 52, 52), 10, 10);
    else
        p.drawEllipse(QRectF(22, 14, 56, 56));
    Paint::Text(p, QRectF(34, 26, 32, 32), e % 2 ? U("翠") : U("礼"), Qt::white, Fit::Tight, 1.0,
                QColor(0x20, 0x40, 0x20), 1);
    Paint::Text(p, QRectF(10, 74, 80, 18), QStringLiteral("No.%1").arg(e), QColor(0x6a, 0x3a, 0x10), Fit::Em,
                0.3);
    p.end();
    return img;
}

QImage SmallIcon(const Pictures::Entry& s, const QString& kind, bool hover) {
    QImage img = Canvas(s);
    QPainter p;
    Paint::Begin(p, img);
    const QColor bg = hover ? QColor(0xf0, 0xc0, 0x50) : QColor(0xc8, 0x94, 0x40);
    p.setPen(QPen(bg.darker(170), 1));
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(0.5, 0.5, s.w - 1, s.h - 1), 3, 3);
    p.setPen(QPen(QColor(0x3a, 0x20, 0x08), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const double w = s.w, h = s.h;
    // The mark is chosen by comparing captions, so the texts in DrawPicture must match these
    // exactly. A caption not found here gets the cross, and that is how 关闭 is drawn.
    if (kind == "屏蔽") {
        p.drawEllipse(QPointF(w / 2, h / 2), h * 0.32, h * 0.32);
        p.drawLine(QPointF(w / 2 - h * 0.22, h / 2 + h * 0.22), QPointF(w / 2 + h * 0.22, h / 2 - h * 0.22));
    } else if (kind == "放大") {
        p.drawEllipse(QPointF(w * 0.42, h * 0.42), h * 0.26, h * 0.26);
        p.drawLine(QPointF(w * 0.6, h * 0.62), QPointF(w * 0.82, h * 0.84));
    } else if (kind == "拍照" || kind == "像册") {
        p.drawRoundedRect(QRectF(w * 0.18, h * 0.3, w * 0.64, h * 0.5), 1.5, 1.5);
        p.drawEllipse(QPointF(w / 2, h * 0.55), h * 0.15, h * 0.15);
        // The album mark is the camera's outline with one more line above it.
        if (kind == "像册") p.drawLine(QPointF(w * 0.26, h * 0.2), QPointF(w * 0.74, h * 0.2));
    } else if (kind == "视频开关") {
        p.drawRect(QRectF(w * 0.15, h * 0.3, w * 0.45, h * 0.42));
        p.drawLine(QPointF(w * 0.62, h * 0.5), QPointF(w * 0.86, h * 0.32));
        p.drawLine(QPointF(w * 0.62, h * 0.5), QPointF(w * 0.86, h * 0.7));
    } else if (kind == "加为好友") {
        p.drawEllipse(QPointF(w * 0.38, h * 0.36), h * 0.16, h * 0.16);
        p.drawArc(QRectF(w * 0.14, h * 0.55, w * 0.48, h * 0.5), 0, 180 * 16);
        p.drawLine(QPointF(w * 0.72, h * 0.3), QPointF(w * 0.72, h * 0.62));
        p.drawLine(QPointF(w * 0.58, h * 0.46), QPointF(w * 0.86, h * 0.46));
    } else { // a cross
        p.drawLine(QPointF(w * 0.3, h * 0.28), QPointF(w * 0.7, h * 0.72));
        p.drawLine(QPointF(w * 0.7, h * 0.28), QPointF(w * 0.3, h * 0.72));
    }
    p.end();
    return img;
}

QImage Stamp(const Pictures::Entry& s, const QString& text, QColor col) {
    QImage img = Canvas(s);
    QPainter p;
    Paint::Begin(p, img);
    // Tilts everything that follows by 8 degrees anticlockwise about the picture's centre. Without
    // moving the origin there first, the stamp would swing out of the canvas corner.
    p.translate(s.w / 2.0, s.h / 2.0);
    p.rotate(-8);
    p.translate(-s.w / 2.0, -s.h / 2.0);
    p.setPen(QPen(col, 3));
    p.setBrush(QColor(255, 255, 255, 40));
    p.drawRoundedRect(QRectF(6, 6, s.w - 12, s.h - 12), 8, 8);
    // The brush is still the faint white from before, so the inner frame gets a second layer of
    // it.
    p.setPen(QPen(col, 1));
    p.drawRoundedRect(QRectF(10, 10, s.w - 20, s.h - 20), 5, 5);
    Paint::Text(p, QRectF(14, 13, s.w - 28, s.h - 26), text, col, Fit::Em, 0.8);
    p.end();
    return img;
}

QImage CloseCross(const Pictures::Entry& s, bool lit) {
    QImage img = Canvas(s);
    QPainter p;
    Paint::Begin(p, img);
    const QColor c = lit ? QColor(0xe8, 0x40, 0x30) : QColor(0xa0, 0x50, 0x30);
    // Measures are fractions of the size, because the same drawing serves the 25 pixel and the 16
    // pixel cross.
    QRadialGradient g(QPointF(s.w * 0.4, s.h * 0.35), s.w * 0.6);
    g.setColorAt(0, c.lighter(150));
    g.setColorAt(1, c.darker(110));
    p.setPen(QPen(c.darker(180), 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(1, 1, s.w - 2, s.h - 2));
    p.setPen(QPen(Qt::white, s.w * 0.12, Qt::SolidLine, Qt::RoundCap));
    // Both axes use fractions of the width, so the picture has to be square.
    const double a = s.w * 0.3, b = s.w * 0.7;
    p.drawLine(QPointF(a, a), QPointF(b, b));
    p.drawLine(QPointF(b, a), QPointF(a, b));
    p.end();
    return img;
}

// Directions are 0 left, 1 up, 2 right and 3 down, as for the bubble tails. Style 2 also greys the
// arrow itself, not just the button behind it.
QImage ArrowButton(const Pictures::Entry& s, int dir, int style, const QString& caption = QString()) {
    QImage img = Canvas(s);
    QPainter p;
    Paint::Begin(p, img);
    const QColor base = QColor(0xa0, 0x5a, 0x20);
    Paint::Button(p, Full(s), base, QString(), style, std::min(s.w, s.h) * 0.25);
    const QColor arrow = style == 2 ? QColor(0xd8, 0xd8, 0xd8) : QColor(0xff, 0xee, 0xb0);
    if (caption.isEmpty()) {
        Paint::Arrow(p, Full(s).adjusted(2, 2, -2, -2), dir, arrow);
    } else {
        Paint::Arrow(p, QRectF(2, 2, s.h - 4, s.h - 4).translated(dir == 2 ? s.w - s.h : 0, 0), dir, arrow);
        const QRectF box =
            dir == 2 ? QRectF(3, 3, s.w - s.h - 2, s.h - 6) : QRectF(s.h - 2, 3, s.w - s.h - 1, s.h - 6);
        Paint::Text(p, box, caption, arrow, Fit::Em, 0.4, base.darker(200), 0.6);
    }
    p.end();
    return img;
}

// ---- frame sheets ----

QImage DigitFrame(int w, int h, int d, QColor c) {
    // Each digit is drawn on an image of its own, so the tight fit and the outline cannot spill
    // into the neighbouring frame of the sheet.
    QImage img = Paint::NewImage(w, h);
    QPainter p;
    Paint::Begin(p, img);
    Paint::Text(p, QRectF(1, 1, w - 2, h - 2), QString::number(d), c, Fit::Tight, 1.5,
                QColor(0x5a, 0x20, 0x00), 1.5);
    p.end();
    return img;
}

// Draws the frames separately and pastes them at their places in one large image. The result is a
// single picture even though the table gives a frame count; the reader has to cut it up by the
// same grid.
QImage Sheet(const Pictures::Entry& s) {
    QImage sheet = Canvas(s);
    QPainter p(&sheet);
    switch (s.id) {
    case 801:
    case 804: {
        // The frame height follows from the sheet: 530 / 10 = 53 for the prize digits and 290 / 10
        // = 29 for the jade digits. Digit 7 of the first sheet starts at y = 371.
        const int fh = s.h / 10;
        for (int d = 0; d < 10; ++d)
            p.drawImage(
                0, d * fh,
                DigitFrame(s.w, fh, d, s.id == 801 ? QColor(0xff, 0xd8, 0x30) : QColor(0x60, 0xf0, 0x90)));
        break;
    }
    case 802: { // banner: three frames with the glow moving
        const int fh = s.h / 3;
        for (int f = 0; f < 3; ++f) {
            QImage fr = Paint::NewImage(s.w, fh);
            QPainter q;
            Paint::Begin(q, fr);
            Paint::Panel(q, QRectF(0, 0, s.w, fh), QString(), QColor(0xa0, 0x18, 0x18), kGold);
            Paint::Text(q, QRectF(20, 14, 110, fh - 28), U("恭喜获奖"), QColor(0xff, 0xe8, 0x80), Fit::Em,
                        1.0, QColor(0x60, 0x00, 0x00), 1.5);
            q.setPen(Qt::NoPen);
            for (int k = 0; k < 6; ++k) {
                // Two of the six lamps are bright in each frame: numbers 0 and 3 in the first, 2
                // and 5 in the second, 1 and 4 in the third. The light seems to travel to the
                // left.
                q.setBrush(QColor(255, 240, 160, (k + f) % 3 == 0 ? 230 : 70));
                q.drawEllipse(QPointF(140 + k * 80, fh - 12), 4, 4);
            }
            q.end();
            p.drawImage(0, f * fh, fr);
        }
        break;
    }
    case 803: { // finished jade task: a jade ring that turns and shines, 16 frames
        // Four square frames fit across the sheet, 1400 / 4 = 350, and the same side is used for
        // the height.
        const int fw = s.w / 4;
        for (int f = 0; f < 16; ++f) {
            QImage fr = Paint::NewImage(fw, fw);
            QPainter q;
            Paint::Begin(q, fr);
            const QPointF c(fw / 2.0, fw / 2.0);
            q.setPen(Qt::NoPen);
            for (int k = 0; k < 12; ++k) { // rays
                q.save();
                q.translate(c);
                // Sixteen steps of 3.75 degrees make 60, twice the spacing of the rays, so the
                // last frame leads back into the first without a jump.
                q.rotate(k * 30 + f * 3.75);
                q.setBrush(QColor(255, 230, 120, 60));
                QPolygonF ray;
                ray << QPointF(0, 0) << QPointF(-14, -fw * 0.48) << QPointF(14, -fw * 0.48);
                q.drawPolygon(ray);
                q.restore();
            }
            QRadialGradient g(QPointF(c.x() - 30, c.y() - 30), fw * 0.45);
            g.setColorAt(0, QColor(0xb0, 0xff, 0xc8));
            g.setColorAt(1, QColor(0x10, 0x80, 0x40));
            q.setBrush(g);
            QPainterPath ring;
            // The height swings between 0.7 and 1 of the width and completes one swing in 16
            // frames. Outer and inner ellipse use the same factor, so the ring seems to tip as a
            // whole.
            ring.addEllipse(c, fw * 0.3, fw * 0.3 * (0.85 + 0.15 * std::cos(f * M_PI / 8)));
            ring.addEllipse(c, fw * 0.14, fw * 0.14 * (0.85 + 0.15 * std::cos(f * M_PI / 8)));
            // With this fill rule the inner ellipse becomes a hole in the outer one.
            ring.setFillRule(Qt::OddEvenFill);
            q.drawPath(ring);
            Paint::Text(q, QRectF(40, fw * 0.78, fw - 80, fw * 0.16), U("任务完成"), QColor(0xff, 0xf0, 0x90),
                        Fit::Em, 1.5, QColor(0x40, 0x20, 0x00), 2);
            q.end();
            // Frames fill the sheet row by row: frame 6 goes to column 2, row 1, at (700, 350).
            p.drawImage((f % 4) * fw, (f / 4) * fw, fr);
        }
        break;
    }
    default: { // 805 result box
        QPainter q;
        // An image can have one active painter at a time, so the first must let go before the
        // second starts on the same sheet. This case ends its own painter and returns from here.
        p.end();
        Paint::Begin(q, sheet);
        Paint::Panel(q, Full(s), QString(), QColor(0x1a, 0x50, 0x30), kGold);
        Paint::Text(q, QRectF(20, 28, 110, 28), U("获得翡翠"), QColor(0xff, 0xf0, 0xb0), Fit::Em, 0.8,
                    QColor(0x00, 0x20, 0x10), 1);
        q.end();
        return sheet;
    }
    }
    p.end();
    return sheet;
}

// ---- window design pictures ----

QImage SkinBitmap(const Pictures::Entry& s) {
    // 46 x 220: left border 0-8, stretchable middle 8-16, right border 38-46; title 0-20, sides 20-212,
    // bottom 212-220
    QImage img = Canvas(s, QColor(0x5a, 0x2c, 0x10));
    QPainter p;
    Paint::Begin(p, img);
    QLinearGradient title(0, 0, 0, 20);
    title.setColorAt(0, QColor(0xc0, 0x6a, 0x28));
    title.setColorAt(1, QColor(0x7a, 0x36, 0x12));
    p.fillRect(QRectF(0, 0, s.w, 20), title);
    // Between the two borders the colour changes only from top to bottom, so the middle strip can
    // be stretched sideways without showing a seam.
    p.fillRect(QRectF(0, 20, 8, 192), QColor(0x7a, 0x36, 0x12));
    p.fillRect(QRectF(38, 20, 8, 192), QColor(0x7a, 0x36, 0x12));
    p.fillRect(QRectF(0, 212, s.w, 8), QColor(0x6a, 0x2e, 0x10));
    p.setPen(QPen(kGold, 1));
    // The half-pixel coordinates put each line in the middle of a pixel: row 19 is the last of the
    // title, column 7 the last of the left border, column 38 the first of the right one, and row
    // 212 the first of the bottom.
    p.drawLine(QPointF(0, 19.5), QPointF(s.w, 19.5));
    p.drawLine(QPointF(7.5, 20), QPointF(7.5, 212));
    p.drawLine(QPointF(38.5, 20), QPointF(38.5, 212));
    p.drawLine(QPointF(0, 212.5), QPointF(s.w, 212.5));
    p.end();
    return img;
}

// Serves the close and minimise buttons. The marks use fixed coordinates made for a picture of 16
// x 16.
QImage SkinButton(const Pictures::Entry& s, bool close, int state) {
    QImage img = Canvas(s);
    QPainter p;
    Paint::Begin(p, img);
    const QColor base = close ? QColor(0xc0, 0x30, 0x20) : QColor(0xa0, 0x60, 0x20);
    // States count 0, 1, 2 for normal, hover and pressed, but the pressed style is 3, since 2
    // means grey.
    Paint::Button(p, Full(s), base, QString(), state == 0 ? 0 : state == 1 ? 1 : 3, 3);
    p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
    if (close) {
        p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
        p.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
    } else {
        p.drawLine(QPointF(4, 11), QPointF(12, 11));
    }
    p.end();
    return img;
}

// The match table and the ordinary table share the cloth; the match table adds its ring and emblem
// on top. The radial fill covers the whole canvas, so the colour given to Canvas doesn't show.
QImage TableBackground(const Pictures::Entry& s) {
    QImage img = Canvas(s, QColor(0x1e, 0x5c, 0x3a));
    QPainter p;
    Paint::Begin(p, img);
    QRadialGradient g(QPointF(s.w / 2.0, s.h * 0.45), s.w * 0.6);
    g.setColorAt(0, QColor(0x2e, 0x80, 0x52));
    g.setColorAt(1, QColor(0x14, 0x44, 0x2a));
    p.fillRect(Full(s), g);
    p.setPen(QPen(QColor(255, 255, 255, 20), 1));
    // Very faint lines on every fourth row give the cloth some texture.
    for (int y = 0; y < s.h; y += 4)
        p.drawLine(0, y, s.w, y);
    if (s.id == 777) { // the match table: a gold ring and the match emblem
        p.setPen(QPen(QColor(0xe0, 0xb0, 0x40, 160), 6));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(150, 120, s.w - 300, s.h - 260), 60, 60);
        Paint::Text(p, QRectF(s.w / 2.0 - 120, s.h / 2.0 - 40, 240, 80), U("比赛"), QColor(255, 230, 150, 60),
                    Fit::Em, 1);
    }
    p.end();
    return img;
}

QImage Design(const Pictures::Entry& s) {
    QImage img = Canvas(s);
    QPainter p;
    Paint::Begin(p, img);
    // Canvas and painter are made before the switch and finished after it, so a case draws and
    // breaks; a return from inside would skip the shared ending.
    switch (s.id) {
    case 2007: {
        Paint::Button(p, Full(s), QColor(0xc0, 0x30, 0x20), QString(), 0, 6);
        Paint::Text(p, QRectF(4, 4, 24, 24), U("麻"), Qt::white, Fit::Tight, 1, QColor(0x60, 0x00, 0x00), 1);
        break;
    }
    case 2010: { // decision clock: an alarm clock on the left, room for the number on the right
        Paint::Button(p, Full(s), QColor(0x30, 0x30, 0x38), QString(), 0, 8);
        p.setPen(QPen(kGold, 2));
        p.setBrush(QColor(0xfa, 0xf0, 0xd8));
        p.drawEllipse(QPointF(22, 20), 13, 13);
        p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(22, 20), QPointF(22, 11));
        p.drawLine(QPointF(22, 20), QPointF(29, 23));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x10, 0x10, 0x10));
        p.drawRoundedRect(QRectF(44, 6, 32, 26), 4, 4);
        break;
    }
    case 2011: {
        // A doubling hand lays its badge and number over the frame's upper left and its two small dice along
        // the top edge, up to 44 px in at either table size (the small table moves the frame in from the
        // screen's edge): the title keeps the top right corner.
        Paint::Panel(p, Full(s), QString(), QColor(0x6a, 0x2a, 0x10), kGold);
        // The title box starts at 46, just past the 44 pixels that the badge and the dice may
        // cover.
        Paint::Text(p, QRectF(46, 5, s.w - 50, 15), U("宝牌"), QColor(0xff, 0xe0, 0x80), Fit::Em, 0.6,
                    QColor(0x40, 0x10, 0x00), 1.0);
        p.setPen(QPen(kGold.darker(130), 1, Qt::DashLine));
        p.setBrush(QColor(0, 0, 0, 60));
        // The dashed place for the tile is centred across the frame: (76 - 38) / 2 = 19.
        p.drawRect(QRectF(19, 58, 38, 58));
        break;
    }
    case 2012: {
        p.setPen(QPen(QColor(0x10, 0x60, 0x20), 2));
        QRadialGradient g(QPointF(18, 16), 30);
        g.setColorAt(0, QColor(0x80, 0xe8, 0x80));
        g.setColorAt(1, QColor(0x20, 0x90, 0x30));
        p.setBrush(g);
        p.drawEllipse(QRectF(2, 2, s.w - 4, s.h - 4));
        Paint::Text(p, QRectF(9, 12, s.w - 18, s.h - 24), U("准备"), Qt::white, Fit::Em, 0.8,
                    QColor(0x10, 0x50, 0x10), 1);
        break;
    }
    case 2013: {
        p.setPen(QPen(QColor(0x80, 0x40, 0x00), 1));
        p.setBrush(kGold);
        p.drawEllipse(QRectF(1, 1, s.w - 2, s.h - 2));
        Paint::Text(p, QRectF(4, 4, s.w - 8, s.h - 8), U("庄"), kRed, Fit::Tight, 0.8);
        break;
    }
    case 2014:
    case 2015:
    case 2016: {
        // Counts down as the table describes it: 2014 is 3, 2015 is 2, 2016 is 1.
        const int d = 3 - (s.id - 2014);
        Paint::Text(p, QRectF(8, 6, s.w - 16, s.h - 12), QString::number(d), QColor(0xff, 0xd0, 0x30),
                    Fit::Tight, 3, QColor(0x80, 0x20, 0x00), 4);
        break;
    }
    case 2017: {
        Paint::Panel(p, Full(s), QString(), QColor(0x30, 0x50, 0x90), kGold);
        Paint::Text(p, QRectF(12, 22, s.w - 24, 36), U("广告"), Qt::white, Fit::Em, 0.8,
                    QColor(0x10, 0x20, 0x40), 1);
        break;
    }
    case 2018: {
        QLinearGradient g(0, 0, 0, s.h);
        // Slightly see-through, so a little of what lies behind the bar shows.
        g.setColorAt(0, QColor(0x7a, 0x3a, 0x14, 230));
        g.setColorAt(1, QColor(0x4a, 0x20, 0x08, 230));
        p.setPen(QPen(kGold, 1));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0.5, 0.5, s.w - 1, s.h - 1), 8, 8);
        break;
    }
    case 2019:
    case 2020: {
        Paint::Button(p, Full(s), s.id == 2019 ? QColor(0x30, 0x70, 0xb0) : QColor(0xb0, 0x70, 0x10),
                      s.id == 2019 ? U("骰倍") : U("财倍"), 0);
        break;
    }
    case 2021: {
        p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.2));
        p.setBrush(QColor(0xd0, 0xd0, 0xd0));
        p.drawRoundedRect(QRectF(1, 3, 10, 8), 1.5, 1.5);
        p.drawLine(QPointF(11, 7), QPointF(15, 4));
        p.drawLine(QPointF(11, 7), QPointF(15, 10));
        p.setPen(QPen(kRed, 1.6));
        p.drawLine(QPointF(1, 13), QPointF(15, 1));
        break;
    }
    case 2022: {
        p.setPen(QPen(kGold, 2));
        p.setBrush(QColor(0x4a, 0x28, 0x10));
        p.drawRoundedRect(QRectF(1, 1, s.w - 2, s.h - 2), 5, 5);
        p.setBrush(Qt::black);
        p.setPen(QPen(kGold.darker(150), 1));
        p.drawRect(QRectF(5, 5, s.w - 10, s.h - 10));
        break;
    }
    case 2023:
    case 2024:
    case 2025: {
        p.setPen(QPen(QColor(0x5a, 0x30, 0x10), 1));
        p.setBrush(QColor(0xc8, 0x94, 0x50));
        p.drawRect(QRectF(0.5, 0.5, s.w - 1, s.h - 1));
        p.setPen(QPen(QColor(0x30, 0x18, 0x08), 1.6));
        p.setBrush(Qt::NoBrush);
        if (s.id == 2023) {
            p.drawLine(QPointF(4.5, 4), QPointF(12.5, 12));
            p.drawLine(QPointF(12.5, 4), QPointF(4.5, 12));
        } else if (s.id == 2024) {
            p.drawRect(QRectF(3.5, 5.5, 7, 6));
            p.drawRect(QRectF(6.5, 3.5, 7, 6));
        } else {
            p.drawLine(QPointF(4, 11), QPointF(13, 11));
        }
        break;
    }
    case 2026: {
        p.fillRect(Full(s), QColor(0xb0, 0x80, 0x48));
        p.fillRect(QRectF(10, 16, s.w - 20, s.h - 26), Qt::black);
        break;
    }
    case 2043: {
        QLinearGradient g(0, 0, 0, s.h);
        g.setColorAt(0, QColor(0x80, 0x30, 0x10));
        g.setColorAt(1, QColor(0x4a, 0x18, 0x08));
        p.setPen(QPen(kGold, 1));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0.5, 0.5, s.w - 1, s.h - 1), 6, 6);
        Paint::Text(p, QRectF(8, 8, 80, 17), U("奖池"), QColor(0xff, 0xe0, 0x80), Fit::Em, 0.5);
        // Captions of the bet box and of the cigarettes owned.
        Paint::Text(p, QRectF(196, 8, 36, 17), U("下注"), QColor(0xff, 0xe0, 0x80), Fit::Em, 0.5);
        Paint::Text(p, QRectF(362, 8, 36, 17), U("香烟"), QColor(0xff, 0xe0, 0x80), Fit::Em, 0.5);
        break;
    }
    case 2050:
    case 2051:
    case 2052:
    case 2053: { // white with a grey shadow edge; the surround stays transparent
        // Turns the seat into a tail direction: seat 0 points down, 1 left, 2 up, 3 right. Id 2052
        // is seat 2 and gets direction 1.
        static const int dir[4] = {3, 0, 1, 2};
        // The bubble gives up 3 pixels on the right and at the bottom, so that the shadow, moved
        // by the same 3 pixels, still fits in the picture.
        const QRectF r = Full(s).adjusted(0, 0, -3, -3);
        p.save();
        // The shadow is painted first; the white bubble then covers all of it but the lower and
        // right edge.
        p.translate(3, 3);
        Paint::Bubble(p, r, dir[s.id - 2050], QColor(0x90, 0x90, 0x90), QColor(0x90, 0x90, 0x90));
        p.restore();
        Paint::Bubble(p, r, dir[s.id - 2050], Qt::white, QColor(0xa0, 0xa0, 0xa0));
        break;
    }
    case 2060:
    case 2061:
    case 2062:
    case 2063:
    case 2064: {
        static const char* rows[5] = {"背景音乐", "系统声音", "功能声音", "方言选择", "视频功能"};
        Paint::Text(p, QRectF(4, 6, s.w - 8, s.h - 12), U(rows[s.id - 2060]), QColor(0xff, 0xe8, 0xb0),
                    Fit::Em, 0.6, QColor(0x40, 0x18, 0x04), 1.2);
        break;
    }
    case 2070:
    case 2071: { // a wooden chest with gold bands; the open one shows its lid up and gold inside
        const bool open = s.id == 2071;
        const QColor wood(0x9a, 0x52, 0x1c);
        const double w = s.w, h = s.h;
        // The body's rectangle is the same share of the picture whether open or closed. It is
        // painted after the lid and the gold, so it hides their lower edges.
        const QRectF body(w * 0.08, h * 0.42, w * 0.84, h * 0.54);
        if (open) {
            p.setPen(QPen(wood.darker(170), 1.2));
            p.setBrush(wood.darker(115));
            p.drawRoundedRect(QRectF(w * 0.1, h * 0.04, w * 0.8, h * 0.34), 6, 6);
            QRadialGradient glow(QPointF(w / 2, h * 0.44), w * 0.45);
            glow.setColorAt(0, QColor(0xff, 0xf0, 0x90));
            glow.setColorAt(1, QColor(0xe0, 0xa0, 0x10));
            p.setBrush(glow);
            p.setPen(Qt::NoPen);
            // The ellipse reaches from 0.32 to 0.56 of the height and the body starts at 0.42, so
            // the gold seems to lie inside the chest.
            p.drawEllipse(QPointF(w / 2, h * 0.44), w * 0.38, h * 0.12);
        } else {
            p.setPen(QPen(wood.darker(170), 1.2));
            p.setBrush(wood.lighter(110));
            // The upper half of the ellipse makes a domed lid, whose flat side ends where the body
            // begins.
            p.drawChord(QRectF(w * 0.08, h * 0.1, w * 0.84, h * 0.64), 0, 180 * 16);
        }
        QLinearGradient g(body.topLeft(), body.bottomLeft());
        g.setColorAt(0, wood.lighter(120));
        g.setColorAt(1, wood.darker(130));
        p.setPen(QPen(wood.darker(170), 1.2));
        p.setBrush(g);
        p.drawRoundedRect(body, 4, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(kGold);
        p.drawRect(QRectF(body.left() + body.width() * 0.18, body.top(), body.width() * 0.08, body.height()));
        p.drawRect(
            QRectF(body.right() - body.width() * 0.26, body.top(), body.width() * 0.08, body.height()));
        p.drawRoundedRect(QRectF(w / 2 - w * 0.07, body.top() - h * 0.02, w * 0.14, h * 0.18), 2, 2);
        break;
    }
    case 2054: {
        p.setPen(QPen(kGold, 3));
        p.setBrush(QColor(0xfa, 0xf0, 0xd8));
        p.drawRoundedRect(QRectF(2, 2, s.w - 4, s.h - 4), 10, 10);
        p.setPen(QPen(kGold.darker(140), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(6, 6, s.w - 12, s.h - 12), 7, 7);
        break;
    }
    default: {
        static const struct {
            int id;
            const char* title;
        } titles[] = {{2030, ""},         {2031, ""},         {2032, "设置"},   {2033, ""},
                      {2034, ""},         {2035, "玩家信息"}, {2036, ""},       {2037, "仓库"},
                      {2038, "翡翠兑换"}, {2039, "比赛"},     {2040, "排行榜"}, {2041, ""},
                      {2042, "香烟商店"}, {2044, "下注规则"}, {2045, "中奖榜"}, {2046, ""}};
        // The three chat windows put their tabs and lists right under their top strip: no title band.
        QString title;
        // An id without a row keeps the empty title and still gets its panel, so a new window
        // needs a row here only to show a title.
        for (const auto& t : titles)
            if (t.id == s.id) title = U(t.title);
        Paint::Panel(p, Full(s), title);
        const QColor well(0xf0, 0xd8, 0xb0), wellEdge(0x9a, 0x6a, 0x30);
        if (s.id == 2034) { // four seat columns: head box, upper and lower panel
            for (int c = 0; c < 4; ++c) {
                // Columns start at 6, 165.5, 325 and 484.5. At 152 wide they leave gaps of 7.5,
                // and the last ends at 636.5 of the 640 pixels.
                const double x = 6 + c * 159.5;
                p.setPen(QPen(wellEdge, 1));
                p.setBrush(well.darker(115));
                p.drawRoundedRect(QRectF(x, 28, 152, 52), 5, 5);
                p.setBrush(well);
                p.drawRoundedRect(QRectF(x, 84, 152, 330), 5, 5);
                p.drawRoundedRect(QRectF(x + 2, 420, 150, 52), 5, 5);
            }
        }
        if (s.id == 2036) { // the title is the window's dark red label at (139, 32): a light plate, no text
            p.setPen(QPen(wellEdge, 1));
            p.setBrush(well);
            p.drawRoundedRect(QRectF(10, 24, s.w - 20, 36), 5, 5);
        }
        if (s.id == 2037) { // the eight goods cells
            for (int k = 0; k < 8; ++k) {
                p.setPen(QPen(wellEdge, 1.5));
                p.setBrush(QColor(0x3a, 0x22, 0x12));
                // Two rows of four, 64 pixels apart: cell 5 is at (93, 121). The fill is the same
                // brown as the background of GoodsIcon, so an icon blends into its cell.
                p.drawRoundedRect(QRectF(29 + (k % 4) * 64, (k < 4 ? 65 : 121), 47, 47), 4, 4);
            }
        }
        if (s.id == 2033 || s.id == 2034 || s.id == 2038 || s.id == 2039 || s.id == 2040) {
            // close and minimise marks at the top right, where the windows put their hot spots
            p.setPen(QPen(QColor(0xff, 0xe8, 0xb0), 2, Qt::SolidLine, Qt::RoundCap));
            const double x = s.w - 22, y = 12;
            p.drawLine(QPointF(x, y), QPointF(x + 10, y + 10));
            p.drawLine(QPointF(x + 10, y), QPointF(x, y + 10));
            // The minimise mark stands 20 pixels to the left of the close cross, on the windows
            // for the hand history and the settlement.
            if (s.id == 2033 || s.id == 2034) p.drawLine(QPointF(x - 20, y + 10), QPointF(x - 10, y + 10));
        }
        break;
    }
    }
    p.end();
    return img;
}

// Takes the single pictures that DrawPicture doesn't recognise by range. Where ids follow each
// other as normal, hover, disabled, the style is the id minus the first one; the rest is mapped
// case by case.
QImage Numbered(const Pictures::Entry& s) {
    switch (s.id) {
    case 158: {
        QImage img = Canvas(s);
        QPainter p;
        Paint::Begin(p, img);
        Paint::Text(p, QRectF(2, 1, s.w - 4, s.h - 2), U("报告错误"), QColor(0xff, 0xf0, 0x60), Fit::Em, 0.4,
                    QColor(0x60, 0x10, 0x00), 1.0);
        p.end();
        return img;
    }
    case 411:
    case 412:
        return ButtonPic(s, QColor(0xc0, 0x80, 0x10), U("会员专区"), s.id - 411);
    case 413:
    case 414:
        return ButtonPic(s, QColor(0xd0, 0x40, 0x20), U("立即开通会员"), s.id - 413);
    case 415:
    case 416:
        return ButtonPic(s, QColor(0x1a, 0x8a, 0x50), U("翡翠任务"), s.id - 415);
    case 418:
    case 419:
    case 420:
        // The seat's row doubles as the tail direction, as for the claim bubbles.
        return BubblePic(s, s.id - 418, U("跟庄"), QColor(0xb0, 0x40, 0x10));
    case 430:
    case 431:
        return ButtonPic(s, QColor(0x1a, 0x5a, 0x9a), QString(), s.id - 430);
    case 432:
    case 433:
        return ButtonPic(s, QColor(0x7a, 0x3a, 0x9a), QStringLiteral("比赛排名"), s.id - 432);
    case 434:
    case 550:
        return CloseCross(s, false);
    case 435:
    case 551:
        return CloseCross(s, true);
    case 436:
        return ButtonPic(s, QColor(0x1a, 0x5a, 0x9a), QString(), 0);
    case 437:
    case 438: {
        QImage img = Canvas(s);
        QPainter p;
        Paint::Begin(p, img);
        const QColor c = s.id == 438 ? QColor(0x8a, 0x4a, 0x18) : QColor(0x5a, 0x2a, 0x0c);
        QLinearGradient g(0, 0, 0, s.h);
        g.setColorAt(0, c.lighter(130));
        g.setColorAt(1, c.darker(115));
        // The hover row is both lighter in its fill and brighter at its edge; otherwise the two
        // share one shape.
        p.setPen(QPen(s.id == 438 ? QColor(0xff, 0xd8, 0x70) : kGold.darker(140), 1.2));
        p.setBrush(g);
        p.drawRoundedRect(QRectF(0.5, 0.5, s.w - 1, s.h - 1), 6, 6);
        p.end();
        return img;
    }
    case 441:
        return Stamp(s, U("已报名"), QColor(0xd0, 0x20, 0x20));
    case 458:
        return Stamp(s, U("进行中"), QColor(0x20, 0x80, 0x30));
    case 459:
        return Stamp(s, U("已结束"), QColor(0x70, 0x70, 0x70));
    case 442:
    case 443:
        return ButtonPic(s, QColor(0xd0, 0x5a, 0x10), U("报名比赛"), s.id - 442);
    case 460:
        // The grey version of 442. Its id doesn't follow that pair, so the style is written out.
        return ButtonPic(s, QColor(0xd0, 0x5a, 0x10), U("报名比赛"), 2);
    case 444:
    case 445:
        // Ids 444 and 445 give style 0 and 1. The pair pointing down starts at 447, not 446, and
        // counts from there.
        return ArrowButton(s, 1, s.id - 444);
    case 447:
    case 448:
        return ArrowButton(s, 3, s.id - 447);
    case 450:
    case 451:
        return ButtonPic(s, QColor(0xb0, 0x80, 0x10), U("银行"), s.id - 450);
    case 452:
    case 453:
    case 454:
        return ButtonPic(s, QColor(0xa0, 0x5a, 0x20), U("上一页"), s.id - 452);
    case 455:
    case 456:
    case 457:
        return ButtonPic(s, QColor(0xa0, 0x5a, 0x20), U("下一页"), s.id - 455);
    case 463:
    case 464:
    case 465:
        return ButtonPic(s, QColor(0x2a, 0x7a, 0xb0), U("刷新"), s.id - 463);
    case 466:
    case 467: {
        // No taller than its caption: the button stands in front of the player's covered tiles.
        QImage img = ButtonPic(s, QColor(0x1a, 0x8a, 0x50), QString(), s.id - 466, Qt::white, 5);
        QPainter p;
        Paint::Begin(p, img);
        // The button was drawn without a caption, and a second painter adds it here with narrower
        // margins of its own choosing.
        Paint::Text(p, QRectF(3, 2, s.w - 6, s.h - 4), U("翡翠兑换"), Qt::white, Fit::Em, 0.5,
                    QColor(0x0a, 0x40, 0x20), 0.8);
        p.end();
        return img;
    }
    case 468:
        return ArrowButton(s, 2, 0);
    case 470:
        return ArrowButton(s, 0, 0);
    case 480:
    case 481:
        return ButtonPic(s, QColor(0x6a, 0x4a, 0x9a), U("规则"), s.id - 480);
    case 482:
    case 483:
        return ButtonPic(s, QColor(0xc0, 0x30, 0x30), U("中奖榜"), s.id - 482);
    case 640:
    case 641:
        return ButtonPic(s, QColor(0xa0, 0x5a, 0x20), U("上页"), s.id - 640);
    case 642:
    case 643:
        return ButtonPic(s, QColor(0xa0, 0x5a, 0x20), U("下页"), s.id - 642);
    case 644:
    case 645:
        return ButtonPic(s, QColor(0xc0, 0x60, 0x10), U("买烟"), s.id - 644);
    case 648:
    case 649:
        return ButtonPic(s, QColor(0x3a, 0x8a, 0x3a), QStringLiteral("+"), s.id - 648, Qt::white, 4);
    case 650:
    case 651:
        // This is the real minus sign, not the ASCII hyphen used in the table's text.
        return ButtonPic(s, QColor(0xa0, 0x3a, 0x2a), U("−"), s.id - 650, Qt::white, 4);
    case 652:
    case 653:
        return ButtonPic(s, QColor(0x2f, 0x8a, 0x3a), U("确定"), s.id - 652);
    case 654:
        return ButtonPic(s, QColor(0x2f, 0x8a, 0x3a), U("已确定"), 2);
    case 656:
    case 657:
        return ButtonPic(s, QColor(0xd0, 0x5a, 0x10), U("购买"), s.id - 656);
    case 660:
    case 662: { // emoticon button: a small smiley
        QImage img = Canvas(s);
        QPainter p;
        Paint::Begin(p, img);
        // The hover picture is two ids further, not one, so subtracting the first id would ask for
        // the grey style.
        Paint::Button(p, Full(s), QColor(0xa0, 0x5a, 0x20), QString(), s.id == 662 ? 1 : 0, 5);
        p.setPen(QPen(QColor(0x80, 0x50, 0x00), 1));
        p.setBrush(QColor(0xff, 0xd2, 0x3a));
        p.drawEllipse(QPointF(14.5, 13.5), 9, 9);
        p.setBrush(kInk);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(11.5, 11.5), 1.4, 1.8);
        p.drawEllipse(QPointF(17.5, 11.5), 1.4, 1.8);
        p.setPen(QPen(kInk, 1.3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(10, 12, 9, 6), 200 * 16, 140 * 16);
        p.end();
        return img;
    }
    case 664:
    case 666: { // quick phrase: a speech balloon with lines
        QImage img = Canvas(s);
        QPainter p;
        Paint::Begin(p, img);
        Paint::Button(p, Full(s), QColor(0xa0, 0x5a, 0x20), QString(), s.id == 666 ? 1 : 0, 5);
        // Direction 1 puts the balloon's tail at the top; the two text lines sit lower to leave
        // room for it.
        Paint::Bubble(p, QRectF(4, 4, 22, 19), 1, Qt::white, QColor(0x60, 0x40, 0x10));
        p.setPen(QPen(QColor(0x60, 0x40, 0x10), 1));
        p.drawLine(QPointF(8, 12.5), QPointF(22, 12.5));
        p.drawLine(QPointF(8, 16.5), QPointF(19, 16.5));
        p.end();
        return img;
    }
    case 767:
    case 768:
        return ButtonPic(s, QColor(0xa0, 0x5a, 0x20), U("动态表情"), s.id == 768 ? 1 : 0, Qt::white, 4);
    case 769:
    case 771:
    case 772:
        // Id 770 isn't used, so the hover picture is 771 and the disabled one 772. The styles
        // therefore have to be named one by one; 773 to 776 follow the same pattern.
        return ArrowButton(s, 0, s.id == 769 ? 0 : s.id == 771 ? 1 : 2);
    case 773:
    case 775:
    case 776:
        return ArrowButton(s, 2, s.id == 773 ? 0 : s.id == 775 ? 1 : 2);
    case 780:
    case 781:
    case 782:
        // The third picture is the pressed one, style 3; the id difference of 2 would draw it
        // grey.
        return ButtonPic(s, QColor(0x2a, 0x6a, 0xb0), U("充值记录"), s.id == 780 ? 0 : s.id == 781 ? 1 : 3);
    case 783:
    case 784:
    case 785:
        return ButtonPic(s, QColor(0x10, 0x8a, 0xd0), U("支付宝"), s.id == 783 ? 0 : s.id == 784 ? 1 : 3);
    case 830:
    case 831:
        return ButtonPic(s, QColor(0x1a, 0x8a, 0x50), U("兑换"), s.id == 830 ? 0 : 3);
    case 850:
    case 851:
        return ButtonPic(s, QColor(0xa0, 0x5a, 0x20), U("短语1"), s.id - 850, Qt::white, 4);
    case 852:
    case 853:
        return ButtonPic(s, QColor(0xa0, 0x5a, 0x20), U("短语2"), s.id - 852, Qt::white, 4);
    case 854:
        return SmallIcon(s, U("屏蔽"), true);
    case 863:
    case 864:
        return SmallIcon(s, U("像册"), s.id == 864);
    default:
        break;
    }
    // An id that no case knows gives a null image, and DrawPicture still returns it as a list of
    // one. A caller can notice it by testing the image, not the length of the list.
    return QImage();
}

QImage VideoBackground(const Pictures::Entry& s) {
    QImage img = Canvas(s);
    QPainter p;
    Paint::Begin(p, img);
    QLinearGradient g(0, 0, s.w, s.h);
    g.setColorAt(0, QColor(0xc8, 0x94, 0x50));
    g.setColorAt(1, QColor(0x8a, 0x5a, 0x28));
    p.setPen(QPen(QColor(0x4a, 0x28, 0x10), 1));
    p.setBrush(g);
    p.drawRect(QRectF(0.5, 0.5, s.w - 1, s.h - 1));
    // the viewer sits at the same place in every step: 1/18 of the width from the left, 1/9 of the height
    // down
    const double l = s.w * 0.04, t = s.h * 0.1;
    p.setBrush(Qt::black);
    // The lower margin equals the side margin l, so the height subtracts t for the top and l for
    // the bottom.
    p.drawRect(QRectF(l, t, s.w - 2 * l, s.h - t - l));
    p.end();
    return img;
}

// Two arrows chasing each other round a circle, turned a little further in every frame.
QImage SeatChange(const Pictures::Entry& s, int f) {
    QImage img = Canvas(s);
    QPainter p;
    Paint::Begin(p, img);
    const QPointF c(s.w / 2.0, s.h / 2.0);
    const double R = s.w * 0.36;
    p.translate(c);
    // The whole loop covers half a turn, the angle between the two arrows: eight frames of 22.5
    // degrees each, so frame 3 stands at 67.5.
    p.rotate(f * 360.0 / s.frames / 2);
    for (int k = 0; k < 2; ++k) {
        p.save();
        // The second arrow is the first one turned by half a circle, in another colour.
        p.rotate(k * 180);
        p.setPen(
            QPen(k ? QColor(0x30, 0x90, 0xe0) : QColor(0xf0, 0x90, 0x20), 8, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(-R, -R, 2 * R, 2 * R), 20 * 16, 140 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(k ? QColor(0x30, 0x90, 0xe0) : QColor(0xf0, 0x90, 0x20));
        const double a = 160 * M_PI / 180;
        // The arc runs from 20 to 160 degrees, so the arrowhead belongs at 160. The sine is
        // negated because Qt's angles run anticlockwise while y grows downwards.
        const QPointF tip(std::cos(a) * R, -std::sin(a) * R);
        QPolygonF head;
        head << tip + QPointF(-10, 0) << tip + QPointF(8, -6) << tip + QPointF(6, 12);
        p.drawPolygon(head);
        p.restore();
    }
    // Drops the rotation so that the caption stays upright in every frame; its box is given in
    // picture coordinates again.
    p.resetTransform();
    Paint::Text(p, QRectF(c.x() - 22, c.y() - 12, 44, 24), U("换座"), Qt::white, Fit::Em, 0.8,
                QColor(0x40, 0x20, 0x00), 1.4);
    p.end();
    return img;
}

} // namespace

// Emoticon frames stay longer than the other animations: eight frames at 12 make a loop of 96
// units, against 64 for the seat change mark and 24 for a rolling die.
int FrameDelayCs(const Pictures::Entry& pic) {
    if (pic.id >= 668 && pic.id <= 685) return 12;
    return 8;
}

// Finds the drawing routine by id and returns one image per frame for the animated pictures,
// otherwise a single image. A PNG sheet is a single image too, so the list can be shorter than the
// entry's frame count. The tests run from top to bottom and some ranges overlap, so their order
// matters.
QList<QImage> DrawPicture(const Pictures::Entry& s) {
    const int id = s.id;
    if (id >= 201 && id <= 380) return {DrawTile(id - 201)};
    if ((id >= 101 && id <= 120) || (id >= 381 && id <= 398)) return {Toolbar(s)};
    if (id == 121 || id == 122 || id == 138 || id == 139) return {Koupai(s)};
    if (id >= 126 && id <= 129) return {Compass(s)};
    if (id >= 130 && id <= 137) return {Dialog(s)};
    if (id >= 141 && id <= 155) return {Claim(s)};
    if ((id >= 161 && id <= 176) || (id >= 600 && id <= 605)) return Dice(s);
    if ((id >= 183 && id <= 190) || (id >= 484 && id <= 499)) return {ClaimBubble(s)};
    if ((id >= 191 && id <= 200) || (id >= 401 && id <= 410)) return {Avatar(s)};
    if (id >= 421 && id <= 426) return {VipWindow(s)};
    if (id >= 562 && id <= 564) return {BubblePic(s, id - 562, U("扣牌"), QColor(0xc0, 0x30, 0x10))};
    if (id >= 668 && id <= 685) {
        QList<QImage> frames;
        for (int f = 0; f < s.frames; ++f)
            frames << Emoticon(s, f);
        return frames;
    }
    // A second copy of the list in Pictures::Table, with the goods number as position plus one;
    // both must change together.
    static const int goodsId[8] = {473, 474, 472, 477, 478, 479, 475, 476};
    for (int g = 0; g < 8; ++g)
        if (id == goodsId[g]) return {GoodsIcon(s, g + 1)};
    // The goods number is id - 846. Ids 863 and 864 are left out here and reach Numbered at the
    // end, which draws the album button.
    if (id >= 855 && id <= 866 && id != 863 && id != 864) return {GoodsIcon(s, id - 846)};
    // With a base 1000 higher the same subtraction gives goods 17 and 18.
    if (id == 1863 || id == 1864) return {GoodsIcon(s, id - 1846)};
    if (id == 786) return {GoodsIcon(s, 0)};
    if (id >= 801 && id <= 805) return {Sheet(s)};
    // Must come before the next test, whose range 867 to 886 includes these ids; otherwise the
    // video backgrounds would be drawn as exchange entries 4 to 9.
    if (id >= 870 && id <= 875) return {VideoBackground(s)};
    if (id >= 867 && id <= 886) return {ExchangeEntry(s, id - 866)};
    if (id >= 1867 && id <= 1886) return {ExchangeEntry(s, id - 1866)};
    if (id >= 900 && id <= 924) return {VipBadge(s)};
    if (id >= 1850 && id <= 1862) {
        static const char* kind[13] = {"屏蔽",     "放大",     "拍照",     "视频开关", "屏蔽", "放大", "拍照",
                                       "视频开关", "加为好友", "加为好友", "像册",     "像册", "关闭"};
        const int i = id - 1850;
        // The hover marks sit at positions 4 to 7, 9 and 11 of the list above: id 1859 is position
        // 9, 加为好友 in its hover form.
        const bool hover = (i >= 4 && i <= 7) || i == 9 || i == 11;
        return {SmallIcon(s, U(kind[i]), hover)};
    }
    // Like 2048 below, this has to be tested before the open-ended range from 2007, which would
    // otherwise draw it as a plain panel.
    if (id == 2072) {
        QList<QImage> frames;
        for (int f = 0; f < s.frames; ++f)
            frames << SeatChange(s, f);
        return frames;
    }
    if (id == 777 || id == 2048) return {TableBackground(s)};
    if (id == 2000) return {SkinBitmap(s)};
    // The first three ids are the close button, the next three the minimise button. Id 2005 gives
    // the minimise button with state 1, hover.
    if (id >= 2001 && id <= 2006) return {SkinButton(s, id <= 2003, (id - 2001) % 3)};
    // Everything from 2007 up that wasn't taken above, including ids that Design has no case for;
    // those become an untitled panel.
    if (id >= 2007) return {Design(s)};
    return {Numbered(s)};
}
