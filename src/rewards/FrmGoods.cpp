/*
 * Shows the player's goods eight to a page and lets the pager walk through them.
 * Mod_Match::splitGoodsInfo turns MatchItem into display cells in GoodsSlot, and
 * Mod_Match::ShowGoodsList draws one page of those cells, creating the window if needed. Changed
 * amounts therefore appear after splitGoodsInfo has run and a page is drawn again. The pager reads
 * the current page back from the text of LblShowPage, so that text is state as well as display.
 * Hover pictures follow a tag kept on each button image.
 */
#include "rewards/FrmGoods.h"

#include "chat/Popup.h"
#include "controls/iPic.h"
#include "match/Mod_Match.h"
#include "platform/PlainText.h"
#include "platform/ResImage.h"
#include "rewards/RewardWindows.h"
#include "table/Image_Resource.h"

#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <cmath>

namespace {

// QPointer turns null by itself when the window is deleted elsewhere, so exists() stays right and
// instance() builds a new window instead of using a dead one.
QPointer<FrmGoods> g_goods;

constexpr int32_t kSlotMax = 999999; // the most one cell shows

} // namespace

FrmGoods& FrmGoods::instance() {
    if (!g_goods) {
        g_goods = new FrmGoods();
        g_goods->Form_Load();
    }
    return *g_goods;
}
bool FrmGoods::exists() {
    return !g_goods.isNull();
}
void FrmGoods::destroyInstance() {
    delete g_goods;
}

int16_t FrmGoods::TagPage() {
    // Text that is not a number converts to 0 and gives page 0; ShowGoodsList raises that to 1.
    const double v = instance().property("Tag").toString().toDouble();
    // Written as a negated range so that NaN fails it too. The upper bound is exclusive because
    // 32767.5 would round to 32768, which does not fit; -32768.5 rounds to the even -32768 and
    // does.
    if (!(v >= -32768.5 && v < 32767.5)) return 1;
    return static_cast<int16_t>(std::nearbyint(v));
}

FrmGoods::FrmGoods() {
    Popup::Make(this, false);
    setObjectName(QStringLiteral("FrmGoods"));
    setMouseTracking(true);
    Popup::DragBy(this, this);
    for (int i = 0; i < 8; ++i) {
        iPic1[i] = new iPic(this);
        iPic1[i]->setObjectName(QStringLiteral("iPic1(%1)").arg(i));
    }
    for (int i = 0; i < 2; ++i) {
        ImgPage[i] = RewardWindows::Image(this, i == 0 ? "ImgPage(0)" : "ImgPage(1)");
        ImgPage[i]->setStretch(false);
        RewardWindows::OnClick(ImgPage[i], [this, i] { ImgPage_Click(i); });
        RewardWindows::OnMove(ImgPage[i], [this, i] { ImgPage_MouseMove(i); });
    }
    LblShowPage = PlainText::Label(this);
    LblShowPage->setObjectName(QStringLiteral("LblShowPage"));
    LblShowPage->setAlignment(Qt::AlignCenter);
    LblShowPage->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    LblShowPage->setFont(f);
    Imgclose = RewardWindows::Image(this, "Imgclose");
    RewardWindows::OnClick(Imgclose, [this] { Imgclose_Click(); });
    RewardWindows::OnMove(Imgclose, [this] { Imgclose_MouseMove(); });
}

void FrmGoods::Form_Load() {
    resize(Popup::Tw(4440), Popup::Tw(3300));
    for (int k = 0; k < 8; ++k) {
        // Two rows of four: cell 5 lands at x = 32 + 64 * 1 = 96, y = 124. paintEvent repeats
        // these numbers for the frames, so change both together.
        iPic1[k]->setGeometry(32 + 64 * (k % 4), k < 4 ? 68 : 124, 41, 41);
        // Six digits fit the 41-pixel cell only at the smallest size.
        iPic1[k]->setFontSize(8);
        iPic1[k]->hide();
    }
    ImgPage[0]->move(72, 186);
    ImgPage[1]->move(176, 186);
    LblShowPage->move(135, 186);
    RewardWindows::SetPicture(ImgPage[0], 640, "0");
    RewardWindows::SetPicture(ImgPage[1], 642, "0");
    ImgPage[0]->hide();
    ImgPage[1]->hide();
    LblShowPage->setText(QString());
    LblShowPage->hide();
    Imgclose->setGeometry(272, 9, 16, 16);
    RewardWindows::SetPicture(Imgclose, 550, "0");
    setProperty("Tag", QStringLiteral("1"));
    // Centres the window over its parent; without a parent the position is left alone.
    if (QWidget* owner = parentWidget())
        move(owner->x() + (owner->width() - width()) / 2, owner->y() + (owner->height() - height()) / 2);
}

void FrmGoods::paintEvent(QPaintEvent*) {
    // The window's own background: a title band, the panel and the frames of the eight cells.
    QPainter p(this);
    p.fillRect(rect(), QColor(0x3a, 0x24, 0x12));
    p.fillRect(QRect(0, 0, width(), 30), QColor(0x6a, 0x40, 0x1c));
    p.setPen(QColor(0xe8, 0xc0, 0x70));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    QFont f = font();
    f.setPointSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(0xff, 0xe0, 0x90));
    p.drawText(QRect(0, 0, width(), 30), Qt::AlignCenter, QStringLiteral("仓库"));
    p.setPen(QColor(0xb0, 0x80, 0x40));
    // A 46-pixel rectangle drawn with a one-pixel pen covers 47 pixels, which is the 41-pixel cell
    // plus 3 on either side.
    for (int k = 0; k < 8; ++k)
        p.drawRect(QRect(32 + 64 * (k % 4) - 3, (k < 4 ? 68 : 124) - 3, 46, 46));
}

void FrmGoods::mouseMoveEvent(QMouseEvent* e) {
    Form_MouseMove();
    QWidget::mouseMoveEvent(e);
}

void FrmGoods::ImgPage_MouseMove(int Index) {
    // The tag check keeps a stream of move events from setting the same picture again. Button 0
    // lights with 641 and button 1 with 643.
    if (RewardWindows::Tag(ImgPage[Index]) != QLatin1String("1"))
        RewardWindows::SetPicture(ImgPage[Index], 641 + 2 * Index, "1");
}

void FrmGoods::Imgclose_MouseMove() {
    if (RewardWindows::Tag(Imgclose) != QLatin1String("1")) RewardWindows::SetPicture(Imgclose, 551, "1");
}

// Runs when the pointer is over the window itself, which is how a button learns that the pointer
// has left it.
void FrmGoods::Form_MouseMove() {
    for (int i = 0; i < 2; ++i)
        if (RewardWindows::Tag(ImgPage[i]) != QLatin1String("0"))
            RewardWindows::SetPicture(ImgPage[i], 640 + 2 * i, "0");
    if (RewardWindows::Tag(Imgclose) != QLatin1String("0")) RewardWindows::SetPicture(Imgclose, 550, "0");
}

void FrmGoods::Imgclose_Click() {
    hide();
}

void FrmGoods::ImgPage_Click(int Index) {
    // An empty label splits into one part, so a click does nothing until a page has been drawn.
    // "2/3" gives cur 2 and total 3.
    const QStringList parts = LblShowPage->text().split(QLatin1Char('/'));
    if (parts.size() != 2) return;
    const int cur = parts[0].toInt(), total = parts[1].toInt();
    // A named variable is needed because ShowGoodsList takes the page by reference and may lower
    // it.
    int16_t page = 0;
    if (Index == 0) {
        if (cur <= 1) return;
        page = static_cast<int16_t>(cur - 1);
    } else {
        if (cur >= total) return;
        page = static_cast<int16_t>(cur + 1);
    }
    Mod_Match::ShowGoodsList(page);
}

namespace Mod_Match {

void splitGoodsInfo() {
    // Cell 0 is a placeholder, so real cells count from 1 and their number is size() - 1.
    QVector<MatchItemRec> cells(1);
    for (int i = 1; i < MatchItem.size(); ++i) {
        const MatchItemRec& it = MatchItem[i];
        if (it.goodsIdx <= 0 || it.num <= 0) continue;
        // An amount above the cell limit spreads over several cells: 2500000 gives two cells of
        // 999999 and one of 500002. An exact multiple leaves rest 0 and adds no empty cell.
        const int32_t whole = it.num / kSlotMax, rest = it.num % kSlotMax;
        for (int k = 0; k < whole; ++k)
            cells.push_back(MatchItemRec{it.id, kSlotMax, it.goodsIdx});
        if (rest != 0) cells.push_back(MatchItemRec{it.id, rest, it.goodsIdx});
    }
    GoodsSlot = cells;
}

void ShowGoodsList(int16_t& page) {
    FrmGoods& w = FrmGoods::instance();
    for (iPic* c : w.iPic1) {
        c->setText(QString());
        c->setToolTip(QString());
        c->hide();
    }
    w.LblShowPage->setText(QString());
    w.ImgPage[0]->hide();
    w.ImgPage[1]->hide();
    const int n = static_cast<int>(GoodsSlot.size()) - 1;
    if (page < 1) page = 1;
    int first = (page - 1) * 8 + 1;
    // Steps back when the asked page lies past the end, for instance after goods were used up:
    // with 8 cells, page 3 starts at 17, page 2 at 9, and page 1 at 1 fits. With no cells it
    // returns on page 1 with the pager hidden and the Tag unchanged.
    while (first > n) {
        if (page <= 1) return;
        --page;
        first = (page - 1) * 8 + 1;
    }
    w.setProperty("Tag", QString::number(page));
    for (int c = 0; c < 8; ++c) {
        const int s = first + c;
        if (s > n) break;
        const MatchItemRec& slot = GoodsSlot[s];
        const int16_t g = slot.goodsIdx;
        if (g >= 1 && g < MatchGoods.size()) {
            const QPixmap pic = Image_Resource::GetResPicture(MatchGoods[g].sid, QStringLiteral("GIF"));
            if (!pic.isNull())
                w.iPic1[c]->setBackPic(pic.scaled(41, 41, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            w.iPic1[c]->setProperty("ResId", static_cast<int>(MatchGoods[g].sid));
            w.iPic1[c]->setToolTip(PlainText::Tip(MatchGoods[g].des));
        }
        w.iPic1[c]->setText(QString::number(slot.num));
        if (s >= n) break;
    }
    // Rounds up: 17 cells give 2 full pages plus one, so 3.
    const int total = n / 8 + (n % 8 != 0 ? 1 : 0);
    w.LblShowPage->setText(QStringLiteral("%1/%2").arg(page).arg(total));
    w.LblShowPage->adjustSize();
    w.ImgPage[0]->show();
    w.ImgPage[1]->show();
    w.LblShowPage->show();
    // Text marks a cell as used on this page; the cells cleared above and not refilled stay
    // hidden.
    for (iPic* c : w.iPic1)
        if (!c->text().isEmpty()) c->show();
}

} // namespace Mod_Match
