// The skinned frame of the table window: painted border and title strip, icon, caption, the close and
// minimise buttons and the drag strip.
#include "chat/Mod_SpeakBox.h"
#include "chat/SideWindows.h"
#include "claims/Score.h"
#include "link/EventGuard.h"
#include "link/MainForm.h"
#include "platform/PictureStore.h"
#include "platform/PlainText.h"

#include <QApplication>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QWindow>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kTwips = 15;
constexpr int kSkinId = 2000;
constexpr int kCloseIds[3] = {2001, 2002, 2003};
constexpr int kMinIds[3] = {2004, 2005, 2006};
constexpr int kIconId = 2007;

int px(double twips) {
    return static_cast<int>(std::nearbyint(twips / kTwips));
}
double tw(int pixels) {
    return pixels * static_cast<double>(kTwips);
}

// One piece of the skin: destination and source rectangles in twips.
void piece(QPainter& p, const QPixmap& skin, double dx, double dy, double dw, double dh, double sx, double sy,
           double sw, double sh) {
    if (dw <= 0 || dh <= 0) return;
    p.drawPixmap(QRect(px(dx), px(dy), px(dw), px(dh)), skin, QRect(px(sx), px(sy), px(sw), px(sh)));
}

void showButtonPicture(ControlArray<ResImage>& b, int n) {
    if (b.Has(0) && b.Has(n)) b[0]->copyPictureFrom(*b[n]);
}

struct MouseArgs {
    int16_t button, shift;
    float x, y;
};
MouseArgs argsOf(const QMouseEvent* e, bool moving) {
    const int buttons = moving ? static_cast<int>(e->buttons()) : static_cast<int>(e->button());
    const auto m = e->modifiers();
    return {static_cast<int16_t>(buttons & 7),
            static_cast<int16_t>(((m & Qt::ShiftModifier) ? 1 : 0) | ((m & Qt::ControlModifier) ? 2 : 0) |
                                 ((m & Qt::AltModifier) ? 4 : 0)),
            static_cast<float>(tw(static_cast<int>(e->position().x()))),
            static_cast<float>(tw(static_cast<int>(e->position().y())))};
}

} // namespace

void MainForm::CreateSkinControls() {
    Skin = new ResImage(this);
    Skin->setObjectName(QStringLiteral("Skin"));
    Skin->setStretch(false);
    Skin->setResPicture(kSkinId, PictureStore::Pixmap(kSkinId));
    Skin->hide();
    ImgIcon = new ResImage(this);
    ImgIcon->setObjectName(QStringLiteral("ImgIcon"));
    ImgIcon->hide();
    lcaption = PlainText::Label(this);
    lcaption->setObjectName(QStringLiteral("lcaption"));
    LbMove = PlainText::Label(this);
    LbMove->setObjectName(QStringLiteral("LbMove"));
    LbMove->setMouseTracking(true);
    LbMove->installEventFilter(this);
    for (int i = 0; i <= 3; ++i) {
        auto* c = new ResImage(this);
        auto* m = new ResImage(this);
        c->setObjectName(QStringLiteral("Imgclose(%1)").arg(i));
        m->setObjectName(QStringLiteral("ImgMin(%1)").arg(i));
        for (ResImage* b : {c, m}) {
            b->setStretch(true);
            b->resize(16, 16);
            b->setMouseTracking(true);
            b->setVisible(i == 0);
        }
        if (i > 0) {
            c->setResPicture(kCloseIds[i - 1], PictureStore::Pixmap(kCloseIds[i - 1]));
            m->setResPicture(kMinIds[i - 1], PictureStore::Pixmap(kMinIds[i - 1]));
        }
        Imgclose.Set(i, c);
        ImgMin.Set(i, m);
        const auto wire = [this, i](ResImage* b, bool close) {
            connect(b, &ResImage::mousePressed, this, [this, i, close](int button, int x, int y) {
                int16_t idx = static_cast<int16_t>(i), bt = static_cast<int16_t>(button), sh = 0;
                float fx = static_cast<float>(tw(x)), fy = static_cast<float>(tw(y));
                EndOnFault([&] {
                    close ? Imgclose_MouseDown(idx, bt, sh, fx, fy) : ImgMin_MouseDown(idx, bt, sh, fx, fy);
                });
            });
            connect(b, &ResImage::mouseReleased, this, [this, i, close, b](int button, int x, int y) {
                int16_t idx = static_cast<int16_t>(i), bt = static_cast<int16_t>(button), sh = 0;
                float fx = static_cast<float>(tw(x)), fy = static_cast<float>(tw(y));
                close ? Imgclose_MouseUp(idx, bt, sh, fx, fy) : ImgMin_MouseUp(idx, bt, sh, fx, fy);
                // A click is a left press and release over the button.
                if (button == Qt::LeftButton && b->rect().contains(x, y))
                    close ? Imgclose_Click(idx) : ImgMin_Click(idx);
            });
            connect(b, &ResImage::mouseMoved, this, [this, i, close](int buttons, int x, int y) {
                int16_t idx = static_cast<int16_t>(i), bt = static_cast<int16_t>(buttons & 7), sh = 0;
                float fx = static_cast<float>(tw(x)), fy = static_cast<float>(tw(y));
                EndOnFault([&] {
                    close ? Imgclose_MouseMove(idx, bt, sh, fx, fy) : ImgMin_MouseMove(idx, bt, sh, fx, fy);
                });
            });
        };
        wire(c, true);
        wire(m, false);
    }
    setMouseTracking(true);
    const QPixmap icon = PictureStore::Pixmap(kIconId);
    if (!icon.isNull()) setWindowIcon(QIcon(icon));
}

void MainForm::InitSkin() {
    ++InitSkinCalls;
    const double SW = tw(width());
    // The frame is the window's own paint, so it lies under every control at whatever size the window
    // has later (the screen fit lays it out before the window gets its final size).
    update();
    const QIcon icon = windowIcon();
    if (!icon.isNull() && ImgIcon) {
        ImgIcon->setStretch(true);
        ImgIcon->setGeometry(px(50), px(50), px(240), px(240));
        ImgIcon->setResPicture(kIconId, icon.pixmap(px(240), px(240)));
        ImgIcon->show();
    }
    ResImage* close = Imgclose[0];
    ResImage* min = ImgMin[0];
    close->move(px(SW - tw(close->width()) - 70), px(25));
    showButtonPicture(Imgclose, 1);
    close->raise();
    min->move(px(tw(close->x()) - tw(min->width()) - 30), px(25));
    showButtonPicture(ImgMin, 1);
    min->raise();
    LbMove->setGeometry(px(290), 0, px(tw(min->x()) - 290), px(tw(close->height()) + 50));
    lcaption->move(px(300), px(25));
    PaintCaption();
    QPalette lp = lcaption->palette();
    lp.setColor(QPalette::WindowText, QColor(0xFF, 0xFF, 0xFF));
    lcaption->setPalette(lp);
    // The caption lies under the drag strip, which takes the mouse.
    LbMove->raise();
    close->raise();
    min->raise();
}

void MainForm::ShowTitleStrip(bool shown) {
    for (QWidget* w :
         {static_cast<QWidget*>(ImgIcon), static_cast<QWidget*>(lcaption), static_cast<QWidget*>(LbMove),
          static_cast<QWidget*>(Imgclose[0]), static_cast<QWidget*>(ImgMin[0])})
        if (w) w->setVisible(shown && (w != ImgIcon || !windowIcon().isNull()));
}

void MainForm::paintEvent(QPaintEvent*) {
    if (InitSkinCalls == 0 || !Skin) return;
    const QPixmap skin = Skin->picture();
    if (skin.isNull()) return;
    QPainter p(this);
    const double W = tw(width()), H = tw(height());
    piece(p, skin, 0, 0, 120, 300, 0, 0, 120, 300);
    piece(p, skin, 120, 0, W - 240, 300, 120, 0, 120, 300);
    piece(p, skin, W - 120, 0, 120, 300, 570, 0, 120, 300);
    piece(p, skin, 0, 300, 120, H - 420, 0, 300, 120, 2880);
    piece(p, skin, W - 120, 300, 120, H - 420, 570, 300, 120, 2880);
    piece(p, skin, 0, H - 120, 120, 120, 0, 3180, 120, 120);
    piece(p, skin, 120, H - 120, W - 240, 120, 120, 3180, 120, 120);
    piece(p, skin, W - 120, H - 120, 120, 120, 570, 3180, 120, 120);
}

void MainForm::PaintCaption() {
    // Without the frame (a small screen) there is no title strip to paint on.
    if (!lcaption || InitSkinCalls == 0) return;
    lcaption->setText(windowTitle());
    // The caption may run up to the minimise button; a width measured from the text alone cut off its last
    // double-byte character.
    const int room = ImgMin.Has(0) ? ImgMin[0]->x() - lcaption->x() - 4 : 0;
    lcaption->resize(std::max(room, lcaption->sizeHint().width()), lcaption->sizeHint().height());
}

void MainForm::Imgclose_Click(int16_t& Index) {
    if (Index != 0) return;
    int16_t action = 8;
    AnNiu_Click(action);
}

void MainForm::Imgclose_MouseDown(int16_t& Index, int16_t&, int16_t&, float&, float&) {
    if (Index == 0) showButtonPicture(Imgclose, 3);
}

void MainForm::Imgclose_MouseMove(int16_t& Index, int16_t&, int16_t&, float&, float&) {
    if (Index != 0 || ButtonsNormal != -1) return;
    showButtonPicture(Imgclose, 2);
    ButtonsNormal = 0;
}

void MainForm::Imgclose_MouseUp(int16_t& Index, int16_t&, int16_t&, float&, float&) {
    if (Index == 0) showButtonPicture(Imgclose, 2);
}

void MainForm::ImgMin_Click(int16_t& Index) {
    if (Index != 0) return;
    int16_t action = 4;
    AnNiu_Click(action);
    showMinimized();
}

void MainForm::ImgMin_MouseDown(int16_t& Index, int16_t&, int16_t&, float&, float&) {
    if (Index == 0) showButtonPicture(ImgMin, 3);
}

void MainForm::ImgMin_MouseMove(int16_t& Index, int16_t&, int16_t&, float&, float&) {
    if (Index != 0 || ButtonsNormal != -1) return;
    showButtonPicture(ImgMin, 2);
    ButtonsNormal = 0;
}

void MainForm::ImgMin_MouseUp(int16_t& Index, int16_t&, int16_t&, float&, float&) {
    if (Index == 0) showButtonPicture(ImgMin, 2);
}

void MainForm::LbMove_MouseDown(int16_t& Button, int16_t&, float&, float&) {
    if (Button != Qt::LeftButton) return;
    // The sheets stay: they go with the table, and a sheet hidden here would not come back for this hand.
    Talk::instance().hide();
    huifu::instance().hide();
    rule::instance().hide();
    VosSet::instance().hide();
    LbMove->setCursor(Qt::SizeAllCursor);
    // The window system moves the window with the mouse where it can; elsewhere the strip follows it.
    QWindow* win = windowHandle();
    DragActive = !(win && win->startSystemMove());
    DragGrab = QCursor::pos() - pos();
}

void MainForm::LbMove_MouseMove(int16_t&, int16_t&, float&, float&) {
    LbMove->setCursor(Qt::ArrowCursor);
    if (ButtonsNormal == 0) {
        ButtonsNormal = -1;
        showButtonPicture(Imgclose, 1);
        showButtonPicture(ImgMin, 1);
    }
}

void MainForm::Form_MouseMove(int16_t&, int16_t&, float&, float&) {
    if (ButtonsNormal != 0) return;
    ButtonsNormal = -1;
    showButtonPicture(Imgclose, 1);
    showButtonPicture(ImgMin, 1);
}

// The sheet, the history, the chat windows and the other pop-ups are windows of their own, owned by the
// table: the window system moves none of them with it, and a table raised by its move would cover them.
// They keep their offset to the table and stay above it.
void MainForm::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    const QPoint by = e->pos() - e->oldPos();
    if (by.isNull()) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w == this || w->parentWidget() != this) continue;
        // A parked bubble stays off the screen; the next phrase places it beside its seat.
        if (Mod_SpeakBox::Parked(w)) continue;
        w->move(w->pos() + by);
        if (w->isVisible()) w->raise();
    }
}

void MainForm::mouseMoveEvent(QMouseEvent* e) {
    MouseArgs a = argsOf(e, true);
    EndOnFault([&] { Form_MouseMove(a.button, a.shift, a.x, a.y); });
    QWidget::mouseMoveEvent(e);
}

bool MainForm::eventFilter(QObject* watched, QEvent* e) {
    if (watched != LbMove) return QWidget::eventFilter(watched, e);
    switch (e->type()) {
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        MouseArgs a = argsOf(me, false);
        EndOnFault([&] { LbMove_MouseDown(a.button, a.shift, a.x, a.y); });
        if (DragActive) DragGrab = me->globalPosition().toPoint() - pos();
        return true;
    }
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (DragActive && (me->buttons() & Qt::LeftButton)) {
            move(me->globalPosition().toPoint() - DragGrab);
            return true;
        }
        MouseArgs a = argsOf(me, true);
        EndOnFault([&] { LbMove_MouseMove(a.button, a.shift, a.x, a.y); });
        return true;
    }
    case QEvent::MouseButtonRelease:
        DragActive = false;
        LbMove->setCursor(Qt::ArrowCursor);
        return true;
    default:
        return QWidget::eventFilter(watched, e);
    }
}
