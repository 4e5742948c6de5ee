// A practice props plug-in: a greeting line, a tip on the item keys and, at the end of every hand, a
// treasure-chest round whose prize goes to the local player or to one of the computer seats in turn.
#include "link/PropDll.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <deque>
#include <random>

namespace {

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
    bool Initdll(QString&, QString&, const QString&, quintptr, const QString&, int16_t&, int16_t&) override {
        rng_.seed(std::random_device{}());
        line(QStringLiteral("道具插件已启动：每局结束可开宝箱赢金币，F2 查看道具"));
        return true;
    }
    bool GetBaoInfo(PropChestInfo& c) override {
        c = PropChestInfo{};
        for (int j = 0; j < 15; ++j) {
            c.pos.push_back(330 + 75 * (j % 5));
            c.pos.push_back(320 + 60 * (j / 5));
        }
        c.centre = {512, 384};
        c.seatPos = {482, 560, 860, 350, 482, 120, 110, 350};
        c.labelPos = {512, 220};
        c.anim = {60, 20};
        c.size = {60, 50};
        c.openSize = {90, 75};
        c.closedPic = chestPicture(false, 60, 50);
        c.openPic = chestPicture(true, 90, 75);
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
    void SetKeyDown(int keyCode) override {
        if (keyCode == 113) tip(QStringLiteral("道具：改运卡 ×1（练习插件）"));
    }
    void FixBuffPos() override {}
    void UpdataMyProp(bool) override {}
    void InitExit(int) override { items_.clear(); }

  private:
    struct Item {
        int kind;
        QString text;
    };
    void line(const QString& t) { items_.push_back({0, t}); }
    void tip(const QString& t) { items_.push_back({1, t}); }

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
