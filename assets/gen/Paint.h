#pragma once
// Drawing helpers shared by every picture of the generator.
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

namespace Paint {

void SetFontFamily(const QString& family);
QString FontFamily();

QImage NewImage(int w, int h, QColor fill = Qt::transparent);
void Begin(QPainter& p, QImage& img); // antialiased painter

enum class Fit { Em, Tight };
// Text as outlines centred in box: Em keeps the glyphs' natural proportions to the box height (so 一 stays
// thin), Tight stretches the ink to fill the box uniformly. weight > 0 thickens the strokes by that many
// pixels; outline draws a halo of outlineWidth pixels behind the text.
void Text(QPainter& p, const QRectF& box, const QString& text, QColor color, Fit fit = Fit::Em,
          double weight = 0, QColor outline = Qt::transparent, double outlineWidth = 0, double emScale = 1.0);

QColor Mix(QColor a, QColor b, double t);
QColor Grey(QColor c); // the same lightness without colour

// A raised rounded button with a caption. style: 0 normal, 1 hover (lighter, lit border), 2 disabled/grey,
// 3 pressed.
void Button(QPainter& p, const QRectF& r, QColor base, const QString& caption, int style, double radius = -1,
            QColor textColor = Qt::white);

// A framed panel (window background) with an optional title band.
void Panel(QPainter& p, const QRectF& r, const QString& title, QColor body = QColor(0x6b, 0x3a, 0x1f),
           QColor frame = QColor(0xd9, 0xa4, 0x41));

// A speech bubble filling r with its tail towards dir (0 left, 1 up, 2 right, 3 down); returns the body.
QRectF Bubble(QPainter& p, const QRectF& r, int dir, QColor fill, QColor border);

void Arrow(QPainter& p, const QRectF& r, int dir, QColor color); // dir 0 left, 1 up, 2 right, 3 down

} // namespace Paint
