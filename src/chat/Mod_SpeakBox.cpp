/*
 * Builds the shaped windows that show a seat's phrase and drives their fade from a timer.
 * InitSpeakBox creates a window, has ShapeFormByPicture tag it and work out its outline, then
 * parks it. showMe moves it beside the seat and restarts the counters, and from then on each timer
 * tick recuts the mask, adjusts the opacity and finally moves the window away again. No list of
 * windows is kept: All and Find search the application's top-level widgets by caption and tag, so
 * a window without a tag does not count as a bubble.
 */
#include "chat/Mod_SpeakBox.h"

#include "chat/Popup.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "platform/PictureStore.h"
#include "platform/PlainText.h"
#include "table/TableLayers.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QRegion>
#include <cmath>

namespace {

const QString kCaption = QStringLiteral("speakbox");
// The windows' own colour, which no bubble picture uses: every pixel of it is cut away.
const QColor kWindowColour(255, 0, 255);

QPoint tableTopLeft() {
    return MainForm::exists() ? MainForm::instance().pos() : QPoint();
}

// Design twips to pixels, 15 twips to the pixel at scale 1: sx(1500) is 100 at ScaleX 1 and 125 at
// ScaleX 1.25.
int sx(double twips) {
    return static_cast<int>(std::nearbyint(twips * ScaleX / 15.0));
}
int sy(double twips) {
    return static_cast<int>(std::nearbyint(twips * ScaleY / 15.0));
}

} // namespace

frmSpeakBox::frmSpeakBox(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle(kCaption);
    // Showing a bubble must not take the keyboard focus from the window in use.
    setAttribute(Qt::WA_ShowWithoutActivating);
    labPhrase = PlainText::Label(this);
    labPhrase->setWordWrap(true);
    labPhrase->setAttribute(Qt::WA_TranslucentBackground);
    QFont font(QStringLiteral("SimSun"));
    font.setPointSizeF(10.5);
    labPhrase->setFont(font);
    labPhrase->resize(Popup::Tw(2100), Popup::Tw(750));
    tmrFadeIn.onTimer = [this] { tmrFadeIn_Timer(); };
}

void frmSpeakBox::showMe(int16_t seat, const QString& text, int16_t peak, int16_t stepIn, int16_t stepOut,
                         int16_t hold) {
    // Beside each seat, in design twips from the table window's corner.
    static constexpr double kAt[4][2] = {{1500, 7950}, {1050, 3000}, {6150, 1050}, {11400, 3000}};
    // A seat outside 0 to 3 only skips the move; the text is still set and the fade still restarts
    // where the window stands.
    if (seat >= 0 && seat <= 3) {
        const QPoint t = tableTopLeft();
        move(t.x() + sx(kAt[seat][0]), t.y() + sy(kAt[seat][1]));
    }
    PeakAlpha = peak;
    FadeInStep = stepIn;
    FadeOutStep = stepOut;
    HoldCount = hold;
    SpeakSeat = seat;
    labPhrase->setText(text);
    tmrFadeIn.setEnabled(true);
    FadeCount = 0;
    CutCovered();
}

// Always cuts from shape, the full outline, and not from the current mask, so that parts come back
// once the cover is gone. Before ShapeFormByPicture has run, shape is empty and nothing happens.
void frmSpeakBox::CutCovered() {
    if (shape.isEmpty()) return;
    const QRegion left = shape - TableLayers::OverTiles().translated(-pos());
    if (left.isEmpty()) {
        // An empty mask would show the whole window.
        if (!isHidden()) {
            // Records that the hiding was done here; a bubble hidden by other code while this is
            // false is not shown again below.
            hiddenUnder_ = true;
            hide();
        }
        return;
    }
    // This runs on every tick, so the mask is set only when it differs.
    if (mask() != left) setMask(left);
    if (hiddenUnder_) {
        hiddenUnder_ = false;
        show();
    }
}

// With (210, 8, 4, 2000) the alpha climbs to 208 in 26 ticks and stays there until FadeCount
// passes 2210, at tick 277 (2216). PeakAlpha then drops by 4 a tick, and the falling threshold
// keeps this branch taken. After 53 such ticks it is -2, which SetFormAlpha ignores, so the
// opacity stays at 2 of 255 while the window is moved off the screen.
void frmSpeakBox::tmrFadeIn_Timer() {
    CutCovered();
    FadeCount = static_cast<int16_t>(FadeCount + FadeInStep);
    if (FadeCount < PeakAlpha) Mod_SpeakBox::SetFormAlpha(this, FadeCount);
    if (FadeCount > HoldCount + PeakAlpha) {
        PeakAlpha = static_cast<int16_t>(PeakAlpha - FadeOutStep);
        Mod_SpeakBox::SetFormAlpha(this, PeakAlpha);
        if (PeakAlpha < 2) {
            tmrFadeIn.setEnabled(false);
            labPhrase->setText(QString());
            // Seats 0 and 1 leave past the left edge, the others past the top, the same sides on
            // which InitSpeakBox parks them.
            if (SpeakSeat == 0 || SpeakSeat == 1)
                move(-2 * width(), y());
            else
                move(x(), -2 * height());
        }
    }
}

namespace Mod_SpeakBox {

QList<frmSpeakBox*> All() {
    QList<frmSpeakBox*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* b = dynamic_cast<frmSpeakBox*>(w);
        if (b && b->windowTitle() == kCaption && !b->Tag().isNull()) out.append(b);
    }
    return out;
}

frmSpeakBox* Find(const QString& tag) {
    for (frmSpeakBox* b : All())
        if (b->Tag() == tag) return b;
    return nullptr;
}

bool ShapeFormByPicture(frmSpeakBox* w, int16_t index, int32_t& transColour) {
    const QString tag = QStringLiteral("speak") + QString::number(index);
    if (!w || Find(tag)) return false;
    // The tag is set only after Find has looked for it, otherwise the window would find itself and
    // be refused.
    w->setTag(tag);
    QPixmap pic = PictureStore::Pixmap(2050 + index);
    // Without a picture a white plate stands in. If the caller passes no colour, white becomes the
    // key, the region stays empty and the plate is shown uncut.
    if (pic.isNull()) {
        pic = QPixmap(200, 100);
        pic.fill(Qt::white);
    }
    // The picture drawn on the window's own colour, as the window shows it.
    QImage img(pic.size(), QImage::Format_RGB32);
    img.fill(kWindowColour);
    {
        QPainter p(&img);
        p.drawPixmap(0, 0, pic);
    }
    w->hide();
    w->resize(img.size());
    QPalette pal = w->palette();
    pal.setBrush(QPalette::Window, QPixmap::fromImage(img));
    w->setPalette(pal);
    w->setAutoFillBackground(true);
    const int lastRow = img.height() - 1, lastCol = img.width() - 1;
    if (transColour < 1) {
        const QRgb c = img.pixel(0, 0);
        // Red goes in the low byte, so (255, 128, 0) becomes 0x0080FF. Black packs to 0, which
        // means "take the corner pixel", so black cannot be requested as the key.
        transColour = static_cast<int32_t>(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16);
    }
    const QRgb key = qRgb(transColour & 0xFF, (transColour >> 8) & 0xFF, (transColour >> 16) & 0xFF);
    QRegion region;
    // Each row is turned into runs of non-key pixels. In a row 5 wide, solid columns 1 and 2 close
    // at x = 3 as a run of width 2; a run reaching column 4 is closed there with end 5, since no
    // later pixel would end it.
    for (int y = 0; y <= lastRow; ++y) {
        int start = -1;
        for (int x = 0; x <= lastCol; ++x) {
            const bool solid = (img.pixel(x, y) & 0xFFFFFF) != (key & 0xFFFFFF);
            if (solid && start < 0) start = x;
            if (start < 0) continue;
            if (!solid || x == lastCol) {
                const int end = solid ? x + 1 : x;
                region += QRect(start, y, end - start, 1);
                start = -1;
            }
        }
    }
    w->shape = region;
    w->setMask(region);
    return true;
}

void InitSpeakBox(int16_t seat) {
    if (seat < 0 || seat > 3) return;
    auto* box = new frmSpeakBox(MainForm::exists() ? &MainForm::instance() : nullptr);
    int32_t trans = 0;
    if (!ShapeFormByPicture(box, seat, trans)) {
        // The seat already has its window, so the new, still untagged one is dropped.
        delete box;
        return;
    }
    box->labPhrase->setText(QStringLiteral("  "));
    const QPoint t = tableTopLeft();
    const int w = box->width(), h = box->height();
    // left and top are screen pixels, while the label offsets are still twips and are scaled when
    // used.
    struct Park {
        int left, top;
        double labelLeft, labelTop;
    };
    const Park park[4] = {
        {-w, t.y() + sy(8550), 260, 180},
        {-w, t.y() + sy(3000), 570, 350},
        {t.x() + sx(6150), -h + sy(40), 450, 620},
        {t.x() + sx(11400), -h, 270, 470},
    };
    const Park& p = park[seat];
    box->move(p.left, p.top);
    box->labPhrase->move(sx(p.labelLeft), sy(p.labelTop));
    SetFormTopMost(box, true);
    box->show();
}

void SetFormAlpha(QWidget* w, int alpha) {
    if (!w || alpha < 0 || alpha > 255) return;
    w->setProperty("Alpha", alpha);
    w->setWindowOpacity(alpha / 255.0);
}

void SetFormTopMost(QWidget* w, bool topmost) {
    if (!w) return;
    // Changing a window flag hides the widget in Qt, so a visible window has to be shown again.
    const bool visible = w->isVisible();
    w->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (visible) w->show();
}

void UnloadAll() {
    for (frmSpeakBox* b : All()) {
        // Deletion waits for the event loop, but clearing the tag takes the window out of All and
        // Find at once, so InitSpeakBox can already build a new one for the seat.
        b->setTag(QString());
        b->tmrFadeIn.setEnabled(false);
        b->hide();
        b->deleteLater();
    }
}

void TableResized(bool minimised) {
    for (frmSpeakBox* b : All()) {
        if (minimised) {
            b->hide();
        } else if (JuNum > 0) {
            b->tmrFadeIn.setEnabled(false);
            SetFormAlpha(b, 0);
            // Hidden before SetFormTopMost, which would show a visible window again.
            b->hide();
            SetFormTopMost(b, true);
        }
    }
}

bool Parked(const QWidget* w) {
    const auto* b = dynamic_cast<const frmSpeakBox*>(w);
    return b && !b->tmrFadeIn.Enabled();
}

} // namespace Mod_SpeakBox
