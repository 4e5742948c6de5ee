/*
 * Turns Qt mouse events on the table's controls into calls of the MainForm handlers. Picture
 * controls report through ResImage signals, while the table picture and the labels are watched by
 * event filters. Each connection made here is guarded by a mark on the control itself, so
 * ConnectTableInput can run again after more controls have been created and wires just the new
 * ones. MainForm is looked up when an event arrives and is not stored in the connections.
 */
#include "link/MainForm.h"
#include "rewards/SideButtons.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <functional>

namespace {

// Mouse-up, click and pointer moves on the bare table picture.
class Pic1Filter : public QObject {
  public:
    using QObject::QObject;
    // The base class returns false, so Pic1 still handles each event itself after the handlers
    // have run.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(e);
            const QPointF p = me->position();
            MainForm& f = MainForm::instance();
            // Qt numbers its buttons 1 left, 2 right and 4 middle, which is also the numbering the
            // handlers use, so a cast is enough.
            f.Pic1_MouseUp(static_cast<int>(me->button()), 0, static_cast<float>(p.x()),
                           static_cast<float>(p.y()));
            // Qt sends the release to the widget that got the press, even if the pointer has left
            // it by then. The rectangle test keeps such a drag from counting as a click;
            // Pic1_MouseUp above still gets it.
            if (me->button() == Qt::LeftButton && f.Pic1 && f.Pic1->rect().contains(p.toPoint()))
                f.Pic1_Click();
        } else if (e->type() == QEvent::MouseMove) {
            // For a move Qt reports button() as none, so the mask of held buttons is passed
            // instead, for example 3 while left and right are both down.
            auto* me = static_cast<QMouseEvent*>(e);
            const QPointF p = me->position();
            MainForm::instance().Pic1_MouseMove(static_cast<int>(me->buttons()), 0, static_cast<float>(p.x()),
                                                static_cast<float>(p.y()));
        }
        return QObject::eventFilter(o, e);
    }
};

// Pointer moves over a label that counts as a control of its own (the seat labels, the multiplier labels):
// the label's handler runs and the table underneath does not see the move.
class LabelHover : public QObject {
  public:
    LabelHover(QObject* parent, std::function<void()> fn) : QObject(parent), fn_(std::move(fn)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseMove) {
            fn_();
            return true;
        }
        return QObject::eventFilter(o, e);
    }

  private:
    std::function<void()> fn_;
};

// A null label is skipped, so callers may pass one, and a marked label is left alone, so repeated
// calls do not pile up filters. The label owns its filter and deletes it along with itself.
void OnHover(QLabel* l, std::function<void()> fn) {
    if (!l || l->property("tableHoverConnected").toBool()) return;
    l->setProperty("tableHoverConnected", true);
    // Without tracking, Qt delivers moves only while a button is held.
    l->setMouseTracking(true);
    l->installEventFilter(new LabelHover(l, std::move(fn)));
}

constexpr const char* kConnected = "tableInputConnected";

// Tests and sets the mark in one step, so call it only when the connection follows at once. The
// object must not be null. The mark lives on the object, so a control that is deleted and created
// anew gets connected again.
bool FirstTime(QObject* o) {
    if (o->property(kConnected).toBool()) return false;
    o->setProperty(kConnected, true);
    return true;
}

// A click is a left-button release inside the control.
template <class Fn> void OnClick(ResImage* c, Fn fn) {
    // The control is also the context object: the connection ends with it, so the captured pointer
    // is not used after its deletion.
    QObject::connect(c, &ResImage::mouseReleased, c, [c, fn](int button, int x, int y) {
        if (button == 1 && c->rect().contains(x, y)) fn();
    });
}

} // namespace

void InputControls::ConnectTableInput() {
    MainForm& f = MainForm::instance();
    // Creation comes first, because the steps below skip controls that do not exist yet.
    f.CreateClaimControls(f.Pic1);
    f.CreateOverlayControls();
    if (FirstTime(f.Pic1)) {
        f.Pic1->installEventFilter(new Pic1Filter(f.Pic1));
        f.Pic1->setMouseTracking(true);
        // A click on the table takes the keys from the chat box.
        f.Pic1->setFocusPolicy(Qt::ClickFocus);
    }
    // Tiles act on the press, unlike the buttons below, which wait for the release.
    for (int i = 0; i <= 135; ++i) {
        if (!f.MJ_Image.Has(i) || !FirstTime(f.MJ_Image[i])) continue;
        ResImage* c = f.MJ_Image[i];
        const auto idx = static_cast<int16_t>(i);
        QObject::connect(c, &ResImage::mouseMoved, c, [idx](int buttons, int x, int y) {
            MainForm::instance().MJ_Image_MouseMove(idx, buttons, 0, static_cast<float>(x),
                                                    static_cast<float>(y));
        });
        QObject::connect(c, &ResImage::mousePressed, c, [idx](int button, int x, int y) {
            MainForm::instance().MJ_Image_MouseDown(idx, button, 0, static_cast<float>(x),
                                                    static_cast<float>(y));
        });
    }
    for (int i = 0; i <= 4; ++i)
        if (f.Operation.Has(i) && FirstTime(f.Operation[i]))
            OnClick(f.Operation[i], [i] { MainForm::instance().Operation_Click(static_cast<int16_t>(i)); });
    for (int i = 0; i <= 5; ++i)
        if (f.Chi.Has(i) && FirstTime(f.Chi[i]))
            OnClick(f.Chi[i], [i] { MainForm::instance().Chi_Click(static_cast<int16_t>(i)); });
    for (int i = 0; i <= 4; ++i)
        if (f.Gang.Has(i) && FirstTime(f.Gang[i]))
            OnClick(f.Gang[i], [i] { MainForm::instance().Gang_Click(static_cast<int16_t>(i)); });
    for (int i = 0; i <= 8; ++i) {
        // One mark covers both the click and the hover connection, so the two must stay in the
        // same guarded step.
        if (!f.AnNiu.Has(i) || !FirstTime(f.AnNiu[i])) continue;
        OnClick(f.AnNiu[i], [i] {
            int16_t index = static_cast<int16_t>(i);
            MainForm::instance().AnNiu_Click(index);
        });
        QObject::connect(f.AnNiu[i], &ResImage::mouseMoved, f.AnNiu[i], [i](int, int, int) {
            MainForm::instance().AnNiu_MouseMove(static_cast<int16_t>(i));
        });
    }
    for (int16_t i = 0; i <= 3; ++i) {
        if (f.Tou.Has(i) && FirstTime(f.Tou[i]))
            QObject::connect(f.Tou[i], &ResImage::mouseMoved, f.Tou[i], [i](int, int, int) {
                // Tou_MouseMove takes its arguments by reference, so it needs variables to bind
                // to; the captured index is const inside the lambda.
                int16_t seat = i, b = 0, sh = 0;
                float x = 0, y = 0;
                MainForm::instance().Tou_MouseMove(seat, b, sh, x, y);
            });
        // OnHover keeps a mark of its own, so FirstTime is not asked here.
        if (f.Nid.Has(i)) OnHover(f.Nid[i], [i] { MainForm::instance().Nid_MouseMove(i); });
        if (f.Cash.Has(i)) OnHover(f.Cash[i], [i] { MainForm::instance().Cash_MouseMove(i); });
        if (f.Level.Has(i)) OnHover(f.Level[i], [i] { MainForm::instance().Level_MouseMove(i); });
    }
    if (f.imgBeishu && FirstTime(f.imgBeishu))
        QObject::connect(f.imgBeishu, &ResImage::mouseMoved, f.imgBeishu,
                         [](int, int, int) { MainForm::instance().imgBeishu_MouseMove(); });
    if (f.Imgwealth && FirstTime(f.Imgwealth))
        QObject::connect(f.Imgwealth, &ResImage::mouseMoved, f.Imgwealth,
                         [](int, int, int) { MainForm::instance().Imgwealth_MouseMove(); });
    OnHover(f.lblDifen, [] { MainForm::instance().lblDifen_MouseMove(); });
    OnHover(f.lbwealth, [] { MainForm::instance().lbwealth_MouseMove(); });
    for (int i = 0; i <= 1; ++i) {
        if (!f.imgKoupai.Has(i) || !FirstTime(f.imgKoupai[i])) continue;
        ResImage* c = f.imgKoupai[i];
        OnClick(c, [i] { MainForm::instance().imgKoupai_Click(static_cast<int16_t>(i)); });
        QObject::connect(c, &ResImage::mouseMoved, c, [i](int buttons, int x, int y) {
            MainForm::instance().imgKoupai_MouseMove(static_cast<int16_t>(i), buttons, 0,
                                                     static_cast<float>(x), static_cast<float>(y));
        });
    }
    SideButtons::Connect();
}
