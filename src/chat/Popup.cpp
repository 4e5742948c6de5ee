/*
 * Gives pop-up windows their frame, outline, dragging and place over the table. The behaviour
 * hangs on helper objects that filter events: a Dragger owned by the window, shared by its
 * draggable parts, and a Shaper owned by the background picture, which recomputes the window's
 * mask when sizes, positions or the picture change. Holes are stored as a property on the window,
 * so that SetHoles and the Shaper work from the same region. The placement functions only
 * calculate positions from the main window's layout and move nothing.
 */
#include "chat/Popup.h"

#include "link/MainForm.h"
#include "platform/ResImage.h"
#include "table/TableLayers.h"

#include <QApplication>
#include <QBitmap>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPointer>
#include <QRegion>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {

// Moves its window while the left button is held on one of the watched parts.
class Dragger : public QObject {
  public:
    explicit Dragger(QWidget* window) : QObject(window), window_(window) {}
    // Returns false throughout, so the watched part still receives its own clicks and moves.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(e);
            if (me->button() != Qt::LeftButton) return false;
            QWindow* h = window_->windowHandle();
            // If the window system takes over the move, the manual dragging below stays off; it is
            // the fallback when there is no native window yet or the request is refused.
            dragging_ = !(h && h->startSystemMove());
            // The pointer's offset inside the window: pressed at (500, 400) with the window at
            // (450, 380) gives (50, 20), and a move to (510, 400) puts the window at (460, 380).
            grab_ = me->globalPosition().toPoint() - window_->pos();
        } else if (e->type() == QEvent::MouseMove && dragging_) {
            auto* me = static_cast<QMouseEvent*>(e);
            if (me->buttons() & Qt::LeftButton) window_->move(me->globalPosition().toPoint() - grab_);
        } else if (e->type() == QEvent::MouseButtonRelease) {
            dragging_ = false;
        }
        return false;
    }

  private:
    QWidget* window_;
    bool dragging_ = false;
    QPoint grab_;
};

constexpr const char* kHoles = "popupHoles";

// A window that never had holes has no such property, and the conversion then yields an empty
// region.
QRegion holesOf(const QWidget* w) {
    return w->property(kHoles).value<QRegion>();
}

// Keeps a window cut to its background picture; lives as long as the picture's control.
class Shaper : public QObject {
  public:
    // Owned by the picture but watching the window too; either may be destroyed first, hence the
    // guarded pointers checked in Apply.
    Shaper(QWidget* window, ResImage* background) : QObject(background), window_(window), bg_(background) {
        window->installEventFilter(this);
        background->installEventFilter(this);
        QObject::connect(background, &ResImage::pictureChanged, this, [this] { Apply(); });
        Apply();
    }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Resize || e->type() == QEvent::Move) Apply();
        return false;
    }

    // Rebuilds the mask from the whole rectangle each time, so nothing of an earlier cut remains.
    // A picture without an alpha channel cuts nothing.
    void Apply() {
        if (!window_ || !bg_) return;
        const QRect all = window_->rect();
        QRegion shape(all);
        if (bg_->hasPicture()) {
            QImage img = bg_->picture().toImage();
            // A stretched picture is scaled first, because the mask has to match the pixels as
            // they appear on screen.
            if (bg_->stretch() && img.size() != bg_->size() && !bg_->size().isEmpty())
                img = img.scaled(bg_->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            if (img.hasAlphaChannel()) {
                const QRegion opaque(QBitmap::fromImage(img.createAlphaMask(Qt::ThresholdAlphaDither)));
                // The picture's rectangle is taken out and only its opaque pixels are put back.
                // For a window 320 wide with a picture 300 wide at its left edge, the remaining 20
                // columns stay visible.
                shape -= QRegion(QRect(bg_->pos(), img.size()));
                shape += opaque.translated(bg_->pos());
                shape &= QRegion(all);
            }
        }
        // Taken out last, so that opaque pixels of the picture cannot fill a hole again.
        shape -= holesOf(window_);
        if (shape == QRegion(all))
            window_->clearMask();
        else
            window_->setMask(shape);
    }

  private:
    QPointer<QWidget> window_;
    QPointer<ResImage> bg_;
};

} // namespace

namespace Popup {

void ShapeBy(QWidget* w, ResImage* background) {
    if (!w || !background) return;
    // One Shaper per picture: a repeated call with the same picture changes nothing.
    for (QObject* c : background->children())
        if (dynamic_cast<Shaper*>(c)) return;
    new Shaper(w, background);
}

void SetHoles(QWidget* w, const QRegion& holes) {
    if (!w || holesOf(w) == holes) return;
    w->setProperty(kHoles, QVariant::fromValue(holes));
    // Dragger and Shaper have no meta-object of their own: look by type.
    for (QObject* c : w->findChildren<QObject*>())
        if (auto* s = dynamic_cast<Shaper*>(c)) {
            s->Apply();
            return;
        }
    // With no Shaper the mask is set directly, from the window's size at the time of this call.
    if (holes.isEmpty())
        w->clearMask();
    else
        w->setMask(QRegion(w->rect()) - holes);
}

void Make(QWidget* w, bool translucent) {
    // Reparenting with new flags hides the window, so Make belongs before the first show. w must
    // not be null.
    w->setParent(MainForm::exists() ? &MainForm::instance() : nullptr, Qt::Tool | Qt::FramelessWindowHint);
    if (translucent) w->setWindowOpacity(200.0 / 255.0);
    // The player opens it over the table: an offer with a deadline under it shows through.
    TableLayers::KeepUnderOffers(w);
}

void DragBy(QWidget* w, QWidget* part) {
    // Dragger has no meta-object of its own, so findChild would take any child for one: look by type.
    Dragger* d = nullptr;
    // Reuses the window's Dragger so that all its parts share one drag state; after a loop without
    // a match d is null again.
    for (QObject* c : w->children())
        if ((d = dynamic_cast<Dragger*>(c))) break;
    if (!d) d = new Dragger(w);
    part->installEventFilter(d);
}

QPoint TableOrigin() {
    if (!MainForm::exists()) return {};
    const MainForm& f = MainForm::instance();
    return f.pos() + (f.Pic1 ? f.Pic1->pos() : QPoint());
}

// At scale 1 a 400 by 300 window gets (312, 234) on a picture of at least 1024 by 768. With
// Imgwealth at x 600, x becomes 200. It never goes below 0, while y turns negative for a window
// taller than the table.
QPoint OverTable(QSize size) {
    if (!MainForm::exists()) return {};
    const MainForm& f = MainForm::instance();
    const QSize area = f.Pic1 ? f.Pic1->size() : f.size();
    const int tableW = std::min(area.width(), static_cast<int>(std::lround(1024 * ScaleX)));
    const int tableH = std::min(area.height(), static_cast<int>(std::lround(768 * ScaleY)));
    int x = (tableW - size.width()) / 2;
    // The small table leaves a window less room than the column of the stake panel.
    if (f.Imgwealth) x = std::max(0, std::min(x, f.Imgwealth->x() - size.width()));
    return {x, (tableH - size.height()) / 2};
}

// Only a scale of exactly 1 uses `full`; anything smaller uses `small`. On a 1000 by 700 area,
// fractions (0.25, 0.5) give an offset of (250, 350) from TableOrigin.
QPoint LowerTable(QPointF full, QPointF small, float scale, QPoint current) {
    if (!MainForm::exists() || scale > 1.0f) return current;
    const MainForm& f = MainForm::instance();
    const QPoint o = TableOrigin();
    const QSize area = scale == 1.0f && f.Pic1 ? f.Pic1->size() : f.size();
    const QPointF k = scale == 1.0f ? full : small;
    return o + QPoint(static_cast<int>(area.width() * k.x()), static_cast<int>(area.height() * k.y()));
}

void HideIfLoaded(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name) w->hide();
}

void CloseIfLoaded(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name) {
            // The deletion happens later in the event loop, so the window is hidden at once.
            w->hide();
            w->deleteLater();
        }
}

// Not multiplied by the screen scale: Tw(4800) is 320 on every screen.
int Tw(double twips) {
    return static_cast<int>(std::nearbyint(twips / 15.0));
}

} // namespace Popup
