#include "link/MainForm.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace {

// Mouse-up on the bare table picture.
class Pic1Filter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(e);
            const QPointF p = me->position();
            MainForm::instance().Pic1_MouseUp(static_cast<int>(me->button()), 0, static_cast<float>(p.x()),
                                              static_cast<float>(p.y()));
            // A click is the left button let go over the table itself, not over one of its controls.
            auto* pic = static_cast<QWidget*>(o);
            const QPoint at = p.toPoint();
            if (me->button() == Qt::LeftButton && pic->rect().contains(at) && !pic->childAt(at))
                MainForm::instance().Pic1_Click();
        }
        return QObject::eventFilter(o, e);
    }
};

constexpr const char* kConnected = "tableInputConnected";

bool FirstTime(QObject* o) {
    if (o->property(kConnected).toBool()) return false;
    o->setProperty(kConnected, true);
    return true;
}

// A click is a left-button release inside the control.
template <class Fn> void OnClick(ResImage* c, Fn fn) {
    QObject::connect(c, &ResImage::mouseReleased, c, [c, fn](int button, int x, int y) {
        if (button == 1 && c->rect().contains(x, y)) fn();
    });
}

} // namespace

void InputControls::ConnectTableInput() {
    MainForm& f = MainForm::instance();
    f.CreateClaimControls(f.Pic1);
    if (FirstTime(f.Pic1)) f.Pic1->installEventFilter(new Pic1Filter(f.Pic1));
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
    for (int i = 0; i <= 8; ++i)
        if (f.AnNiu.Has(i) && FirstTime(f.AnNiu[i]))
            OnClick(f.AnNiu[i], [i] {
                int16_t index = static_cast<int16_t>(i);
                MainForm::instance().AnNiu_Click(index);
            });
    for (int i = 0; i <= 1; ++i) {
        if (!f.imgKoupai.Has(i) || !FirstTime(f.imgKoupai[i])) continue;
        ResImage* c = f.imgKoupai[i];
        OnClick(c, [i] { MainForm::instance().imgKoupai_Click(static_cast<int16_t>(i)); });
        QObject::connect(c, &ResImage::mouseMoved, c, [i](int buttons, int x, int y) {
            MainForm::instance().imgKoupai_MouseMove(static_cast<int16_t>(i), buttons, 0,
                                                     static_cast<float>(x), static_cast<float>(y));
        });
    }
}
