// The prize panel's handlers: the cigarette shop (quantity, purchase, recharge pages) and the bet box
// (steps, validation, confirm). Each text box validates itself after every change; a write from code
// runs the same validation before the writer goes on.
#include "dispatch/UserDetail.h"
#include "link/MainForm.h"
#include "link/TextNumber.h"
#include "match/Mod_Match.h"
#include "platform/Desktop.h"
#include "platform/ResImage.h"
#include "rewards/Mod_prize_chip.h"
#include "rewards/WebPages.h"
#include "table/Image_Resource.h"
#include "table/SeatRec.h"
#include "ui/table/TableWindows.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <algorithm>
#include <cmath>

namespace {

MainForm& form() {
    return MainForm::instance();
}

// Fixed notation without decimals, because QString's default for a double would turn 1250000 into
// 1.25e+06.
QString amount(double v) {
    return QString::number(v, 'f', 0);
}

// The value of a text with its fraction dropped, kept in a range a quantity can have.
int64_t whole(double v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int64_t>(std::trunc(std::clamp(v, -1e12, 1e12)));
}

double value(const QLineEdit* b) {
    return b ? Val(b->text()) : 0;
}

// The Tag property holds a button's picture state as text: 0 resting, 1 under the mouse, 2 pressed
// or, for the bet confirm button, already sent.
int tagOf(const QWidget* w) {
    return static_cast<int>(Val(w->property("Tag").toString()));
}

void setTag(QWidget* w, const char* tag) {
    w->setProperty("Tag", QString::fromLatin1(tag));
}

void picture(ResImage* c, int id) {
    Image_Resource::LoadResPicture(id, QStringLiteral("GIF"), c);
}

void hover(ResImage* b, int id) {
    // Mouse moves arrive in quick succession, and the tag keeps the picture from being loaded for
    // each of them. A tag of 2 does not stop the change, so a caller that must keep the pressed
    // picture tests for it first.
    if (!b || tagOf(b) == 1) return;
    setTag(b, "1");
    picture(b, id);
}

void normal(ResImage* b, int id) {
    if (!b || tagOf(b) == 0) return;
    setTag(b, "0");
    picture(b, id);
}

// The early return for an equal text ends the recursion: the validators correct the box through
// this same function, so a correction starts a nested run until the text stands. Afterwards the
// box may hold another text than the one passed.
void write(QLineEdit* b, const QString& text, void (RewardControls::*validate)()) {
    if (!b || b->text() == text) return;
    {
        // Without the blocker textChanged would run the connected validator inside setText, and
        // the direct call below would run it a second time.
        const QSignalBlocker quiet(b);
        b->setText(text);
    }
    (form().*validate)();
}

void writeBuy(int64_t v) {
    Mod_prize_chip::WriteBuyBox(QString::number(v));
}

// Gold at or above ReserveGold is shown less the reserve: 5000 gold with a reserve of 2000 gives
// 3000. Below the reserve the full amount is shown instead of a negative difference.
void refreshShopLabels() {
    MainForm& f = form();
    const int32_t price = Mod_prize_chip::GetGoodsPrice(3);
    if (f.Lb_buy_all) f.Lb_buy_all->setText(QStringLiteral("合计：") + amount(value(f.Txt_buy_num) * price));
    const double gold = Detail[0].gold;
    const double shown = gold >= ReserveGold ? gold - ReserveGold : gold;
    if (f.Lb_buy_my)
        f.Lb_buy_my->setText(QStringLiteral("可用金额：") + amount(shown) + QStringLiteral("金"));
}

// Limits the quantity during a hand to what may still join the pending order ("0" once it is full).
void limitPending(int64_t q, int32_t max) {
    // With a maximum of 1000 and 950 already ordered, a quantity of 100 would make 1050, so the
    // box gets the remaining 50. With 1000 ordered there is no room and it gets 0.
    if (g_buy_smoke_num + q > max) {
        const int64_t room = max - g_buy_smoke_num;
        writeBuy(room >= 1 ? room : 0);
    }
}

// Events of the prize controls reach the handlers through these filters.
class PanelFilter : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override {
        MainForm& f = form();
        if (o == f.Pic_buy && e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Escape) {
                f.Pic_buy_KeyDown(27);
                return true;
            }
        }
        if (o == f.Pic_buy && e->type() == QEvent::MouseMove) f.Pic_buy_MouseMove();
        return false;
    }
};

} // namespace

namespace Mod_prize_chip {

void WriteBuyBox(const QString& text) {
    write(form().Txt_buy_num, text, &RewardControls::Txt_buy_num_Change);
}

void WriteBetBox(const QString& text) {
    write(form().Txt_chip, text, &RewardControls::Txt_chip_Change);
}

// At least 1 while a price is known, so the box always offers one; rounded down, since a cigarette
// that cannot be paid whole cannot be bought.
int32_t MaxBuyNum() {
    const int32_t price = GetGoodsPrice(3);
    if (price <= 0) return 0;
    const double available = Detail[0].gold - ReserveGold;
    // With 5000 gold above the reserve and a price of 30, 166.67 becomes 166. The lower clamp
    // gives 1 even when the gold falls short, so 1 does not prove that the player can pay.
    const double n = std::isfinite(available) ? std::floor(available / price) : 1;
    return static_cast<int32_t>(std::clamp(n, 1.0, 1000.0));
}

void OpenShop(bool show) {
    MainForm& f = form();
    if (!f.Pic_buy) return;
    if (show) {
        f.Pic_buy->move(ShopPlace());
        f.Pic_buy->show();
        // Above the hand tiles and claim buttons, which are raised as a hand goes on.
        f.Pic_buy->raise();
    }
    f.Lb_buy_all->clear();
    WriteBuyBox(QStringLiteral("1"));
    // Needed even after the write: a box that already holds 1 runs no validation, and the total
    // cleared above would stay empty.
    refreshShopLabels();
}

} // namespace Mod_prize_chip

using namespace Mod_prize_chip;

// Wires the controls once; a second pass would connect the signals again and one click would act
// twice. The boxes and buttons must exist before the call. The filter belongs to the panel and is
// destroyed with it.
void RewardControls::ConnectPrizeInput() {
    MainForm& f = form();
    if (f.property("prizeInputConnected").toBool()) return;
    f.setProperty("prizeInputConnected", true);
    QObject::connect(f.Txt_buy_num, &QLineEdit::textChanged, f.Txt_buy_num,
                     [] { form().Txt_buy_num_Change(); });
    QObject::connect(f.Txt_chip, &QLineEdit::textChanged, f.Txt_chip, [] { form().Txt_chip_Change(); });
    auto* filter = new PanelFilter(f.Pic_buy);
    f.Pic_buy->installEventFilter(filter);
    // Without tracking, Qt reports moves only while a mouse button is held, and the hover pictures
    // would not be reset.
    f.Pic_buy->setMouseTracking(true);
    const auto wire = [](ResImage* b, void (RewardControls::*click)(), void (RewardControls::*move)()) {
        QObject::connect(b, &ResImage::mouseReleased, b, [b, click](int button, int x, int y) {
            if (button == 1 && b->isEnabled() && b->rect().contains(x, y)) (form().*click)();
        });
        if (move) QObject::connect(b, &ResImage::mouseMoved, b, [move](int, int, int) { (form().*move)(); });
    };
    wire(f.Img_buy_bt, &RewardControls::Img_buy_bt_Click, &RewardControls::Img_buy_bt_MouseMove);
    wire(f.Img_buy_close_bt, &RewardControls::Img_buy_close_bt_Click, nullptr);
    wire(f.Img_buy_add_bt, &RewardControls::Img_buy_add_bt_Click, &RewardControls::Img_buy_add_bt_MouseMove);
    wire(f.Img_buy_reduce_bt, &RewardControls::Img_buy_reduce_bt_Click,
         &RewardControls::Img_buy_reduce_bt_MouseMove);
    wire(f.Img_buy_buy_bt, &RewardControls::Img_buy_buy_bt_Click, &RewardControls::Img_buy_buy_bt_MouseMove);
    wire(f.Img_add_bt, &RewardControls::Img_add_bt_Click, &RewardControls::Img_add_bt_MouseMove);
    wire(f.Img_reduce_bt, &RewardControls::Img_reduce_bt_Click, &RewardControls::Img_reduce_bt_MouseMove);
    wire(f.Img_chip_bt, &RewardControls::Img_chip_bt_Click, &RewardControls::Img_chip_bt_MouseMove);
    for (int16_t i = 1; i <= 2; ++i) {
        ResImage* b = f.img_chzhi[i];
        QObject::connect(b, &ResImage::mouseReleased, b, [b, i](int button, int x, int y) {
            if (button == 1 && b->rect().contains(x, y)) form().img_chzhi_Click(i);
        });
        QObject::connect(b, &ResImage::mouseMoved, b, [i](int, int, int) { form().img_chzhi_MouseMove(i); });
    }
}

// --- Shop ---------------------------------------------------------------------------------------------

void RewardControls::Img_buy_bt_Click() {
    if (!Pic_buy) return;
    if (!Pic_buy->isHidden()) {
        Pic_buy->hide();
        return;
    }
    TableWindows::HideAll({"frmBiaoqing", "rule", "Hero", "Score"});
    if (GetGoodsPrice(3) <= 0) return;
    OpenShop(true);
}

void RewardControls::Img_buy_close_bt_Click() {
    if (Pic_buy) Pic_buy->hide();
}

void RewardControls::Pic_buy_KeyDown(int16_t KeyCode) {
    if (KeyCode == 27 && Pic_buy && !Pic_buy->isHidden()) Pic_buy->hide();
}

void RewardControls::Img_buy_add_bt_Click() {
    // Goes to the next full hundred rather than simply adding 100: 1 becomes 101 and then 100, 150
    // becomes 250 and then 200.
    int64_t cur = whole(value(Txt_buy_num) + 100);
    cur -= cur % 100;
    const int32_t max = MaxBuyNum();
    writeBuy(cur);
    if (g_start_buy_flg) {
        if (g_buy_smoke_num + cur <= 0) WriteBuyBox(QStringLiteral("1"));
        limitPending(cur, max);
    } else {
        if (value(Txt_buy_num) <= 0) WriteBuyBox(QStringLiteral("1"));
        if (value(Txt_buy_num) > max) writeBuy(max);
    }
    refreshShopLabels();
}

void RewardControls::Img_buy_reduce_bt_Click() {
    const double v = value(Txt_buy_num);
    if (v >= 100) {
        writeBuy(whole(v) - 100);
        // While an order is pending during a hand the validator lets 0 stand, so 100 less 100
        // would stay 0; here it becomes 1.
        if (value(Txt_buy_num) <= 0) WriteBuyBox(QStringLiteral("1"));
    }
    refreshShopLabels();
}

// A correction below may run this handler again before it returns, so each step reads the box
// afresh instead of keeping a value. With a maximum of 166, 5000 is replaced by 166, which the
// nested run leaves alone.
void RewardControls::Txt_buy_num_Change() {
    if (!Txt_buy_num) return;
    if (!TextToNumber(Txt_buy_num->text())) writeBuy(whole(value(Txt_buy_num)));
    writeBuy(whole(value(Txt_buy_num)));
    const int32_t max = MaxBuyNum();
    if (max < 1) {
        // No price known: nothing can be bought.
        WriteBuyBox(QStringLiteral("0"));
    } else if (g_start_buy_flg) {
        if (g_buy_smoke_num + whole(value(Txt_buy_num)) <= 0) WriteBuyBox(QStringLiteral("1"));
        limitPending(whole(value(Txt_buy_num)), max);
    } else {
        if (value(Txt_buy_num) <= 0) WriteBuyBox(QStringLiteral("1"));
        if (value(Txt_buy_num) > max) writeBuy(max);
    }
    refreshShopLabels();
}

void RewardControls::Img_buy_buy_bt_Click() {
    const int32_t price = GetGoodsPrice(3);
    if (price <= 0) return;
    const double available = Detail[0].gold - ReserveGold;
    // MaxBuyNum gives at least 1 for a known price, so it is this test that refuses a player whose
    // gold above the reserve does not cover one cigarette.
    if (available < price) {
        Mod_Match::ShowSysMsg(QStringLiteral("您的可用金额不足！"));
        return;
    }
    const int32_t max = MaxBuyNum();
    if (g_start_buy_flg) {
        if (g_buy_smoke_num + whole(value(Txt_buy_num)) <= 0) WriteBuyBox(QStringLiteral("1"));
        if (g_buy_smoke_num + whole(value(Txt_buy_num)) >= max) {
            const int64_t room = max - g_buy_smoke_num;
            writeBuy(room >= 1 ? room : 0);
        }
        // A quantity of 0 or less is no order and never lowers the pending one.
        const int64_t q = whole(value(Txt_buy_num));
        const int64_t total = g_buy_smoke_num + q;
        if (q > 0 && total <= max && total <= 1000) {
            // During a hand nothing is sent: the quantity joins the pending order and
            // g_can_buy_flg marks it as waiting. With 120 ordered and 30 in the box the total is
            // 150, and the message names that total.
            g_buy_smoke_num = static_cast<int32_t>(total);
            g_can_buy_flg = -1;
            Mod_Match::ShowSysMsg(QStringLiteral("您提交购买") + QString::number(g_buy_smoke_num) +
                                  QStringLiteral("根香烟的订单，游戏结束时交易生效！"));
        }
        return;
    }
    if (whole(value(Txt_buy_num)) <= 0) WriteBuyBox(QStringLiteral("1"));
    if (whole(value(Txt_buy_num)) > max) writeBuy(max);
    const int64_t q = whole(value(Txt_buy_num));
    if (q <= 0 || q > max) return;
    Send93(2, 3, static_cast<int32_t>(q));
    // A preview only: Detail[0].gold is not changed here, so the next refreshShopLabels works from
    // that field again.
    const double balance = available - double(price) * double(q);
    if (balance > 0 && Lb_buy_my)
        Lb_buy_my->setText(QStringLiteral("可用金额：") + amount(balance) + QStringLiteral("金"));
}

// The recharge pages on the game centre's web host (the "WebHost" setting); an unusable host opens nothing.
void RewardControls::img_chzhi_Click(int16_t Index) {
    if (Index < 1 || Index > 2 || !img_chzhi.Has(Index)) return;
    ResImage* b = img_chzhi[Index];
    // Keeps repeated clicks from opening the page again until a mouse move over the button or the
    // panel has changed the tag.
    if (tagOf(b) == 2) return;
    setTag(b, "2");
    // Each button has three pictures in a row: for Index 1, 780 resting, 781 under the mouse and
    // 782 pressed; for Index 2, 783 to 785.
    picture(b, 779 + 3 * Index);
    Desktop::OpenWebPage(
        WebPages::Page(Index == 1 ? QByteArray("/netpay/netpaylog.php") : QByteArray("/alipay")));
}

void RewardControls::Img_buy_bt_MouseMove() {
    hover(Img_buy_bt, 645);
}
void RewardControls::Img_buy_add_bt_MouseMove() {
    hover(Img_buy_add_bt, 649);
}
void RewardControls::Img_buy_reduce_bt_MouseMove() {
    hover(Img_buy_reduce_bt, 651);
}
void RewardControls::Img_buy_buy_bt_MouseMove() {
    hover(Img_buy_buy_bt, 657);
}
void RewardControls::img_chzhi_MouseMove(int16_t Index) {
    if (Index >= 1 && Index <= 2 && img_chzhi.Has(Index)) hover(img_chzhi[Index], 778 + 3 * Index);
}

void RewardControls::Pic_buy_MouseMove() {
    normal(Img_buy_buy_bt, 656);
    normal(Img_buy_add_bt, 648);
    normal(Img_buy_reduce_bt, 650);
    for (int i = 1; i <= 2; ++i)
        if (img_chzhi.Has(i)) normal(img_chzhi[i], 777 + 3 * i);
}

// --- Bet box ------------------------------------------------------------------------------------------

void RewardControls::Img_add_bt_Click() {
    if (MaxChip < 1) GetMaxChip();
    const double v = value(Txt_chip);
    // At the limit the step is still written and the validator takes it back: with a MaxChip of 99
    // and more cigarettes owned, 99 becomes 100 and then 99 again.
    if (v <= MaxChip) WriteBetBox(QString::number(whole(v) + 1));
}

void RewardControls::Img_reduce_bt_Click() {
    const double v = value(Txt_chip);
    if (v > 1) WriteBetBox(QString::number(whole(v) - 1));
}

void RewardControls::Txt_chip_Change() {
    if (!Txt_chip) return;
    const int32_t owned = GetMyGoodsNum(3);
    const auto number = [this] { return QString::number(whole(value(Txt_chip))); };
    // An empty text skips the rewriting, so the player can clear the box and type a new bet.
    if (!Txt_chip->text().isEmpty() && !TextToNumber(Txt_chip->text())) WriteBetBox(number());
    if (!Txt_chip->text().isEmpty()) WriteBetBox(number());
    if (value(Txt_chip) < 0) WriteBetBox(QStringLiteral("1"));
    if (MaxChip < 1) GetMaxChip();
    if (value(Txt_chip) > MaxChip) WriteBetBox(QString::number(std::max(MaxChip, 0)));
    // With 30 owned, a text of 50 opens the shop and is cut to 30. The nested run finds 30 >= 30
    // and opens it once more, then the equal text ends the chain. A saved bet written by
    // ApplyMyChip takes this path too.
    if (value(Txt_chip) >= owned) {
        // Staking every cigarette owned: the shop opens so that more can be bought.
        OpenShop(GetGoodsPrice(3) > 0);
        WriteBetBox(QString::number(std::max(owned, 0)));
    }
}

void RewardControls::Img_chip_bt_Click() {
    if (!Img_chip_bt || !Img_chip_bt->isEnabled()) return;
    if (MaxChip < 1) GetMaxChip();
    const int32_t owned = GetMyGoodsNum(3);
    const double v = value(Txt_chip);
    if (!(v > 0 && v <= owned && v <= MaxChip)) return;
    const int32_t n = static_cast<int32_t>(std::nearbyint(v));
    Send93(3, 3, n);
    // Disabling the button keeps the same bet from being sent twice, and tag 2 marks the pressed
    // picture; nothing in this handler enables it again.
    Img_chip_bt->setEnabled(false);
    picture(Img_chip_bt, 654);
    setTag(Img_chip_bt, "2");
    SaveMyChip(static_cast<int16_t>(std::min(n, 32767)));
}

void RewardControls::Img_add_bt_MouseMove() {
    hover(Img_add_bt, 649);
}
void RewardControls::Img_reduce_bt_MouseMove() {
    hover(Img_reduce_bt, 651);
}
void RewardControls::Img_chip_bt_MouseMove() {
    // hover would replace a tag of 2, so only a resting, enabled button may change its picture.
    if (Img_chip_bt && Img_chip_bt->isEnabled() && tagOf(Img_chip_bt) == 0) hover(Img_chip_bt, 653);
}
