#include "rewards/exchangeFrm.h"

#include "chat/Popup.h"
#include "platform/PlainText.h"
#include "platform/ResImage.h"
#include "rewards/RewardWindows.h"
#include "rewards/WebPages.h"
#include "table/Image_Resource.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

QPointer<exchangeFrm> g_exchange;

struct Entry {
    const char* name;
    const char* price;
    const char* extra;
};

const Entry kCatalogue[20] = {
    {"手机话费-10元", "翡翠20000个", nullptr},       {"手机话费-10元", "翡翠200个", "1张手机充值卡10元"},
    {"苏泊尔电压力锅", "翡翠578000个", nullptr},     {"美的微波炉", "翡翠918000个", nullptr},
    {"iPad4-16G", "翡翠7376000个", nullptr},         {"42寸创维电视", "翡翠6000000个", nullptr},
    {"华为手机", "翡翠2000000个", nullptr},          {"骏网一卡通10元", "翡翠20000个", nullptr},
    {"手机话费-20元", "翡翠40000个", nullptr},       {"手机话费-30元", "翡翠60000个", nullptr},
    {"手机话费-50元", "翡翠100000个", nullptr},      {"骏网一卡通15元", "翡翠30000个", nullptr},
    {"小胡鸭30元", "翡翠60000个", nullptr},          {"小胡鸭138元礼盒", "翡翠276000个", nullptr},
    {"小胡鸭238元礼盒", "翡翠476000个", nullptr},    {"哈尔斯不锈钢保温杯", "翡翠276000个", nullptr},
    {"九阳1.5L电水壶", "翡翠178000个", nullptr},     {"TCL电话机", "翡翠94000个", nullptr},
    {"朗科朗盛系列闪存盘", "翡翠118000个", nullptr}, {"朗科高速优盘", "翡翠138000个", nullptr},
};

int Tw(double t) {
    return Popup::Tw(t);
}

// The pager's arrows belong to the window's own design.
QPixmap arrow(bool left) {
    QPixmap pm(Tw(675), Tw(675));
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xf0, 0xd0, 0x60));
    p.setPen(Qt::NoPen);
    const int w = pm.width(), h = pm.height();
    const double tip = left ? 0.25 : 0.75, back = left ? 0.7 : 0.3;
    const QPointF tri[3] = {{w * back, h * 0.2}, {w * back, h * 0.8}, {w * tip, h * 0.5}};
    p.drawPolygon(tri, 3);
    return pm;
}

} // namespace

exchangeFrm& exchangeFrm::instance() {
    if (!g_exchange) {
        g_exchange = new exchangeFrm();
        g_exchange->InitFrm();
    }
    return *g_exchange;
}
bool exchangeFrm::exists() {
    return !g_exchange.isNull();
}
void exchangeFrm::destroyInstance() {
    delete g_exchange;
}

QPoint exchangeFrm::CellOrigin(int k) {
    return {Tw(675 + 1650 * ((k - 1) % 4)), Tw(1050 + 2325 * ((k - 1) / 4))};
}

exchangeFrm::exchangeFrm() {
    Popup::Make(this, false);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setObjectName(QStringLiteral("exchangeFrm"));
    setMouseTracking(true);
    resize(Tw(7830), Tw(7350));
    for (int k = 1; k <= 8; ++k) {
        exchangelist[k] = RewardWindows::Image(this, "exchangelist");
        exchangelist[k]->setObjectName(QStringLiteral("exchangelist(%1)").arg(k));
        title1[k] = PlainText::Label(this);
        title1[k]->setObjectName(QStringLiteral("title1(%1)").arg(k));
        title2[k] = PlainText::Label(this);
        title2[k]->setObjectName(QStringLiteral("title2(%1)").arg(k));
    }
    pageDown = RewardWindows::Image(this, "pageDown");
    pageUp = RewardWindows::Image(this, "pageUp");
    page = PlainText::Label(this);
    page->setObjectName(QStringLiteral("page"));
    exchange = RewardWindows::Image(this, "exchange");
    help = PlainText::Label(QStringLiteral("还有更多奖品,请浏览官网兑换页面!"), this);
    help->setObjectName(QStringLiteral("help"));
    ImgOpenvip = RewardWindows::Image(this, "ImgOpenvip");
    ImgOpenvip->setStretch(false);
    Label_close = RewardWindows::Image(this, "Label_close");
    RewardWindows::OnClick(pageDown, [this] { pageDown_Click(); });
    RewardWindows::OnClick(pageUp, [this] { pageUp_Click(); });
    RewardWindows::OnPress(exchange, [this] { exchange_MouseDown(); });
    RewardWindows::OnRelease(exchange, [this] { exchange_MouseUp(); });
    RewardWindows::OnClick(ImgOpenvip, [this] { ImgOpenvip_Click(); });
    RewardWindows::OnMove(ImgOpenvip, [this] { ImgOpenvip_MouseMove(); });
    RewardWindows::OnClick(Label_close, [this] { Label_close_Click(); });
}

void exchangeFrm::InitFrm() {
    if (QWidget* owner = parentWidget())
        move(owner->x() + (owner->width() - width()) / 2, owner->y() + (owner->height() - height()) / 2);
    QFont name = font(), price = font();
    name.setPointSize(10);
    price.setPointSize(9);
    for (int k = 1; k <= 8; ++k) {
        const QPoint o = CellOrigin(k);
        exchangelist[k]->setGeometry(o.x() + Tw(120), o.y() + Tw(120), Tw(1260), Tw(1260));
        // Centred under the frame, a little wider than it so longer names fit.
        title1[k]->setGeometry(o.x() - Tw(75), o.y() + Tw(1500), Tw(1650), Tw(210));
        title1[k]->setFont(name);
        title1[k]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        title1[k]->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        title2[k]->setGeometry(o.x() - Tw(75), o.y() + Tw(1710), Tw(1650), Tw(420));
        title2[k]->setFont(price);
        title2[k]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        title2[k]->setStyleSheet(QStringLiteral("color: rgb(0, 255, 0); background: transparent;"));
    }
    const int barLeft = (7830 - 2250) / 2, barTop = 7350 - 675 - 1200;
    pageDown->setGeometry(Tw(barLeft), Tw(barTop), Tw(675), Tw(675));
    pageDown->setResPicture(0, arrow(true));
    pageUp->setGeometry(Tw(barLeft + 2250 - 675), Tw(barTop), Tw(675), Tw(675));
    pageUp->setResPicture(0, arrow(false));
    QFont pf(QStringLiteral("宋体"));
    pf.setPointSize(15);
    pf.setBold(true);
    page->setFont(pf);
    page->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    page->move(Tw(barLeft + 675 + 225), Tw(barTop + 150));
    exchange->setGeometry(Tw(7830 - 1500 - 450), Tw(7350 - 450 - 600), Tw(1500), Tw(450));
    RewardWindows::SetPicture(exchange, 830, "0");
    QFont hf(QStringLiteral("宋体"));
    hf.setPointSize(9);
    hf.setBold(true);
    help->setFont(hf);
    help->setStyleSheet(QStringLiteral("color: rgb(255, 128, 0); background: transparent;"));
    help->adjustSize();
    help->move(exchange->x() - help->width(), exchange->y() + exchange->height() - help->height());
    ImgOpenvip->move(Tw(600), exchange->y());
    RewardWindows::SetPicture(ImgOpenvip, 411, "0");
    Label_close->setGeometry(Tw(6840), Tw(120), Tw(615), Tw(375));
    InitItems();
    ShowPage(1);
}

void exchangeFrm::InitItems() {
    dragging = 0;
    itemList.clear();
    for (int i = 0; i < 20; ++i) {
        ExchangeItem e;
        e.text << QString::fromUtf8(kCatalogue[i].name) << QString::fromUtf8(kCatalogue[i].price);
        if (kCatalogue[i].extra) e.text << QString::fromUtf8(kCatalogue[i].extra);
        // Entries 4 to 9 share their ids with the video window backgrounds: they have stand-ins at id + 1000.
        const int pic = 867 + i;
        e.pic = static_cast<int16_t>(pic >= 870 && pic <= 875 ? pic + 1000 : pic);
        itemList.push_back(e);
    }
    itemCount = 20;
    pageCount = 3;
    curPage = 1;
}

void exchangeFrm::ShowPage(int16_t p) {
    for (int k = 1; k <= 8; ++k) {
        title1[k]->clear();
        title2[k]->clear();
        exchangelist[k]->clearPicture();
    }
    const int first = 8 * (p - 1) + 1, last = std::min<int>(8 * p, itemCount);
    for (int e = first, k = 1; e <= last && k <= 8; ++e, ++k) {
        if (e < 1 || e > itemList.size()) continue;
        const ExchangeItem& it = itemList[e - 1];
        Image_Resource::LoadResPicture(it.pic, QStringLiteral("GIF"), exchangelist[k]);
        title1[k]->setText(it.text.value(0));
        QString lines;
        for (int t = 1; t < it.text.size() && t <= 2; ++t)
            lines += it.text[t] + QStringLiteral("\r\n");
        title2[k]->setText(lines);
    }
    page->setText(QStringLiteral("%1/%2").arg(curPage).arg(pageCount));
    page->adjustSize();
}

void exchangeFrm::pageDown_Click() {
    if (curPage <= 1) return;
    --curPage;
    ShowPage(curPage);
}

void exchangeFrm::pageUp_Click() {
    if (curPage >= pageCount) return;
    ++curPage;
    ShowPage(curPage);
}

void exchangeFrm::exchange_MouseDown() {
    WebPages::OpenExchangePage();
    RewardWindows::SetPicture(exchange, 831, "0");
}

void exchangeFrm::exchange_MouseUp() {
    RewardWindows::SetPicture(exchange, 830, "0");
}

void exchangeFrm::ImgOpenvip_Click() {
    WebPages::OpenMemberPage();
}

void exchangeFrm::ImgOpenvip_MouseMove() {
    if (RewardWindows::Tag(ImgOpenvip) == QLatin1String("0")) RewardWindows::SetPicture(ImgOpenvip, 412, "1");
}

void exchangeFrm::Label_close_Click() {
    hide();
}

void exchangeFrm::paintEvent(QPaintEvent*) {
    // The window's own background: title band with its close mark, the panel, the cell frames, the page bar.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0x1c, 0x3a, 0x2a));
    const QRect band(0, 0, width(), Tw(600));
    p.fillRect(band, QColor(0x2e, 0x6a, 0x48));
    QFont tf = font();
    tf.setPointSize(14);
    tf.setBold(true);
    p.setFont(tf);
    p.setPen(QColor(0xf0, 0xe0, 0xa0));
    p.drawText(band, Qt::AlignCenter, QStringLiteral("翡翠兑换"));
    const QRect close(Tw(6840), Tw(120), Tw(615), Tw(375));
    p.setPen(QPen(QColor(0xf0, 0xe0, 0xa0), 2));
    const QPoint c = close.center();
    p.drawLine(c + QPoint(-7, -7), c + QPoint(7, 7));
    p.drawLine(c + QPoint(-7, 7), c + QPoint(7, -7));
    p.setPen(QPen(QColor(0x9a, 0xd0, 0xb0), 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    for (int k = 1; k <= 8; ++k) {
        const QPoint o = CellOrigin(k);
        p.fillRect(QRect(o, QSize(Tw(1500), Tw(1500))), QColor(0x10, 0x26, 0x1a));
        p.drawRoundedRect(QRect(o, QSize(Tw(1500), Tw(1500))), 6, 6);
    }
    const int barLeft = (7830 - 2250) / 2, barTop = 7350 - 675 - 1200;
    p.setBrush(QColor(0x2e, 0x6a, 0x48));
    p.drawRoundedRect(QRect(Tw(barLeft), Tw(barTop), Tw(2250), Tw(675)), 8, 8);
}

void exchangeFrm::mousePressEvent(QMouseEvent* e) {
    dragX = static_cast<float>(e->position().x() * 15);
    dragY = static_cast<float>(e->position().y() * 15);
    dragging = -1;
}

void exchangeFrm::mouseMoveEvent(QMouseEvent* e) {
    if (dragging) {
        const double X = e->position().x() * 15, Y = e->position().y() * 15;
        move(x() + Tw(X - dragX), y() + Tw(Y - dragY));
    }
    if (RewardWindows::Tag(ImgOpenvip) == QLatin1String("1")) RewardWindows::SetPicture(ImgOpenvip, 411, "0");
}

void exchangeFrm::mouseReleaseEvent(QMouseEvent*) {
    dragging = 0;
}
