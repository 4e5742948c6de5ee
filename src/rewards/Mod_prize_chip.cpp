/*
 * Builds the cigarette-bet controls of the table (prize strip, shop, rules panel, winner list),
 * animates the prize pool and the player's own prize, and sends the shop commands. InitPrizeUI
 * creates what is absent, then puts places, pictures and counters back to their start values, so
 * it may run again on existing controls. RollPrizePool and RollMyPrize never wait: a call does at
 * most one step, chosen by the counters and time stamps below, and returns, so they have to be
 * called repeatedly while a roll runs. Amounts and counters are globals shared with the callers,
 * who set them up before a roll starts.
 */
#include "rewards/Mod_prize_chip.h"

#include "claims/FanLines.h"
#include "claims/OperateSettle.h"
#include "controls/APNG.h"
#include "link/MainForm.h"
#include "match/Mod_Match.h"
#include "platform/Clock.h"
#include "platform/PlainText.h"
#include "rewards/Mod_Jadetask.h"
#include "rewards/SideButtons.h"

#include "platform/ResImage.h"
#include "table/Image_Resource.h"
#include "table/TableLayers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

double NewMyPrize = 0;
int16_t MyPrizeAnimOn = 0;
// The step RollMyPrize is at: 0 start, 1 turning, 5 turning on, 10 stop on the figures, 11 hold
// the result.
uint8_t ReMyPrizeWeiState = 0;
uint32_t RefreshMyPrizeTime = 0;
// 0 makes RollPrizePool show the amount at once; any other value makes it roll the places in,
// until it sets this back to 0 itself.
int16_t PoolRollOn = 0;
double NewPrizePool = 0;
int16_t g_start_buy_flg = 0, g_can_buy_flg = 0;
int32_t g_buy_smoke_num = 0;
int64_t RefreshPoolTime = 0;
// RePoolWei counts the places already fixed, from the right. t_RePoolWei is the figure the other
// places show next, 0 to 9; at 10 the next place is due to be fixed.
uint8_t RePoolWei = 0, t_RePoolWei = 0;
int16_t BetChanged = 0;

namespace {

uint32_t now() {
    return static_cast<uint32_t>(Clock::TickMs());
}
// The unsigned subtraction stays right when the 32-bit tick count wraps: from 0xFFFFFF00 to
// 0x00000100 gives 512 ms. The signed result holds for spans below about 24 days.
int32_t since(uint32_t stamp) {
    return static_cast<int32_t>(now() - stamp);
}
// Under the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
int scaled(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// The winner-list button and panel keep their pictures' size on the small table, where their scaled
// left edges would put their right ends past the table's: they are moved in just far enough.
int insideTable(int left, int width) {
    // With ScaleX at 0.78125 the table is 800 wide: the winner list, 718 wide, wants 117 and is
    // moved to 82. At scale 1 it stays at 150. A picture wider than the table starts at 0.
    return std::max(0, std::min(left, scaled(1024 * ScaleX) - width));
}

// The shop keeps its picture's size; on the small table it is moved up just far enough to end on it.
int insideTableHeight(int top, int height) {
    return std::max(0, std::min(top, scaled(768 * ScaleY) - height));
}

// Twips inside the prize panel, 15 to a pixel.
int tw(int twips) {
    // tw(4680) is 312; tw(50) is 3.33, rounded to 3.
    return scaled(twips / 15.0);
}

// The prize strip is laid out in its design pixels. The small table draws it, its controls and their
// texts at the table's scale, as every control around it: at its full size it would stand below the
// screen, and moved up, it would run into the bank strip beside it.
int stripFont(double designPt) {
    // A ScaleY above 1 doesn't enlarge the text. The lower bound of 1 is needed because Qt refuses
    // point sizes of 0 or less. At 0.78125, 11 points become 9.
    return std::max(1, scaled(designPt * std::min(1.0f, ScaleY)));
}

void setPointSize(QWidget* w, int pt) {
    QFont f = w->font();
    f.setPointSize(pt);
    w->setFont(f);
}

// Scales the geometry it finds, so the children and the strip must be back at their design
// geometry before each call; otherwise a second call would shrink them again.
void scaleStrip(QWidget* strip) {
    if (ScaleX >= 1.0f) return;
    const auto at = [](const QRect& r) {
        return QRect(scaled(r.x() * ScaleX), scaled(r.y() * ScaleY), scaled(r.width() * ScaleX),
                     scaled(r.height() * ScaleY));
    };
    for (QWidget* c : strip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        c->setGeometry(at(c->geometry()));
    strip->setGeometry(at(strip->geometry()));
}

QWidget* host() {
    MainForm& mf = MainForm::instance();
    return mf.Pic1 ? mf.Pic1 : &mf;
}

// The slot is a reference to the form's own pointer: a filled one is returned untouched, so
// repeated set-ups don't create a second control.
template <class T> T* once(T*& slot, QWidget* parent, const QString& name) {
    if (!slot) {
        slot = PlainText::New<T>(parent);
        slot->setObjectName(name);
    }
    return slot;
}

// The geometry is set even on an existing button, which gives scaleStrip design values to start
// from.
ResImage* button(ResImage*& slot, QWidget* parent, const char* name, int x, int y, int w, int h) {
    ResImage* b = once(slot, parent, QString::fromLatin1(name));
    b->setGeometry(x, y, w, h);
    b->setCursor(Qt::PointingHandCursor);
    b->show();
    return b;
}

QLabel* label(QLabel*& slot, QWidget* parent, const char* name, QColor colour, int pt) {
    QLabel* l = once(slot, parent, QString::fromLatin1(name));
    l->setAttribute(Qt::WA_TranslucentBackground);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    QFont f = l->font();
    f.setPointSize(pt);
    l->setFont(f);
    return l;
}

// Nine characters keep a typed number at 999999999 or less, within an int32_t.
QLineEdit* box(QLineEdit*& slot, QWidget* parent, const char* name) {
    QLineEdit* e = once(slot, parent, QString::fromLatin1(name));
    e->setMaxLength(9);
    e->setAlignment(Qt::AlignCenter);
    e->setFrame(false);
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, QColor(0xff, 0xf4, 0xd8));
    pal.setColor(QPalette::Text, Qt::black);
    e->setPalette(pal);
    e->show();
    return e;
}

void picture(ResImage* c, int id) {
    Image_Resource::LoadResPicture(id, QStringLiteral("GIF"), c);
}

// The place is taken from the banner, so the banner has to be moved first. At scale 1 the banner
// is at 200, 280 and digit 2 stands at 420, 315. Digit 10 ends 578 pixels into the 603 of the
// banner. Only the offsets are scaled, not the digit's size.
void setUpDigit(APNG* d, const APNG* banner, int i) {
    d->LoadAnimation(801, 0, 0, 1, 10);
    d->hide();
    d->resize(38, 53);
    d->move(banner->x() + scaled((140 + 40 * i) * ScaleX), banner->y() + scaled(35 * ScaleY));
    d->raise();
}

const char* const kRuleLines[5] = {
    "1.系统默认下注为1支香烟，玩家可以更改默认下注数，下局生效；",
    "2.最小房间最高下注为每局99支香烟，较大房间最高下注为每局499支香烟；",
    "3.下注后在该局牌局胜利后可抽奖，抽奖次数为该局下注数；",
    "4.抽奖可以获得金币、翡翠，最高可获得百万翡翠大奖！",
    "5.每支香烟价值：南方200金币,北方300金币。",
};

// The prize panel strip, the shop, the rules panel and the winner list, created once.
void createPanels(MainForm& mf) {
    QWidget* p = host();
    ResImage* strip = nullptr;
    // A strip the form already has is used if it is a ResImage; otherwise a new one takes its
    // place in the form.
    if (mf.Pic_prize) strip = qobject_cast<ResImage*>(mf.Pic_prize);
    if (!strip) {
        strip = once(strip, p, QStringLiteral("Pic_prize"));
        mf.Pic_prize = strip;
        picture(strip, 2043);
    }
    for (int i = 0; i <= 11; ++i) {
        if (mf.Lb_prize.Has(i)) continue;
        // The empty local slot makes label() create a new control for this index; the name follows
        // afterwards because it carries the number.
        QLabel* l = nullptr;
        label(l, strip, "", QColor(0xff, 0xe8, 0x40), 11);
        l->setObjectName(QStringLiteral("Lb_prize(%1)").arg(i));
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        mf.Lb_prize.Set(i, l);
    }
    box(mf.Txt_chip, strip, "Txt_chip");
    button(mf.Img_reduce_bt, strip, "Img_reduce_bt", 233, 8, 17, 17);
    button(mf.Img_add_bt, strip, "Img_add_bt", 292, 8, 17, 17);
    button(mf.Img_chip_bt, strip, "Img_chip_bt", 0, 0, 47, 25);
    label(mf.Lb_mysmoke, strip, "Lb_mysmoke", QColor(0xff, 0xf4, 0xc8), 10)->setGeometry(398, 8, 38, 17);
    button(mf.Img_buy_bt, strip, "Img_buy_bt", 436, 0, 47, 25);
    button(mf.Img_yan, strip, "Img_yan", 486, 4, 40, 25);

    ResImage* shop = once(mf.Pic_buy, p, QStringLiteral("Pic_buy"));
    if (!shop->hasPicture()) picture(shop, 2042);
    // Lets a click on the shop's background take the keyboard focus away from the number box.
    shop->setFocusPolicy(Qt::ClickFocus);
    box(mf.Txt_buy_num, shop, "Txt_buy_num")->setGeometry(100, 48, 72, 20);
    button(mf.Img_buy_reduce_bt, shop, "Img_buy_reduce_bt", 78, 50, 17, 17);
    button(mf.Img_buy_add_bt, shop, "Img_buy_add_bt", 177, 50, 17, 17);
    label(mf.Lb_buy_all, shop, "Lb_buy_all", QColor(0xff, 0xf0, 0xc0), 10)->setGeometry(30, 82, 220, 20);
    label(mf.Lb_buy_my, shop, "Lb_buy_my", QColor(0xff, 0xf0, 0xc0), 10)->setGeometry(30, 108, 220, 20);
    button(mf.Img_buy_buy_bt, shop, "Img_buy_buy_bt", 114, 140, 47, 25);
    button(mf.Img_buy_close_bt, shop, "Img_buy_close_bt", 247, 4, 25, 25);
    if (!mf.Img_buy_close_bt->hasPicture()) picture(mf.Img_buy_close_bt, 434);
    // These two are numbered from 1 and stand at x 54 and 158. An existing one is passed in
    // through r, so that it is reused.
    for (int i = 1; i <= 2; ++i) {
        ResImage* r = nullptr;
        if (mf.img_chzhi.Has(i)) r = mf.img_chzhi[i];
        button(r, shop, "", 54 + 104 * (i - 1), 188, 64, 24)
            ->setObjectName(QStringLiteral("img_chzhi(%1)").arg(i));
        mf.img_chzhi.Set(i, r);
    }

    ResImage* rules = once(mf.Pic_chipinfo, p, QStringLiteral("Pic_chipinfo"));
    if (!rules->hasPicture()) picture(rules, 2044);
    QLabel* text = label(mf.lb_chipinfo, rules, "lb_chipinfo", QColor(0xff, 0xf0, 0xc8), 10);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    ResImage* list = once(mf.Pic_prizesort, p, QStringLiteral("Pic_prizesort"));
    if (!list->hasPicture()) picture(list, 2045);
    QLabel* canvas = once(mf.PrizeSortCanvas, list, QStringLiteral("PrizeSortCanvas"));
    canvas->setAttribute(Qt::WA_TranslucentBackground);
    // Clicks go through the canvas to the list picture below it, which it covers completely.
    canvas->setAttribute(Qt::WA_TransparentForMouseEvents);
    once(mf.bt_prizesort, p, QStringLiteral("bt_prizesort"))->setCursor(Qt::PointingHandCursor);
    for (QWidget* w :
         {static_cast<QWidget*>(shop), static_cast<QWidget*>(rules), static_cast<QWidget*>(list)})
        TableLayers::KeepOverTiles(w);
    mf.ConnectPrizeInput();
    SideButtons::Connect();
}

} // namespace

namespace Mod_prize_chip {

QPoint ShopPlace() {
    return {408, insideTableHeight(376, 232)};
}

// The order matters: controls first, then the strip's design layout, then its scaling; and the
// banner before the digits that are placed from it.
void InitPrizeUI() {
    MainForm& mf = MainForm::instance();
    createPanels(mf);
    QWidget* strip = mf.Pic_prize;

    mf.Pic_buy->setGeometry(QRect(ShopPlace(), QSize(276, 232)));
    mf.Pic_buy->hide();
    strip->setGeometry(104, 654, 528, 33);
    strip->show();
    mf.Img_chip_bt->setGeometry(tw(4680), tw(50), tw(705), tw(375));
    mf.Img_buy_bt->move(mf.Img_buy_bt->x(), tw(50));
    for (int i = 0; i <= 11; ++i) {
        QLabel* l = mf.Lb_prize[i];
        // Labels 0 to 11 start at 23 to 133 pixels, 10 apart.
        l->move(tw(350 + 150 * i), tw(100));
        l->hide();
    }
    for (ResImage* b : {mf.Img_add_bt, mf.Img_reduce_bt, mf.Img_chip_bt, mf.Img_buy_bt, mf.Img_buy_buy_bt,
                        mf.Img_buy_add_bt, mf.Img_buy_reduce_bt, mf.Img_buy_close_bt})
        b->setProperty("Tag", QStringLiteral("0"));
    picture(mf.Img_add_bt, 648);
    picture(mf.Img_reduce_bt, 650);
    picture(mf.Img_chip_bt, 652);
    picture(mf.Img_buy_bt, 644);
    picture(mf.Img_buy_buy_bt, 656);
    picture(mf.Img_buy_add_bt, 648);
    picture(mf.Img_buy_reduce_bt, 650);
    for (int i = 1; i <= 2; ++i) {
        mf.img_chzhi[i]->setProperty("Tag", QStringLiteral("0"));
        picture(mf.img_chzhi[i], 777 + 3 * i);
    }
    // Here tw(225) is 15, so the box is centred in the strip's 33 pixels at y 9. From x 253 it
    // ends at 291, between the reduce button (up to 250) and the add button (from 292).
    mf.Txt_chip->setGeometry(tw(3800), (33 - tw(225)) / 2, 38, tw(225));
    for (int i = 0; i <= 11; ++i)
        setPointSize(mf.Lb_prize[i], stripFont(11));
    setPointSize(mf.Lb_mysmoke, stripFont(10));
    // The base is the application's font, not the box's own, so that running this again doesn't
    // shrink the text further.
    if (ScaleY < 1.0f) setPointSize(mf.Txt_chip, stripFont(QApplication::font().pointSizeF()));
    // Must come after the last placement inside the strip; whatever is placed later would keep
    // unscaled coordinates.
    scaleStrip(strip);
    // Emptying the boxes runs their validation, which may put a corrected value in.
    WriteBuyBox(QString());
    WriteBetBox(QString());
    mf.Lb_buy_all->clear();
    mf.Lb_buy_my->clear();
    mf.Lb_mysmoke->clear();

    RefreshPoolTime = 0;
    PoolRollOn = 0;
    RePoolWei = 0;
    t_RePoolWei = 0;
    NewPrizePool = 0;
    BetChanged = 0;
    mf.Img_chip_bt->setEnabled(true);
    MaxChip = 0;

    if (!mf.APNG_prize) mf.APNG_prize = new APNG(host());
    APNG* banner = mf.APNG_prize;
    banner->resize(603, 115);
    banner->move(scaled(200 * ScaleX), scaled(280 * ScaleY));
    banner->LoadAnimation(802, 0, 0, 1, 3);
    banner->Pause();
    banner->hide();
    // Put at the bottom of its siblings while unused; RollMyPrize raises it when a prize is shown.
    banner->lower();

    if (mf.APNG_prizenum.isEmpty()) mf.APNG_prizenum.push_back(new APNG(host()));
    setUpDigit(mf.APNG_prizenum[0], banner, 0);
    // Fills the list up to eleven digits, indexes 0 to 10. Those already there are kept.
    if (mf.APNG_prizenum.size() - 1 < 10) {
        for (int i = static_cast<int>(mf.APNG_prizenum.size()); i <= 10; ++i) {
            auto* d = new APNG(host());
            setUpDigit(d, banner, i);
            mf.APNG_prizenum.push_back(d);
        }
    }
    for (APNG* d : mf.APNG_prizenum) {
        d->Pause();
        d->hide();
    }
    RefreshMyPrizeTime = 0;
    MyPrizeAnimOn = 0;
    ReMyPrizeWeiState = 0;
    NewMyPrize = 0;

    mf.Img_yan->setProperty("Tag", QStringLiteral("0"));
    picture(mf.Img_yan, 480);
    mf.Pic_chipinfo->setGeometry(scaled(300 * ScaleX), scaled(170 * ScaleY), scaled(437 * ScaleX),
                                 scaled(367 * ScaleY));
    mf.Pic_chipinfo->hide();
    // The design values are twips: they are scaled first and then turned into pixels. At scale 1
    // this is 16, 80 with a size of 417 by 265, inside the panel's 437 by 367.
    mf.lb_chipinfo->setGeometry(tw(scaled(240 * ScaleX)), tw(scaled(1200 * ScaleY)),
                                tw(scaled(6255 * ScaleX)), tw(scaled(3975 * ScaleY)));
    const int16_t widths[6] = {120, 130, 105, 140, 120, 90};
    for (int c = 0; c < 6; ++c)
        PrizeColWidth[c] = widths[c];
    PrizeLeft = 60;
    PrizeTop = 60;
    PrizeRowHeight = 20;
    mf.bt_prizesort->setProperty("Tag", QStringLiteral("0"));
    picture(mf.bt_prizesort, 482);
    mf.Pic_prizesort->setGeometry(insideTable(scaled(150 * ScaleX), 718), scaled(200 * ScaleY), 718, 293);
    mf.PrizeSortCanvas->setGeometry(0, 0, 718, 293);
    mf.Pic_prizesort->hide();
    QStringList rules;
    for (const char* line : kRuleLines)
        rules << QString::fromUtf8(line);
    mf.lb_chipinfo->setText(rules.join(QStringLiteral("\r\n")));
    mf.bt_prizesort->move(insideTable(scaled(930 * ScaleX), mf.bt_prizesort->width()), scaled(622 * ScaleY));
    mf.bt_prizesort->setProperty("Tag", QStringLiteral("0"));
    mf.bt_prizesort->show();
    mf.bt_prizesort->raise();
    ClearPrizeLists();
}

// Places from the right: label 11 - k shows character n - 1 - k of the pool's text. Only the last twelve
// places fit the labels.
void RollPrizePool() {
    MainForm& mf = MainForm::instance();
    // The labels are created in ascending order, so the last one stands for the whole row. Before
    // InitPrizeUI there is nothing to draw on.
    if (!mf.Lb_prize.Has(11)) return;
    QString s = AmountText(NewPrizePool);
    const int last = 11;
    if (s.size() > last + 1) s = s.right(last + 1);
    const int n = static_cast<int>(s.size());
    // k counts places from the right, 0 being the last. The label is resized because its text
    // changes width, and repaint() draws it at once instead of at the next event loop pass.
    auto place = [&](int k, const QString& text) {
        QLabel* l = mf.Lb_prize[last - k];
        l->setText(text);
        l->adjustSize();
        l->show();
        l->repaint();
    };
    // The whole row is hidden first, so that a shorter amount leaves no old figures on the left.
    // For the text "1250", label 11 gets 0 and label 8 gets 1.
    if (!PoolRollOn) {
        for (int i = 0; i <= last; ++i) {
            mf.Lb_prize[i]->clear();
            mf.Lb_prize[i]->hide();
        }
        for (int k = 0; k < n; ++k)
            place(k, s.mid(n - 1 - k, 1));
        return;
    }
    if (RePoolWei == 0) {
        for (int i = 0; i <= 9; ++i) {
            mf.Lb_prize[i]->clear();
            mf.Lb_prize[i]->hide();
        }
    }
    // Each place is fixed, or the text is empty. RePoolWei keeps its value, so a new roll from the
    // right needs both counters set to 0 along with PoolRollOn.
    if (RePoolWei >= n) {
        PoolRollOn = 0;
        return;
    }
    // The figures 0 to 9 have been shown: the place gets its real character, and the places to its
    // left begin again at 0. With "1250", the final 0 is fixed first, then the 5.
    if (t_RePoolWei >= 10) {
        place(RePoolWei, s.mid(n - 1 - RePoolWei, 1));
        ++RePoolWei;
        t_RePoolWei = 0;
        return;
    }
    // Both stamps are cut to 32 bits before subtracting, so that a wrapped tick count still gives
    // the right span.
    const int32_t passed =
        static_cast<int32_t>(static_cast<uint32_t>(now()) - static_cast<uint32_t>(RefreshPoolTime));
    // Figures 0 to 4 wait over 200 ms each and 5 to 9 over 100 ms, so a place takes about 1.5
    // seconds at the least, and four places about 6.
    if ((t_RePoolWei < 5 && passed > 200) || (t_RePoolWei >= 5 && passed > 100)) {
        // Places not yet fixed all show the same running figure.
        for (int k = RePoolWei; k < n; ++k)
            place(k, QString::number(t_RePoolWei));
        ++t_RePoolWei;
        RefreshPoolTime = now();
    }
}

// Goes from step 0 through 1, 5, 10 and 11, at most one step per call; the waits add up to a
// little over 8 seconds. With no prize due it just clears the running flag.
void RollMyPrize() {
    if (MyPrizeDue == 0) {
        MyPrizeAnimOn = 0;
        return;
    }
    MainForm& mf = MainForm::instance();
    if (!mf.APNG_prize || mf.APNG_prizenum.isEmpty()) InitPrizeUI();
    const int last = static_cast<int>(mf.APNG_prizenum.size()) - 1;
    // Only the last places fit the banner's digits.
    QString s = AmountText(NewMyPrize);
    if (s.size() > last + 1) s = s.right(last + 1);
    const int n = static_cast<int>(s.size());
    // k counts from the right: with eleven digits, k = 0 is entry 10 and k = 1 entry 9. Entries to
    // the left of the amount stay hidden.
    auto digit = [&](int k) { return mf.APNG_prizenum[last - k]; };

    switch (ReMyPrizeWeiState) {
    case 0: {
        APNG* banner = mf.APNG_prize;
        if (banner->isHidden()) {
            banner->show();
            // The banner is raised before the digits are, which keeps them on top of it.
            banner->raise();
            banner->Start(-1, 200);
        }
        for (int k = 0; k < n; ++k) {
            APNG* d = digit(k);
            if (d->isHidden()) {
                // A random start from 0 to 8 keeps the digits from turning in step with one
                // another.
                d->Pause(static_cast<int>(QRandomGenerator::global()->bounded(9)));
                d->show();
                d->raise();
            }
            d->Start(-1, 100);
        }
        ReMyPrizeWeiState = 1;
        RefreshMyPrizeTime = now();
        break;
    }
    case 1:
    case 2:
    case 3:
    case 4:
        if (since(RefreshMyPrizeTime) > 1000) {
            for (int k = 0; k < n; ++k)
                digit(k)->Start(-1, 50);
            ReMyPrizeWeiState = 5;
            RefreshMyPrizeTime = now();
        }
        break;
    case 5:
        if (since(RefreshMyPrizeTime) > 2000) {
            ReMyPrizeWeiState = 10;
            RefreshMyPrizeTime = now();
        }
        break;
    case 10:
        for (int k = 0; k < n; ++k) {
            // The amount is read from its right end: "305" stops entries 10, 9 and 8 on 5, 0 and
            // 3. A character that is no digit stops its entry on 0.
            const QChar c = s[n - 1 - k];
            digit(k)->Pause(c.isDigit() ? c.digitValue() : 0);
        }
        ReMyPrizeWeiState = 11;
        RefreshMyPrizeTime = now();
        break;
    case 11:
        // The result stays for over 5 seconds before everything is hidden. The step remains at 11,
        // so the next prize needs ReMyPrizeWeiState set to 0, or it would end here without being
        // rolled.
        if (since(RefreshMyPrizeTime) > 5000) {
            for (APNG* d : mf.APNG_prizenum) {
                d->Pause();
                d->hide();
            }
            mf.APNG_prize->Pause();
            mf.APNG_prize->hide();
            MyPrizeAnimOn = 0;
            MyPrizeDue = 0;
            // A settlement sheet that waited for the prize display is shown now, and clearing the
            // flag keeps it to one time.
            if (JadeStep2On != 0) {
                ShowSettlementSheet();
                JadeStep2On = 0;
            }
        }
        break;
    default:
        break;
    }
}

// 93: 16 operation, 17-20 goods id, 21-24 count (both little-endian); negative values cannot be sent.
void Send93(uint8_t op, int32_t goodsId, int32_t count) {
    if (goodsId < 0 || count < 0) return;
    Frame f{};
    f[3] = 93;
    f[16] = op;
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first: a count of 300 (0x12C) puts 0x2C in f[21], 0x01 in f[22] and 0 in the
        // two after them.
        f[17 + i] = static_cast<uint8_t>(static_cast<uint32_t>(goodsId) >> (8 * i));
        f[21 + i] = static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i));
    }
    Mod_Match::SendMatchCmd(f);
}

void Send95() {
    // For match types above 1 nothing is sent, and the caller isn't told.
    if (G_MatchType > 1) return;
    Frame f{};
    f[3] = 95;
    Mod_Match::SendMatchCmd(f);
}

} // namespace Mod_prize_chip
