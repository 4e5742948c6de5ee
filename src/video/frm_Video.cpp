/*
 * Runs a borderless pop-out video window that switches between three sizes and can be dragged by
 * its background. Geometry is held as scaled twips and turned into pixels when applied to the
 * widgets. The size step is not stored: it is worked out from WidthTw, so code that changes the
 * width must use a kStep width times ScaleX. A button click leads through ImgCmd_Click to StepTo,
 * which updates the twips, places the window beside the table and applies the layout.
 */
#include "video/frm_Video.h"

#include "link/MainForm.h"
#include "platform/PictureStore.h"
#include "table/Image_Resource.h"
#include "video/VCapShow.h"
#include "video/VShow.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <cmath>

namespace {

// Window width and height, viewer left, top, width, height of each step, in design twips.
constexpr float kStep[3][6] = {{2625, 2070, 110, 230, 2400, 1800},
                               {4140, 3225, 150, 240, 3840, 2880},
                               {6510, 5115, 240, 480, 6000, 4500}};

// Rounds to the nearest pixel, so 110 twips (7.33 pixels) become 7.
int Px(float twips) {
    return static_cast<int>(std::nearbyint(twips / 15.0f));
}

// The built-in button pictures: a cross, two overlapping squares, a bar on a wood-coloured square.
QPixmap ButtonPicture(int i) {
    QImage img(17, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0xb8, 0x84, 0x48));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x28), 1));
    p.drawRect(QRectF(0.5, 0.5, 16, 15));
    p.setPen(QPen(QColor(0x2a, 0x18, 0x08), 1.6, Qt::SolidLine, Qt::RoundCap));
    if (i == 0) {
        p.drawLine(QPointF(5, 4.5), QPointF(12, 11.5));
        p.drawLine(QPointF(12, 4.5), QPointF(5, 11.5));
    } else if (i == 1) {
        p.setPen(QPen(QColor(0x2a, 0x18, 0x08), 1.2));
        p.drawRect(QRectF(3.5, 5.5, 7, 6));
        p.drawRect(QRectF(6.5, 3.5, 7, 6));
    } else {
        p.drawLine(QPointF(4.5, 11), QPointF(12.5, 11));
    }
    // Painting must end before the image is converted.
    p.end();
    return QPixmap::fromImage(img);
}

} // namespace

frm_Video::frm_Video(int seat) : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), Seat(seat) {
    setObjectName(seat == 0 ? QStringLiteral("frm_Local") : QStringLiteral("frm_Remote%1").arg(seat));
    // Closing also deletes the object, but Qt defers that, so a close from a button's click
    // handler lets the handler return first.
    setAttribute(Qt::WA_DeleteOnClose);
    // Load: picture offset, background, viewer switches, the normal size, viewer, buttons.
    PicIdOffset = ScaleX < 1.0f ? 3 : 0;
    vshow1 = new vshow(this);
    vshow1->setObjectName(QStringLiteral("vshow1"));
    vshow1->ViewSwitch0 = true;
    vshow1->ViewSwitch1 = true;
    for (int i = 0; i <= 2; ++i) {
        auto* b = new ResImage(this);
        b->setObjectName(QStringLiteral("ImgCmd(%1)").arg(i));
        b->setStretch(true);
        b->setResPicture(0, ButtonPicture(i));
        b->setCursor(Qt::PointingHandCursor);
        if (seat == 0) {
            static const char* tips[3] = {"关闭", "放大", "缩小"};
            b->setToolTip(QString::fromUtf8(tips[i]));
        }
        // A release counts as a click only for button 1 and inside the picture, so dragging off
        // the button before letting go cancels it.
        connect(b, &ResImage::mouseReleased, this, [this, b, i](int button, int x, int y) {
            if (button == 1 && b->rect().contains(x, y)) ImgCmd_Click(int16_t(i));
        });
        ImgCmd.Set(i, b);
    }
    SetBackground(VideoResIdx[1].toInt() + PicIdOffset);
    WidthTw = kStep[Normal][0] * ScaleX;
    HeightTw = kStep[Normal][1] * ScaleY;
    ViewTw[2] = kStep[Normal][4] * ScaleX;
    ViewTw[3] = kStep[Normal][5] * ScaleY;
    ViewTw[1] = kStep[Normal][3] * ScaleY;
    ViewTw[0] = kStep[Normal][2] * ScaleX;
    // Buttons run leftwards from the viewer margin with gaps of half a button. At scale 1 the left
    // edges are 4140 - 150 - 225 = 3765, then 3427.5 and 3090.
    for (int i = 0; i <= 2; ++i) {
        const float bw = 225 * ScaleX;
        BtnTw[i][2] = bw;
        BtnTw[i][3] = 240 * ScaleY;
        BtnTw[i][0] = WidthTw - ViewTw[0] - float(i + 1) * bw - float(i) * 0.5f * bw;
        BtnTw[i][1] = 0;
    }
    Apply();
}

frm_Video::~frm_Video() {
    // Deletion comes after closing, and a new window may hold the seat's slot by then; the
    // comparison keeps this one from clearing it.
    if (Seat >= 0 && Seat <= 3 && frm_Remote[Seat] == this) frm_Remote[Seat] = nullptr;
}

void frm_Video::SetBackground(int id) {
    // A picture that cannot be had leaves the current one.
    const QImage img = PictureStore::Image(id);
    if (img.isNull()) return;
    background_ = img;
    BackgroundId = id;
    update();
}

// Pushes the twips to the widgets. Rounding happens on the way out and is never written back, so
// repeated steps gather no pixel error; the minimum of 1 keeps the window and buttons from
// vanishing at small scales.
void frm_Video::Apply() {
    resize(std::max(1, Px(WidthTw)), std::max(1, Px(HeightTw)));
    vshow1->setGeometry(Px(ViewTw[0]), Px(ViewTw[1]), Px(ViewTw[2]), Px(ViewTw[3]));
    for (int i = 0; i <= 2; ++i)
        ImgCmd[i]->setGeometry(Px(BtnTw[i][0]), Px(BtnTw[i][1]), std::max(1, Px(BtnTw[i][2])),
                               std::max(1, Px(BtnTw[i][3])));
}

// Both sides are rounded to whole twips, so small float differences don't matter. The comparison
// uses the present ScaleX: a width of 4140 set at scale 1 would match nothing at 0.8, where the
// widths are 2100, 3312 and 5208.
frm_Video::Step frm_Video::CurrentStep() const {
    const auto whole = [](float v) { return static_cast<int16_t>(std::nearbyint(v)); };
    for (int s = 0; s <= 2; ++s)
        if (whole(WidthTw) == whole(kStep[s][0] * ScaleX)) return Step(s);
    return None;
}

// Moves one step at a time and ignores enlarge at Large, shrink at Small, and both when the step
// is None. StepTo's button scaling relies on the old and new steps being neighbours.
void frm_Video::ImgCmd_Click(int16_t Index) {
    const Step now = CurrentStep();
    if (Index == 0) {
        close();
    } else if (Index == 1) {
        if (now == Small)
            StepTo(Normal);
        else if (now == Normal)
            StepTo(Large);
    } else if (Index == 2) {
        if (now == Normal)
            StepTo(Small);
        else if (now == Large)
            StepTo(Normal);
    }
}

void frm_Video::StepTo(Step to) {
    // Must be read before WidthTw changes, because the step is derived from it.
    const Step from = CurrentStep();
    SetBackground(VideoResIdx[size_t(to)].toInt() + PicIdOffset);
    WidthTw = kStep[to][0] * ScaleX;
    HeightTw = kStep[to][1] * ScaleY;
    resize(std::max(1, Px(WidthTw)), std::max(1, Px(HeightTw)));
    // Needs the new WidthTw and HeightTw, from which it takes both the size and the step.
    PlaceBeside();
    ViewTw[2] = kStep[to][4] * ScaleX;
    ViewTw[3] = kStep[to][5] * ScaleY;
    ViewTw[1] = kStep[to][3] * ScaleY;
    ViewTw[0] = kStep[to][2] * ScaleX;
    // Set before the timer starts, as the delayed redraw goes to the window this names.
    ZoomSeat = int16_t(Seat);
    MainForm::instance().Timer_Zoom.setEnabled(true);
    const float w = WidthTw;
    if (to == Small || to == Large) {
        // Button sizes are scaled from their current values: going to Small turns 225 into 150,
        // going to Large turns it into 337.5.
        const float num = to == Small ? 2.0f : 3.0f, den = to == Small ? 3.0f : 2.0f;
        const float margin = (to == Small ? 80 : 150) * ScaleX;
        for (int i = 0; i <= 2; ++i) {
            BtnTw[i][2] = BtnTw[i][2] * num / den;
            BtnTw[i][3] = BtnTw[i][3] * num / den;
            // The width must already be updated, and each later button hangs off the one before
            // it. For Small at scale 1: 2625 - 150 - 80 = 2395, then 2395 - 150 - 60 = 2185, then
            // 1975.
            BtnTw[i][0] = i == 0 ? w - BtnTw[i][2] - margin : BtnTw[i - 1][0] - BtnTw[i][2] - 60 * ScaleX;
            BtnTw[i][1] = (to == Small ? 30 : 80) * ScaleY;
        }
    } else {
        static const float lefts[3] = {3750, 3380, 3000};
        // Undoes the scaling of the step being left: 150 * 3 / 2 and 337.5 * 2 / 3 both return to
        // 225. The left edges come from a fixed table instead.
        const bool fromSmall = from == Small;
        for (int i = 0; i <= 2; ++i) {
            BtnTw[i][0] = lefts[i] * ScaleX;
            BtnTw[i][2] = fromSmall ? BtnTw[i][2] * 3 / 2 : BtnTw[i][2] * 2 / 3;
            BtnTw[i][3] = fromSmall ? BtnTw[i][3] * 3 / 2 : BtnTw[i][3] * 2 / 3;
            BtnTw[i][1] = 0;
        }
    }
    Apply();
}

// Works in twips from the table window's pixel position and size. With the table at x = 0 and 1000
// pixels (15000 twips) wide, a Normal window for seat 2 at scale 1 goes to (15000 - 4140) / 2 +
// 3000 = 8430, pixel 562.
void frm_Video::PlaceBeside() {
    const MainForm& m = MainForm::instance();
    const float L = float(m.x()) * 15, T = float(m.y()) * 15, W = float(m.width()) * 15,
                H = float(m.height()) * 15;
    const float w = WidthTw, h = HeightTw;
    float left = 0, top = 0;
    // Seat 2 to the right, the others to the left; seat 0 below, the others above. Seat 3 takes seat 1's
    // place. The fractions are of the table window's own size.
    if (CurrentStep() == Large) {
        // Large windows keep 5% of the table's width from its side edge; the smaller steps are
        // shifted 20% from its centre instead.
        left = Seat == 2 ? L + W - w - 0.05f * W : L + 0.05f * W;
        top = Seat == 0 ? T + H - h - 0.07f * H : T + 0.07f * H;
    } else {
        left = L + (W - w) / 2 + (Seat == 2 ? 0.2f : -0.2f) * W;
        top = T + (H - h) / 2 + (Seat == 0 ? 0.2f : -0.2f) * H;
    }
    move(Px(left), Px(top));
}

void frm_Video::Form_MouseDown(int16_t Button, int16_t, float, float) {
    if (Button != 1) return;
    // The window system moves the borderless window until the button is released.
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    dragging_ = true;
    // Reached when the system move could not start. The grab is the pointer's offset from the
    // window corner: pointer 500,300 over a window at 450,280 gives 50,20, and a pointer at
    // 520,310 then puts the window at 470,290.
    dragGrab_ = QCursor::pos() - pos();
}

void frm_Video::closeEvent(QCloseEvent* e) {
    // Closed is unloaded: the next use loads a new window at normal size.
    if (Seat >= 0 && Seat <= 3 && frm_Remote[Seat] == this) frm_Remote[Seat] = nullptr;
    QWidget::closeEvent(e);
}

void frm_Video::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Until a background has loaded, a plain frame is drawn with a black area inside.
    if (background_.isNull()) {
        p.fillRect(rect(), QColor(0xb8, 0x84, 0x48));
        p.fillRect(rect().adjusted(6, 12, -6, -6), Qt::black);
        return;
    }
    // The picture is drawn unscaled from the top left; black covers what it does not reach.
    p.fillRect(rect(), Qt::black);
    p.drawImage(QPoint(0, 0), background_);
}

void frm_Video::mousePressEvent(QMouseEvent* e) {
    const int16_t button = e->button() == Qt::LeftButton ? 1 : e->button() == Qt::RightButton ? 2 : 4;
    Form_MouseDown(button, 0, float(e->position().x() * 15), float(e->position().y() * 15));
}

void frm_Video::mouseMoveEvent(QMouseEvent* e) {
    // The held button is tested too, so a release that never arrived here does not leave the
    // window following the pointer.
    if (dragging_ && (e->buttons() & Qt::LeftButton)) move(QCursor::pos() - dragGrab_);
}

void frm_Video::mouseReleaseEvent(QMouseEvent*) {
    dragging_ = false;
}
