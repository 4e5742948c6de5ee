/*
 * Drives the hover pictures, clicks and popup panels of the table window's reward controls.
 * Connect finds the controls through the form or by object name and attaches the handlers once per
 * control, so it can run again after more controls have been created. A button's move handler
 * loads the hover picture and records that state, which stops later moves from loading it again.
 * For Img_yan and Bank, a move over Pic_prize or imgLocation undoes this.
 */
#include "rewards/SideButtons.h"

#include "dispatch/UserDetail.h"
#include "link/MainForm.h"
#include "match/Mod_Match.h"
#include "platform/ResImage.h"
#include "rewards/FrmGoods.h"
#include "rewards/FrmVip.h"
#include "rewards/Mod_Prop.h"
#include "rewards/Mod_prize_chip.h"
#include "rewards/exchangeFrm.h"
#include "table/Image_Resource.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <algorithm>
#include <functional>

namespace {

constexpr int16_t kEsc = 27;

const char* const kRuleLines[5] = {
    "1.系统默认下注为1支香烟，玩家可以更改默认下注数，下局生效；",
    "2.最小房间最高下注为每局99支香烟，较大房间最高下注为每局499支香烟；",
    "3.下注后在该局牌局胜利后可抽奖，抽奖次数为该局下注数；",
    "4.抽奖可以获得金币、翡翠，最高可获得百万翡翠大奖！",
    "5.每支香烟价值：南方200金币,北方300金币。",
};

MainForm* form() {
    return MainForm::exists() ? &MainForm::instance() : nullptr;
}

// Searches all descendants of Pic1, not just its direct children. The result is null while the
// window, Pic1 or the control does not exist, or when the control is not a W, so callers have to
// test it.
template <class W = QWidget> W* named(const QString& name) {
    MainForm* f = form();
    return f && f->Pic1 ? f->Pic1->findChild<W*>(name) : nullptr;
}
template <class W = QWidget> W* named(const char* name) {
    return named<W>(QString::fromLatin1(name));
}

bool shown(const QWidget* w) {
    return w && w->isVisible();
}

QString tag(const QWidget* w) {
    return w ? w->property("Tag").toString() : QString();
}

// The tag's leading decimal number, 0 when it does not begin with one.
double tagValue(const QWidget* w) {
    // Compiled once, because hover handlers come here on every pointer move. A tag of " 2b" gives
    // 2, while "b2" or an empty tag gives 0, so a control whose tag was never set counts as state
    // 0.
    static const QRegularExpression lead(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch m = lead.match(tag(w));
    return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
}

void picture(ResImage* b, int id, const char* newTag) {
    if (!b) return;
    b->setProperty("Tag", QLatin1String(newTag));
    Image_Resource::LoadResPicture(id, QStringLiteral("GIF"), b);
}

// Pointer moves and Esc on a panel or label that has no signals of its own.
class Watch : public QObject {
  public:
    Watch(QObject* parent, std::function<void(QMouseEvent*)> move, std::function<void(int)> key)
        : QObject(parent), move_(std::move(move)), key_(std::move(key)) {}
    // Either callback may be empty, and its events then pass through untouched. Key presses are
    // reported but still go on to the widget.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::MouseMove && move_) {
            move_(static_cast<QMouseEvent*>(e));
            // A label is a control of its own: the panel under it does not see the move.
            if (qobject_cast<QLabel*>(o)) return true;
        }
        if (e->type() == QEvent::KeyPress && key_) key_(static_cast<QKeyEvent*>(e)->key());
        return QObject::eventFilter(o, e);
    }

  private:
    std::function<void(QMouseEvent*)> move_;
    std::function<void(int)> key_;
};

constexpr const char* kWired = "sideButtonWired";

// The mark is a property of the control itself, so a control that is created anew starts unmarked
// and gets wired. Null returns false and leaves nothing marked, which lets a later Connect pick up
// the control once it exists.
bool firstTime(QObject* o) {
    if (!o || o->property(kWired).toBool()) return false;
    o->setProperty(kWired, true);
    return true;
}

void onClick(ResImage* c, std::function<void()> fn) {
    if (!firstTime(c)) return;
    c->setMouseTracking(true);
    QObject::connect(c, &ResImage::mouseReleased, c, [c, fn](int button, int x, int y) {
        // Qt sends the release to the widget that took the press, even if the pointer has left it,
        // so the position decides whether this was a click.
        if (button == 1 && c->rect().contains(x, y)) fn();
    });
}

// Has no check of its own against double wiring. Callers test or set the mark first; otherwise
// each further Connect would add another handler.
void onMove(ResImage* c, std::function<void()> fn) {
    if (!c) return;
    QObject::connect(c, &ResImage::mouseMoved, c, [fn](int, int, int) { fn(); });
}

void watch(QWidget* w, std::function<void(QMouseEvent*)> move, std::function<void(int)> key = {}) {
    if (!firstTime(w)) return;
    w->setMouseTracking(true);
    // Key presses reach only a widget with focus, so a panel watched for Esc has to be able to
    // take focus by a click.
    if (key) w->setFocusPolicy(Qt::ClickFocus);
    w->installEventFilter(new Watch(w, std::move(move), std::move(key)));
}

// Qt's key code of Esc is not the system's 27.
int16_t systemKey(int qtKey) {
    // Qt::Key_Escape is 0x01000000, which the mask alone would turn into 0. Letters and digits
    // have the same code in both systems, for example A is 65, and pass unchanged.
    return qtKey == Qt::Key_Escape ? kEsc : static_cast<int16_t>(qtKey & 0x7fff);
}

} // namespace

namespace SideButtons {

void Connect() {
    MainForm* f = form();
    if (!f) return;
    for (int i = 0; i <= 3; ++i)
        if (f->img_vip.Has(i)) onClick(f->img_vip[i], [i] { img_vip_Click(static_cast<int16_t>(i)); });
    if (ResImage* b = f->ImgJadeExch; firstTime(b)) {
        b->setMouseTracking(true);
        QObject::connect(b, &ResImage::mouseReleased, b, [](int, int, int) { ImgJadeExch_MouseUp(); });
        onMove(b, [] { ImgJadeExch_MouseMove(); });
    }
    // The mark is read before onClick, which sets it. Testing it between the two calls would leave
    // out the move handler. The two buttons below follow the same order.
    if (ResImage* b = f->Bank; b && !b->property(kWired).toBool()) {
        onClick(b, [] { Bank_Click(); });
        onMove(b, [] { Bank_MouseMove(); });
    }
    if (ResImage* b = named<ResImage>("bt_prizesort"); b && !b->property(kWired).toBool()) {
        onClick(b, [] { bt_prizesort_Click(); });
        onMove(b, [] { bt_prizesort_MouseMove(); });
    }
    if (ResImage* b = named<ResImage>("Img_yan"); b && !b->property(kWired).toBool()) {
        onClick(b, [] { Img_yan_Click(); });
        onMove(b, [] { Img_yan_MouseMove(); });
    }
    if (f->imgLocation && !f->imgLocation->property(kWired).toBool()) {
        // This control has no click handler to set the mark, so it is set by hand.
        f->imgLocation->setProperty(kWired, true);
        onMove(f->imgLocation, [] { imgLocation_MouseMove(); });
    }
    QWidget* prize = f->Pic_prize ? f->Pic_prize : named("Pic_prize");
    // In the strip's design twips: the small table draws the strip at its scale.
    watch(prize, [](QMouseEvent* e) {
        // Converts pixels to twips at 15 per pixel and undoes a shrunken scale; scales above 1
        // count as 1. At a scale of 0.5, pixel 40 becomes 40 * 15 / 0.5 = 1200.
        const double sx = std::min(1.0f, ScaleX), sy = std::min(1.0f, ScaleY);
        Pic_prize_MouseMove(static_cast<float>(e->position().x() * 15 / sx),
                            static_cast<float>(e->position().y() * 15 / sy));
    });
    watch(f->pic_gskh_back ? f->pic_gskh_back : named("pic_gskh_back"),
          [](QMouseEvent*) { pic_gskh_back_MouseMove(); });
    watch(named("Pic_prizesort"), {}, [](int k) { Pic_prizesort_KeyDown(systemKey(k)); });
    watch(named("Pic_chipinfo"), {}, [](int k) { Pic_chipinfo_KeyDown(systemKey(k)); });
    if (f->Pic1)
        for (QLabel* l :
             f->Pic1->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^Lb_prize\\(\\d+\\)$"))))
            watch(l, [](QMouseEvent*) { Lb_prize_MouseMove(); });
}

void bt_prizesort_Click() {
    QWidget* panel = named("Pic_prizesort");
    if (shown(panel)) {
        panel->hide();
        return;
    }
    // The first opening requests with ID 0. Later ones send a request only if the list was marked
    // as changed or is empty, and pass the first record's ID, which is again 0 for an empty list.
    if (prizeFirstOpen) {
        Mod_prize_chip::Send94(0);
        prizeFirstOpen = 0;
    } else if (prizeNeedUpdate || FirstPrizeSortId() == 0) {
        Mod_prize_chip::Send94(FirstPrizeSortId());
    }
    prizeNeedUpdate = 0;
    // Draws the records held at this moment, before the panel becomes visible.
    DrawPrizeSortList(panel);
    if (panel) {
        panel->show();
        panel->raise();
    }
}

void bt_prizesort_MouseMove() {
    ResImage* b = named<ResImage>("bt_prizesort");
    if (b && tagValue(b) != 1) picture(b, 483, "1");
}

void Img_yan_Click() {
    QWidget* panel = named("Pic_chipinfo");
    if (!panel) return;
    if (shown(panel)) {
        panel->hide();
        return;
    }
    if (auto* text = panel->findChild<QLabel*>(QStringLiteral("lb_chipinfo"))) {
        QString s = QString::fromUtf8(kRuleLines[0]);
        for (int i = 1; i < 5; ++i)
            s += QStringLiteral("\r\n") + QString::fromUtf8(kRuleLines[i]);
        text->setText(s);
    }
    panel->show();
    panel->raise();
    // "0" marks a panel opened by click. Pic_prize_MouseMove closes only panels tagged "1", so
    // this one stays until the button is clicked again or Esc is pressed.
    panel->setProperty("Tag", QStringLiteral("0"));
}

void Img_yan_MouseMove() {
    ResImage* b = named<ResImage>("Img_yan");
    if (b && tagValue(b) != 1) picture(b, 481, "1");
}

void Lb_prize_MouseMove() {
    QWidget* panel = named("Pic_chipinfo");
    // A visible panel is left alone, so hovering over the counter cannot turn a clicked-open panel
    // ("0") into one that closes when the pointer moves away.
    if (!panel || panel->isVisible()) return;
    panel->show();
    panel->setProperty("Tag", QStringLiteral("1"));
}

void Pic_prize_MouseMove(float x, float y) {
    QWidget* panel = named("Pic_chipinfo");
    // The counter's area in twips, edges included. The point 1200, 240 opens the rules panel;
    // 1200, 400 is below the area and closes it if hovering had opened it.
    if (x >= 350 && x <= 2160 && y >= 100 && y <= 360) {
        Lb_prize_MouseMove();
    } else if (shown(panel) && tag(panel) == QLatin1String("1")) {
        panel->hide();
    }
    const struct {
        const char* name;
        int id;
        bool onlyHover; // a confirmed button (tag "2") keeps its picture
    } buttons[] = {{"Img_add_bt", 648, false},
                   {"Img_reduce_bt", 650, false},
                   {"Img_chip_bt", 652, true},
                   {"Img_buy_bt", 644, false},
                   {"Img_yan", 480, false}};
    for (const auto& b : buttons) {
        ResImage* c = named<ResImage>(b.name);
        if (!c) continue;
        const double v = tagValue(c);
        // With onlyHover, tag 1 is reset and tag 2 is kept; for the other buttons any value but 0
        // is reset. A button already at 0 is skipped, so its picture is not loaded on every move.
        if (b.onlyHover ? v == 1 : v != 0) picture(c, b.id, "0");
    }
}

void img_vip_Click(int16_t Index) {
    if (Index < 0 || Index > 3) return;
    const int16_t level = Detail[Index].vip;
    // Only levels 1 to 6 have a window to show; any other value ends the click here.
    if (level < 1 || level > 6) return;
    // Has to be read before instance(), so that the window is centred only on its first use and
    // later keeps its place. With the main window at x 100 and 1000 wide, a 400 wide window goes
    // to 100 + 300 = 400.
    const bool first = !FrmVip::exists();
    FrmVip& w = FrmVip::instance();
    w.initFrm(level);
    if (first)
        if (MainForm* f = form())
            w.move(f->x() + (f->width() - w.width()) / 2, f->y() + (f->height() - w.height()) / 2);
    w.show();
    w.raise();
}

void ImgJadeExch_MouseUp() {
    exchangeFrm& w = exchangeFrm::instance();
    if (w.isVisible()) {
        w.hide();
        return;
    }
    if (MainForm* f = form())
        w.move(f->x() + (f->width() - w.width()) / 2, f->y() + (f->height() - w.height()) / 2);
    w.show();
}

void ImgJadeExch_MouseMove() {
    MainForm* f = form();
    if (f && f->ImgJadeExch && tag(f->ImgJadeExch) != QLatin1String("1")) picture(f->ImgJadeExch, 467, "1");
}

void Bank_Click() {
    FrmGoods& w = FrmGoods::instance();
    if (w.isVisible()) {
        w.hide();
        return;
    }
    int16_t page = FrmGoods::TagPage();
    // The list is filled for the current page before the window appears; a click while it is open
    // only hides it.
    Mod_Match::ShowGoodsList(page);
    w.show();
    w.raise();
}

void Bank_MouseMove() {
    MainForm* f = form();
    // The hover state of Bank is in BankHover, not in a tag: -1 while the hover picture is loaded,
    // 0 after imgLocation_MouseMove has restored the other one.
    if (!f || f->BankHover) return;
    f->BankHover = -1;
    Image_Resource::LoadResPicture(451, QStringLiteral("GIF"), f->Bank);
}

void imgLocation_MouseMove() {
    MainForm* f = form();
    if (!f) return;
    if (tagValue(f->imgword1) == 1) picture(f->imgword1, 660, "0");
    if (tagValue(f->imgword2) == 1) picture(f->imgword2, 664, "0");
    if (f->BankHover) {
        f->BankHover = 0;
        Image_Resource::LoadResPicture(450, QStringLiteral("GIF"), f->Bank);
    }
}

void pic_gskh_back_MouseMove() {
    if (ResImage* b = named<ResImage>("btn_gskh_ok"); b && tagValue(b) != 0) picture(b, 130, "0");
    if (ResImage* b = named<ResImage>("btn_gskh_no"); b && tagValue(b) != 0) picture(b, 132, "0");
}

void Pic_prizesort_KeyDown(int16_t KeyCode) {
    if (QWidget* p = named("Pic_prizesort"); KeyCode == kEsc && shown(p)) p->hide();
}

void Pic_chipinfo_KeyDown(int16_t KeyCode) {
    if (QWidget* p = named("Pic_chipinfo"); KeyCode == kEsc && shown(p)) p->hide();
}

} // namespace SideButtons
