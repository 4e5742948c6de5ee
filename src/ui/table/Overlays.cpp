// Overlays of the table window that run on their own once started: the start countdown pictures, the props
// tip and chest reveal, the seat-shuffle caption and the two advert panels.
#include "claims/CheckedCtl.h"
#include "claims/OperateSettle.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "platform/Clock.h"
#include "platform/PlainText.h"
#include "platform/ResImage.h"
#include "platform/Timer.h"
#include "platform/WebBrowser.h"
#include "rewards/Mod_Prop.h"
#include "table/Image_Resource.h"
#include "table/SeatRec.h"

#include <QLabel>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

void showFront(QWidget* w) {
    if (!w) return;
    w->show();
    w->raise();
}

} // namespace

void InputControls::CreateOverlayControls() {
    MainForm& f = MainForm::instance();
    QWidget* p = f.Pic1;
    if (!p) return;
    if (!f.ImgShuffle) {
        f.ImgShuffle = new ucAniGIF(p);
        f.ImgShuffle->setObjectName(QStringLiteral("ImgShuffle"));
        f.ImgShuffle->setStretch(4); // the animation's own size
        Image_Resource::LoadResPicture(2072, QStringLiteral("GIF"), f.ImgShuffle);
        f.ImgShuffle->setAction(2); // it plays once shown
        f.ImgShuffle->hide();
    }
    if (!f.LblShuffle) {
        f.LblShuffle = PlainText::Label(p);
        f.LblShuffle->setObjectName(QStringLiteral("LblShuffle"));
        f.LblShuffle->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette pal = f.LblShuffle->palette();
        pal.setColor(QPalette::WindowText, QColor(255, 244, 200));
        f.LblShuffle->setPalette(pal);
        f.LblShuffle->resize(std::max(f.ImgShuffle->width(), 160), 20);
        f.LblShuffle->hide();
    }
    if (!f.WebBrowser2) {
        f.WebBrowser2 = new WebBrowser(p);
        f.WebBrowser2->setObjectName(QStringLiteral("WebBrowser2"));
        // Shown only at the continue prompt: its page helper runs only while it shows.
        f.WebBrowser2->SetHelperOnlyWhileShown(true);
        f.WebBrowser2->hide();
    }
    if (!f.LbProp) {
        f.LbProp = PlainText::Label(p);
        f.LbProp->setObjectName(QStringLiteral("LbProp"));
        f.LbProp->setWordWrap(true);
        f.LbProp->hide();
    }
    // The shuffle timer is enabled at design with interval 0, so it does not tick until started.
    if (!f.TimerShuffle) {
        f.TimerShuffle = new Timer(0, &f);
        f.TimerShuffle->setEnabled(true);
    }
    if (!f.TimerProp) f.TimerProp = new Timer(50, &f);
    if (f.Timer_ani && !f.Timer_ani->onTimer)
        f.Timer_ani->onTimer = [] { MainForm::instance().Timer_ani_Timer(); };
    if (!f.TimerShuffle->onTimer) f.TimerShuffle->onTimer = [] { MainForm::instance().TimerShuffle_Timer(); };
    if (!f.TimerProp->onTimer) f.TimerProp->onTimer = [] { MainForm::instance().TimerProp_Timer(); };
    if (f.WebBrowser1 && !f.WebBrowser1->onNavigateError) {
        f.WebBrowser1->onDocumentComplete = [] { MainForm::instance().WebBrowser1_DocumentComplete(); };
        f.WebBrowser1->onNavigateError = [] { MainForm::instance().WebBrowser1_NavigateError(); };
        f.WebBrowser1->onContextMenu = [] { return false; };
    }
    if (!f.WebBrowser2->onNavigateError) {
        f.WebBrowser2->onNavigateError = [] { MainForm::instance().WebBrowser2_NavigateError(); };
        f.WebBrowser2->onContextMenu = [] { return false; };
    }
}

void InputControls::PlaceShuffleDisplay() {
    MainForm& f = MainForm::instance();
    ucAniGIF* pic = f.ImgShuffle;
    if (!pic || !f.Pic1) return;
    const auto px = [](double v) { return static_cast<int>(std::nearbyint(v)); };
    pic->move(px(136 * ScaleX), px(520 * ScaleY));
    if (f.LblShuffle) f.LblShuffle->move(pic->x(), pic->y() + px(6 * ScaleY));
    WebBrowser* page = f.WebBrowser2;
    if (page) page->setGeometry(pic->x(), pic->y() + pic->height(), pic->width(), 2 * pic->height());

    // The page is twice the picture's height: at the design place it would cover the player's name, gold
    // and the prize pool for the whole shuffle, and run off the small table. The display rises until it
    // ends above them, but not onto the ready marks the other seats show meanwhile; what is still missing
    // comes off the page's height.
    const std::initializer_list<QWidget*> parts = {pic, f.LblShuffle, page};
    QRect group;
    for (QWidget* w : parts)
        if (w) group |= w->geometry();
    const auto across = [&](QWidget* c) {
        return c && c->geometry().left() <= group.right() && c->geometry().right() >= group.left();
    };
    int lowest = f.Pic1->height();
    std::vector<QWidget*> card = {f.Pic_prize, f.pic_matchinfo};
    for (auto* a : {&f.Tou, &f.img_vip})
        if (a->Has(0)) card.push_back((*a)[0]);
    for (auto* a : {&f.Nid, &f.Cash, &f.Level, &f.lbl_score, &f.lbl_sort})
        if (a->Has(0)) card.push_back((*a)[0]);
    for (QWidget* c : card)
        if (across(c) && !c->isHidden() && c->y() > group.top()) lowest = std::min(lowest, c->y() - 2);
    int highest = 0;
    for (int k = 0; k <= 3; ++k)
        if (f.OK.Has(k) && across(f.OK[k]) && f.OK[k]->geometry().bottom() < group.top())
            highest = std::max(highest, f.OK[k]->geometry().bottom() + 3);
    const int lift = std::clamp(group.bottom() + 1 - lowest, 0, std::max(0, group.top() - highest));
    for (QWidget* w : parts)
        if (w) w->move(w->x(), w->y() - lift);
    if (page && page->y() + page->height() > lowest)
        page->resize(page->width(), std::max(0, lowest - page->y()));
}

// Frame 0 shows from the start, frames 1 and 2 after 1.5 s each; the third tick ends the countdown.
void InputControls::Timer_ani_Timer() {
    MainForm& f = MainForm::instance();
    for (int i = 0; i <= 2; ++i)
        if (ResImage* pic = Ctl(f.Picture_ani, i)) pic->hide();
    if (!f.Timer_ani) return;
    const int next = f.Timer_ani->property("Tag").toString().toInt() + 1;
    f.Timer_ani->setProperty("Tag", QString::number(next));
    if (next <= 2) {
        showFront(Ctl(f.Picture_ani, next));
    } else {
        f.Timer_ani->setEnabled(false);
        CountdownAnim = 0;
    }
}

void InputControls::TimerShuffle_Timer() {
    MainForm& f = MainForm::instance();
    if (ShuffleStep < 0 || ShuffleStep > 3) ShuffleStep = 0;
    if (f.LblShuffle) f.LblShuffle->setText(ShuffleCaption[ShuffleStep]);
    if (++ShuffleStep > 3) ShuffleStep = 0;
}

void InputControls::TimerProp_Timer() {
    MainForm& f = MainForm::instance();
    Timer* t = f.TimerProp;
    if (!t) return;
    t->setEnabled(false);
    if (TipOn && !FlyOn) {
        // A lifetime below one tick ends the tip at its first tick; the count never passes the lifetime.
        if (TipTick < TipRepeat) ++TipTick;
        if (TipTick >= TipRepeat) {
            if (f.LbProp) {
                f.LbProp->setText(QString());
                f.LbProp->hide();
            }
            TipTick = 0;
            TipOn = 0;
            return;
        }
        t->setEnabled(true);
        return;
    }
    if (!TipOn && !FlyOn) {
        t->setEnabled(true);
        return;
    }
    ++FlyStep;
    if (FlyStep < FlyStepMax) {
        Mod_Prop::Prop_ShowBaoGold(FlyStep);
        t->setEnabled(true);
        return;
    }
    // The end of the reveal: chests placed at their seats, a pause, then the hand's result.
    FlyOn = 0;
    FlyStep = 0;
    Mod_Prop::Prop_ShowBaoGold(FlyStepMax);
    if (Prop_GameDllState > 0 && PropDllObj) PropDllObj->ShowGif(1, false);
    if (Prop_BaoChs[0] != -1) {
        Mod_Prop::Prop_FlyBao(Prop_BaoChs[0], 0, 0);
    } else {
        for (int16_t seat = 1; seat <= 3; ++seat)
            if (Prop_BaoChs[seat] != -1) Mod_Prop::Prop_FlyBao(Prop_BaoChs[seat], 0, seat);
    }
    Clock::SleepSec(1.0);
    if (ChestPending)
        Mod_Prop::Prop_ShowHero();
    else
        Operate::ShowScoreSheet();
    if (Prop_GameDllState > 0 && PropDllObj) {
        PropDllObj->InitShowNext(false);
        Clock::SleepSec(1.0);
        if (f.LbProp) f.LbProp->hide();
    }
}

// The advert page loaded: it goes over Bird unless an earlier page failed.
void InputControls::WebBrowser1_DocumentComplete() {
    MainForm& f = MainForm::instance();
    if (AdFailed || !f.WebBrowser1) return;
    if (f.Bird) f.WebBrowser1->move(f.Bird->x() + 2, f.Bird->y() + 2);
    showFront(f.WebBrowser1);
}

void InputControls::WebBrowser1_NavigateError() {
    MainForm& f = MainForm::instance();
    if (f.WebBrowser1) f.WebBrowser1->hide();
    AdFailed = -1;
}

void InputControls::WebBrowser2_NavigateError() {
    MainForm& f = MainForm::instance();
    if (f.WebBrowser2) f.WebBrowser2->hide();
}
