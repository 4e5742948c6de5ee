/*
 * Draws a node button from one picture per state with a caption on top, and turns mouse events
 * into state changes and signals. state_ is 0 for normal, 1 for hover and 2 for selected; a
 * disabled control uses its own picture whatever the state. Refresh rebuilds the surface from
 * these fields and presents it. Setters that do not call it change nothing on screen until the
 * next redraw.
 */
#include "controls/inode_pic.h"

#include <QEvent>
#include <QPainter>

namespace {
const QColor kWhite(255, 255, 255);
}

inode_pic::inode_pic(QWidget* parent) : DrawnControl(0xFFFFFF, parent) {
    setMouseTracking(true);
    surface_.Resize(size(), kWhite);
}

bool inode_pic::fitSurface() {
    // The surface is at least 1 x 1, so the widget's size is raised likewise; otherwise an empty
    // widget would never seem to fit. True means the old drawing is gone and the caller must
    // redraw.
    if (surface_.Image().size() == size().expandedTo(QSize(1, 1))) return false;
    surface_.Resize(size(), kWhite);
    return true;
}

void inode_pic::resizeEvent(QResizeEvent*) {
    if (fitSurface()) Refresh();
}

void inode_pic::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // setEnabled in init() arrives here too, and the flag keeps it from redrawing.
    if (e->type() == QEvent::EnabledChange && !initialising_) Refresh();
}

void inode_pic::setIState(uint8_t state) {
    state_ = state;
    Refresh();
}

void inode_pic::setICaption(const QString& caption) {
    caption_ = caption;
    Refresh();
}

void inode_pic::setIFontName(const QString& face) {
    fontName_ = face;
}

void inode_pic::setIFontSize(int16_t size) {
    fontSize_ = size;
}

void inode_pic::setIColor(uint32_t colour) {
    colour_ = colour;
}

bool inode_pic::setIstyle(const QString& text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    // "300" or "x" is refused and the old style stays; " 2 " is accepted as 2.
    if (!ok || v < 0 || v > 255) return false;
    style_ = static_cast<uint8_t>(v);
    return true;
}

void inode_pic::drawStretched(const QPixmap& pic) {
    // The mask keeps the picture's natural size while the drawing is stretched to the surface, so
    // the two line up only when control and picture are equally large.
    surface_.SetMask(pic.toImage());
    QPainter p(&surface_.Image());
    p.drawPixmap(surface_.Image().rect(), pic);
}

void inode_pic::setMouseOriPic(const QPixmap& pic) {
    normal_ = pic;
    if (!pic.isNull()) drawStretched(pic);
}

void inode_pic::setMouseOriPicRef(const QPixmap& pic) {
    normal_ = pic;
    if (pic.isNull()) return;
    surface_.SetMask(pic.toImage());
    if (size() != pic.size()) {
        resize(pic.size());
        // If the resize event has already fitted the surface and redrawn, this does nothing; for a
        // hidden widget, whose event waits, the work is done here.
        if (fitSurface()) Refresh();
    }
    drawStretched(pic);
}

void inode_pic::init() {
    initialising_ = true; // init does not redraw
    setEnabled(true);
    initialising_ = false;
    surface_.Clear(kWhite);
    caption_.clear();
    fontName_ = QStringLiteral("宋体");
    fontSize_ = 10;
    colour_ = 0;
    style_ = 1;
    normal_ = hover_ = selected_ = icon_ = QPixmap();
}

void inode_pic::MouseIn() {
    // Hover is entered from normal only, so moving over a selected node does not deselect it.
    if (isEnabled() && state_ == 0 && !hover_.isNull()) setIState(1);
}

void inode_pic::SelectItem() {
    if (!isEnabled()) return;
    // Click is emitted even when the node is already selected or has no selected picture; just the
    // redraw is skipped.
    if (state_ != 2 && !selected_.isNull()) setIState(2);
    emit Click();
}

void inode_pic::MouseOut() {
    if (isEnabled() && state_ == 1 && !normal_.isNull()) setIState(0);
}

void inode_pic::Refresh() {
    fitSurface();
    surface_.Clear(kWhite);
    QPixmap pic;
    if (!isEnabled())
        pic = disabled_;
    else if (state_ == 0)
        pic = normal_;
    else if (state_ == 1)
        pic = hover_;
    else if (state_ == 2)
        pic = selected_;
    // Without a picture for the state the previous mask stays, and the caption shows through that
    // shape.
    if (!pic.isNull()) drawStretched(pic);
    if (!fontName_.isEmpty() && !caption_.isEmpty() && fontSize_ > 0) {
        QFont font(fontName_);
        font.setPointSizeF(fontSize_);
        const QFontMetrics fm(font);
        const int w = fm.horizontalAdvance(caption_), h = fm.height();
        const QImage& img = surface_.Image();
        // Style 1 centres: a caption 40 wide in a control of 100 starts at 30. Other styles start
        // at the left edge.
        const int x = style_ == 1 ? (img.width() - w) / 2 : 0;
        const int y = (img.height() - h) / 2;
        QPainter p(&surface_.Image());
        p.setFont(font);
        p.setPen(ColourFromBgr(colour_));
        p.drawText(x, y + fm.ascent(), caption_);
    }
    if (!icon_.isNull()) setCursor(QCursor(icon_));
    present();
}

void inode_pic::mousePressEvent(QMouseEvent* e) {
    int16_t b, s;
    MouseArgs(e, false, b, s);
    // MouseDown goes out before the Click from SelectItem. Any mouse button selects.
    emit MouseDown(b, s, static_cast<float>(e->position().x()), static_cast<float>(e->position().y()));
    SelectItem();
}

void inode_pic::mouseReleaseEvent(QMouseEvent* e) {
    int16_t b, s;
    MouseArgs(e, false, b, s);
    emit MouseUp(b, s, static_cast<float>(e->position().x()), static_cast<float>(e->position().y()));
}

void inode_pic::mouseMoveEvent(QMouseEvent* e) {
    int16_t b, s;
    MouseArgs(e, true, b, s);
    emit MouseMove(b, s, static_cast<float>(e->position().x()), static_cast<float>(e->position().y()));
    MouseIn();
}

void inode_pic::mouseDoubleClickEvent(QMouseEvent*) {
    // Qt's default would treat the second press as a normal one; here it gives DblClick alone,
    // without MouseDown or Click.
    emit DblClick();
}

void inode_pic::ReadProperties(const QVariantMap& bag) {
    setMouseInPic(bag.value(QStringLiteral("inPic")).value<QPixmap>());
    setMouseOriPic(bag.value(QStringLiteral("outPic")).value<QPixmap>());
    setISelectPic(bag.value(QStringLiteral("Selectpic")).value<QPixmap>());
    setIColor(bag.value(QStringLiteral("wColor"), 0xFFFFFFu).toUInt());
    setIFontSize(static_cast<int16_t>(bag.value(QStringLiteral("wFontSize"), 10).toInt()));
    // The caption comes last because its setter redraws, which brings the values set above to the
    // screen. A bag without "Word" gives the caption "1".
    setICaption(bag.value(QStringLiteral("Word"), 1).toString());
}
