#include "chat/Mod_SpeakBox.h"

#include "link/MainForm.h"
#include "platform/PictureStore.h"

#include <QApplication>
#include <QBitmap>
#include <QLabel>
#include <QPalette>
#include <cmath>

namespace {

const QString kCaption = QStringLiteral("speakbox");

// Where the bubble of each relative seat stands, in table pixels at full scale.
constexpr int kSeatLeft[4] = {150, 800, 560, 110};
constexpr int kSeatTop[4] = {470, 290, 110, 290};

QPoint seatOrigin(int seat) {
    const int s = seat >= 0 && seat <= 3 ? seat : 0;
    QPoint o;
    if (MainForm::exists()) {
        MainForm& f = MainForm::instance();
        o = f.mapToGlobal(f.Pic1 ? f.Pic1->pos() : QPoint());
    }
    return o + QPoint(static_cast<int>(std::nearbyint(kSeatLeft[s] * ScaleX)),
                      static_cast<int>(std::nearbyint(kSeatTop[s] * ScaleY)));
}

} // namespace

frmSpeakBox::frmSpeakBox(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_ShowWithoutActivating);
    labPhrase = new QLabel(this);
    labPhrase->setWordWrap(true);
    tmrFadeIn.onTimer = [this] { tmrFadeIn_Timer(); };
}

void frmSpeakBox::showMe(int seat, const QString& text, int alpha, int step, int spare, int showMs) {
    move(seatOrigin(seat));
    labPhrase->setText(text);
    FadeTarget = std::clamp(alpha, 0, 255);
    FadeStep = std::max(step, 1);
    FadeSpare = spare;
    FadeShowMs = showMs;
    FadeAlpha = 0;
    FadeElapsed = 0;
    setWindowOpacity(0.0);
    tmrFadeIn.setEnabled(true);
}

void frmSpeakBox::tmrFadeIn_Timer() {
    FadeAlpha = std::min(FadeAlpha + FadeStep, FadeTarget);
    setWindowOpacity(FadeAlpha / 255.0);
    FadeElapsed += tmrFadeIn.Interval();
    if (FadeElapsed >= FadeShowMs) {
        tmrFadeIn.setEnabled(false);
        hide();
    }
}

namespace Mod_SpeakBox {

frmSpeakBox* Find(const QString& tag) {
    for (QWidget* w : QApplication::allWidgets()) {
        auto* b = dynamic_cast<frmSpeakBox*>(w);
        if (b && b->Tag() == tag) return b;
    }
    return nullptr;
}

void InitSpeakBox(int seat) {
    if (seat < 0 || seat > 3) return;
    const QString tag = QStringLiteral("speak") + QString::number(seat);
    frmSpeakBox* box = Find(tag);
    if (!box) {
        box = new frmSpeakBox(MainForm::exists() ? &MainForm::instance() : nullptr);
        box->setTag(tag);
    }
    const QPixmap pic = PictureStore::Pixmap(2050 + seat);
    if (!pic.isNull()) {
        box->resize(pic.size());
        QPalette pal = box->palette();
        pal.setBrush(QPalette::Window, pic);
        box->setPalette(pal);
        box->setAutoFillBackground(true);
        const QBitmap mask = pic.mask();
        if (!mask.isNull()) box->setMask(mask);
    } else {
        box->resize(200, 100);
    }
    box->labPhrase->setGeometry(14, 12, box->width() - 28, box->height() - 36);
    box->move(seatOrigin(seat));
    SetFormTopMost(box, true);
}

void UnloadAll() {
    for (QWidget* w : QApplication::allWidgets()) {
        auto* b = dynamic_cast<frmSpeakBox*>(w);
        if (!b || b->windowTitle() != kCaption || b->Tag().isNull()) continue;
        b->setTag(QString());
        b->tmrFadeIn.setEnabled(false);
        b->hide();
        b->deleteLater();
    }
}

void SetFormAlpha(QWidget* w, int alpha) {
    if (w) w->setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0);
}

void SetFormTopMost(QWidget* w, bool topmost) {
    if (!w) return;
    const bool visible = w->isVisible();
    w->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
    if (visible) w->show();
}

} // namespace Mod_SpeakBox
