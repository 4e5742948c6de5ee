// A practice props plug-in: a greeting line, a tip on the item keys, the seats' portraits (the table
// hands them over to the plug-in) and, at the end of every hand, a treasure-chest round whose prize goes
// to the local player or to one of the computer seats in turn.
#include "link/PropDll.h"

#include <QBuffer>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cmath>
#include <deque>
#include <functional>
#include <random>

namespace {

// The avatar of a face code: m1 to m10 the men's, w1 to w10 the women's, any other number the first.
int AvatarIndex(const QString& face) {
    const QString digits = face.mid(1);
    bool ok = false;
    const int n = digits.size() >= 1 && digits.size() <= 2 ? digits.toInt(&ok) : 0;
    const int a = ok && n >= 1 && n <= 10 ? n - 1 : 0;
    return face.startsWith(QLatin1Char('w')) ? a + 10 : a;
}

// A seat's portrait in the plug-in's own frame: the player's avatar (the table's picture of it where
// the table has one, else a drawn head and shoulders), a ring in gold for a member and in jade
// otherwise, and the props badge in the corner.
QPixmap Portrait(const QSize& size, const QString& face, bool member) {
    QPixmap out(size);
    out.fill(Qt::transparent);
    if (size.isEmpty()) return out;
    const int a = AvatarIndex(face);
    const QPixmap avatar(QStringLiteral(":/pictures/%1").arg(a < 10 ? 191 + a : 391 + a));
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = QRectF(out.rect()).adjusted(2, 2, -2, -2);
    QPainterPath frame;
    frame.addRoundedRect(r, 8, 8);
    p.setClipPath(frame);
    if (!avatar.isNull()) {
        p.drawPixmap(r.toRect(), avatar);
    } else {
        const bool woman = a >= 10;
        p.fillRect(r, woman ? QColor(250, 215, 225) : QColor(205, 225, 245));
        p.setPen(Qt::NoPen);
        p.setBrush(woman ? QColor(190, 70, 110) : QColor(50, 90, 150));
        const double w = r.width(), h = r.height();
        p.drawEllipse(QRectF(r.left() + w * 0.1, r.top() + h * 0.62, w * 0.8, h * 0.7));
        p.setBrush(QColor(245, 205, 170));
        p.drawEllipse(QRectF(r.left() + w * 0.3, r.top() + h * 0.16, w * 0.4, h * 0.44));
    }
    p.setClipping(false);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(member ? QColor(235, 180, 40) : QColor(60, 170, 120), 3));
    p.drawPath(frame);
    // The props badge: a small chest in the lower right corner.
    const double b = std::max(10.0, std::min(r.width(), r.height()) * 0.28);
    const QRectF badge(r.right() - b, r.bottom() - b * 0.8, b, b * 0.8);
    p.setPen(QPen(QColor(70, 35, 10), 1));
    p.setBrush(QColor(150, 80, 30));
    p.drawRoundedRect(badge, 2, 2);
    p.setBrush(QColor(230, 190, 60));
    p.drawRect(QRectF(badge.center().x() - b * 0.1, badge.top() + b * 0.25, b * 0.2, b * 0.3));
    return out;
}

// The portrait on the table: clicks and hovers go back to the table as the seat's own would.
class PortraitLabel : public QLabel {
  public:
    PortraitLabel(QWidget* parent, std::function<void(int)> onClick, std::function<void()> onHover)
        : QLabel(parent), onClick_(std::move(onClick)), onHover_(std::move(onHover)) {
        setCursor(Qt::PointingHandCursor);
    }

  protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) onClick_(0);
    }
    void enterEvent(QEnterEvent*) override { onHover_(); }

  private:
    std::function<void(int)> onClick_;
    std::function<void()> onHover_;
};

QByteArray chestPicture(bool open, int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 35, 10), 2));
    p.setBrush(QColor(150, 80, 30));
    p.drawRoundedRect(QRectF(2, h * 0.4, w - 4, h * 0.58), 4, 4);
    if (open) {
        p.setBrush(QColor(255, 210, 40));
        p.drawEllipse(QRectF(w * 0.2, h * 0.2, w * 0.6, h * 0.4));
        p.setBrush(QColor(120, 60, 20));
        p.drawRect(QRectF(2, 2, w - 4, h * 0.18));
    } else {
        p.setBrush(QColor(120, 60, 20));
        p.drawRoundedRect(QRectF(2, h * 0.1, w - 4, h * 0.34), 6, 6);
        p.setBrush(QColor(230, 190, 60));
        p.drawRect(QRectF(w / 2.0 - 5, h * 0.35, 10, h * 0.22));
    }
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

class PracticeProps : public PropDll {
  public:
    bool Initdll(QString&, QString&, const QString&, quintptr window, const QString&, int16_t& screenMode,
                 int16_t&) override {
        window_ = window;
        // Screen mode 2 is the small table, 800 x 600 of the full 1024 x 768.
        small_ = screenMode == 2;
        rng_.seed(std::random_device{}());
        line(QStringLiteral("道具插件已启动：每局结束可开宝箱赢金币，F2 查看道具"));
        return true;
    }
    bool GetBaoInfo(PropChestInfo& c) override {
        c = PropChestInfo{};
        const auto x = [this](double v) {
            return static_cast<int32_t>(std::lround(small_ ? v * 800 / 1024 : v));
        };
        const auto y = [this](double v) {
            return static_cast<int32_t>(std::lround(small_ ? v * 600 / 768 : v));
        };
        // Three groups of five chests (the first for the player's own pick), each clear of the compass and
        // of the discard rows around it: a row between the top seat's hand and its discards, a row between
        // the own discards and the own hand, a column at the left edge below the dealer badge (in units of
        // the full table).
        for (int j = 0; j < 15; ++j) {
            const int n = j % 5;
            switch (j / 5) {
            case 0:
                c.pos.insert(c.pos.end(), {x(342 + 70 * n), y(181)});
                break;
            case 1:
                c.pos.insert(c.pos.end(), {x(342 + 70 * n), y(491)});
                break;
            default:
                c.pos.insert(c.pos.end(), {x(14), y(330 + 57 * n)});
                break;
            }
        }
        c.centre = {x(512), y(384)};
        c.seatPos = {x(482), y(560), x(860), y(350), x(482), y(120), x(110), y(350)};
        // The caption in the band below the own discards (the second group of chests is for a second
        // winner, which this plug-in never has).
        c.labelPos = {x(512), y(497)};
        c.anim = {60, 20};
        c.size = {x(60), y(50)};
        c.openSize = {x(90), y(75)};
        c.closedPic = chestPicture(false, c.size[0], c.size[1]);
        c.openPic = chestPicture(true, c.openSize[0], c.openSize[1]);
        return true;
    }
    void Rec_MSG(Frame& frame) override {
        if (frame[3] == 46) scoreDue_ = true;
    }
    double CheckSendBuff() override { return static_cast<double>(items_.size()); }
    void GetSendBuff(QByteArray&, QString& text, std::vector<uint8_t>&, int& kind, std::vector<int32_t>& rect,
                     std::vector<int32_t>& fmt) override {
        if (items_.empty()) return;
        const Item it = items_.front();
        items_.pop_front();
        kind = it.kind;
        text = it.text;
        if (kind == 1) {
            rect = {360, 40, 332, 660};
            fmt = {100, 30, 12, 0x00FFFF, 2};
        }
    }
    int GetScoreInfo(QStringList& names, std::vector<double>& scores, QStringList& prizes) override {
        if (!scoreDue_) return 0;
        scoreDue_ = false;
        ++hands_;
        names = QStringList(4);
        scores.assign(4, 0.0);
        prizes = QStringList(8);
        // The prize goes round: the player, then each computer seat.
        const int seat = hands_ % 4 == 1 ? 0 : static_cast<int>(hands_ % 4 == 0 ? 3 : hands_ % 4 - 1);
        scores[static_cast<size_t>(seat)] = std::uniform_int_distribution<int>(5, 30)(rng_) * 10;
        prizes[seat] = seat == 0 ? QStringLiteral("我获得：") : QStringLiteral("玩家%1获得：").arg(seat);
        prizes[4 + seat] = QStringLiteral("宝箱里还有一张改运卡");
        return 1;
    }
    void InitShowNext(bool) override {}
    void rec_state(int, bool) override {}
    bool SetUserinfo(const QString&, const QString&, int, int16_t seat, bool member, uint8_t, const QString&,
                     const QString& face) override {
        if (seat < 0 || seat > 3) return true;
        Seat& s = seats_[static_cast<size_t>(seat)];
        s.known = true;
        s.face = face;
        s.member = member;
        if (s.label && s.label->isVisible()) place(seat);
        return true;
    }
    // What 2: the table hands the seat's portrait to the plug-in (or takes it back).
    void rec_state(int what, bool on, int16_t seat) override {
        if (what != 2 || seat < 0 || seat > 3) return;
        if (on && seats_[static_cast<size_t>(seat)].known)
            place(seat);
        else
            hidePortrait(seat);
    }
    bool ClearUser(int16_t seat) override {
        if (seat < 0 || seat > 3) return true;
        hidePortrait(seat);
        seats_[static_cast<size_t>(seat)] = Seat{};
        return true;
    }
    void SetKeyDown(int keyCode) override {
        if (keyCode == 113) tip(QStringLiteral("道具：改运卡 ×1（练习插件）"));
    }
    // The table changed its size: the portraits follow their seats.
    void FixBuffPos() override {
        for (int16_t k = 0; k < 4; ++k)
            if (seats_[static_cast<size_t>(k)].label && seats_[static_cast<size_t>(k)].label->isVisible())
                place(k);
    }
    void UpdataMyProp(bool) override {}
    void InitExit(int) override {
        items_.clear();
        for (Seat& s : seats_) {
            delete s.label.data();
            s = Seat{};
        }
    }

  private:
    struct Item {
        int kind;
        QString text;
    };
    struct Seat {
        bool known = false;
        QString face;
        bool member = false;
        QPointer<QLabel> label;
    };
    void line(const QString& t) { items_.push_back({0, t}); }
    void tip(const QString& t) { items_.push_back({1, t}); }

    // The seat's own picture stands where the table's hidden one stands, so it fits either table size.
    void place(int16_t seat) {
        QWidget* table = QWidget::find(static_cast<WId>(window_));
        QWidget* own = table ? table->findChild<QWidget*>(QStringLiteral("Tou(%1)").arg(seat)) : nullptr;
        if (!own || !own->parentWidget()) return;
        Seat& s = seats_[static_cast<size_t>(seat)];
        if (!s.label || s.label->parentWidget() != own->parentWidget()) {
            delete s.label.data();
            s.label = new PortraitLabel(
                own->parentWidget(),
                [this, seat](int) {
                    // A click on another seat's portrait starts a whisper to it.
                    if (seat > 0) items_.push_back({3, QString::number(seat)});
                },
                [this, seat] {
                    items_.push_back({5, QString::number(seat)});
                });
            s.label->setObjectName(QStringLiteral("PropPortrait%1").arg(seat));
        }
        s.label->setGeometry(own->geometry());
        s.label->setPixmap(Portrait(own->size(), s.face, s.member));
        s.label->show();
        s.label->raise();
    }
    void hidePortrait(int16_t seat) {
        if (QLabel* l = seats_[static_cast<size_t>(seat)].label) l->hide();
    }

    quintptr window_ = 0;
    bool small_ = false;
    std::array<Seat, 4> seats_;
    std::deque<Item> items_;
    std::mt19937 rng_;
    bool scoreDue_ = false;
    unsigned hands_ = 0;
};

} // namespace

PROPDLL_EXPORT int PropDllInterfaceVersion() {
    return kPropDllVersion;
}
PROPDLL_EXPORT PropDll* CreatePropDll() {
    static PracticeProps plugin;
    return &plugin;
}
