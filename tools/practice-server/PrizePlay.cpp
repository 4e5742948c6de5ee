/*
 * Keeps the client's cigarettes, its bet, the prize pool and the recent winners, and reports
 * changes to them as frames through toClient. With its own configuration, Listen has to succeed
 * before Start, because Start puts the download address into the announcement. After that
 * FromClient answers purchases, bets and queries, while HandOver settles each finished hand and
 * adds the winner records that a later 94 request reads. The client's gold is not held here: it is
 * read through clientGold and changed through addClientGold.
 */
#include "PrizePlay.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <algorithm>

namespace {

const char* const kPath = "/match/practice_goods.xml";
constexpr int kGoldGoods = 20; // the gold of a prize, as the winner list names it

Wire::Frame Cmd(uint8_t cmd) {
    Wire::Frame f{};
    f[3] = cmd;
    return f;
}

// Each byte is widened to uint32_t before its shift, since a byte of 0x80 or more shifted by 24
// would not fit a signed int. The caller keeps p + 3 inside the frame.
uint32_t Le32(const Wire::Frame& f, int p) {
    return uint32_t(f[p]) | uint32_t(f[p + 1]) << 8 | uint32_t(f[p + 2]) << 16 | uint32_t(f[p + 3]) << 24;
}

} // namespace

PrizePlay::PrizePlay(const Options& o, QObject* parent)
    : QObject(parent), opt_(o), http_(kPath, &PrizePlay::ConfigXml), rng_(o.seed), cigarettes_(o.cigarettes),
      pool_(o.pool) {}

QByteArray PrizePlay::ConfigXml() {
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<config>
  <item n="2">
    <g1 id="3" na="香烟" des="下注用的香烟" un="支" sid="0" price="100" pricenorth="120"/>
    <g2 id="20" na="金币" des="抽奖所得的金币" un="" sid="0" price="0" pricenorth="0"/>
  </item>
  <room_chip n="1">
    <roomchipnum1 id="other" num="99"/>
  </room_chip>
</config>
)");
}

bool PrizePlay::Listen(QString* error) {
    // With the goods configuration switched off no port is opened, and that counts as success.
    if (!opt_.ownConfig || http_.Listen(error)) return true;
    return false;
}

QString PrizePlay::ConfigUrl() const {
    return http_.Url();
}

void PrizePlay::Start() {
    if (!toClient) return;
    if (opt_.ownConfig) {
        // 80: 16 the digest, 48 the address, then region 1 and the reserve gold.
        Wire::Frame a = Cmd(80);
        // The digest is taken from a fresh ConfigXml() call, the same function http_ was given for
        // the download. It must therefore return identical bytes each time, or the announced
        // digest would not match the file.
        Wire::PutBytes(a, 16, 32, QCryptographicHash::hash(ConfigXml(), QCryptographicHash::Md5).toHex());
        const QByteArray url = ConfigUrl().toLatin1();
        Wire::PutBytes(a, 48, int(url.size()), url);
        // The trailing fields follow the address directly, so their offsets move with its length:
        // an address of 50 bytes gives z = 98, the region at 100 and the reserve from 102.
        const int z = 48 + int(url.size());
        a[z + 2] = 1;
        Wire::PutLE(a, z + 4, 4, kReserve);
        toClient(a);
    }
    // 85: the goods owned, cigarettes only.
    Wire::Frame g = Cmd(85);
    g[16] = 1;
    // Goods id 3 is the cigarettes' id in ConfigXml; the two must stay equal, here and in
    // SendCount.
    Wire::PutLE(g, 17, 2, 3);
    Wire::PutLE(g, 19, 4, uint32_t(cigarettes_));
    toClient(g);
}

void PrizePlay::SendCount() {
    Wire::Frame c = Cmd(86);
    Wire::PutLE(c, 16, 2, 3);
    // The count travels unsigned, so a negative one would show as a huge number without the floor
    // at zero.
    Wire::PutLE(c, 18, 4, uint32_t(std::max(0, cigarettes_)));
    toClient(c);
}

void PrizePlay::SendPool() {
    Wire::Frame p = Cmd(95);
    Wire::PutLE(p, 16, 2, 1);
    // Unlike the counts, the pool goes as decimal text; the longest int64_t value takes 20
    // characters, which is the width given here.
    Wire::PutBytes(p, 18, 20, QByteArray::number(qlonglong(pool_)));
    toClient(p);
}

void PrizePlay::Notice(const QString& text) {
    Wire::Frame n = Cmd(95);
    // Command 95 serves several purposes, told apart by the two bytes at 16: 1 is the pool, 2 a
    // text, 7 an own prize.
    Wire::PutLE(n, 16, 2, 2);
    Wire::PutBytes(n, 18, 238, Wire::Gbk(text));
    toClient(n);
}

// 91: 16 sign, 17-24 the amount, 25 the message with %d for it.
void PrizePlay::Coins(bool minus, int64_t amount, const QString& text) {
    Wire::Frame c = Cmd(91);
    c[16] = minus ? 1 : 0;
    Wire::PutLE(c, 17, 8, uint64_t(amount));
    Wire::PutBytes(c, 25, 231, Wire::Gbk(text));
    toClient(c);
    // The table's gold moves by the same amount as the frame says. Callers pass a positive amount
    // and give the direction in `minus`, since a negative amount would flip the sign here.
    if (addClientGold) addClientGold(minus ? -amount : amount);
}

bool PrizePlay::FromClient(const Wire::Frame& f) {
    if (!toClient) return false;
    switch (f[3]) {
    case 93: {
        const uint32_t goods = Le32(f, 17);
        const uint32_t count = Le32(f, 21);
        // The fields are unsigned, so a negative count arrives as a very large one and fails the
        // upper limit. The limit also keeps the later conversion to int within range.
        if (goods != 3 || count == 0 || count > 1000) {
            Notice(QStringLiteral("无效的香烟订单"));
            return true;
        }
        if (opt_.spectator) {
            // A spectator's client sends its bet by itself when it joins; the notice says why none is staked.
            Notice(QStringLiteral("旁观时不能购买香烟，也不下注"));
            return true;
        }
        // Byte 16 chooses the action: 2 buys, 3 sets the bet. Another value gets no reply but
        // still counts as handled.
        if (f[16] == 2) {
            const int64_t cost = int64_t(count) * kPrice;
            const int64_t gold = clientGold ? clientGold() : 0;
            // The reserve must remain after the purchase. With 1000 gold, 8 cigarettes cost 800
            // and leave exactly 200, which passes; 9 cost 900 and are refused. Without clientGold
            // the gold counts as 0, so every purchase is refused.
            if (gold - kReserve < cost) {
                Notice(QStringLiteral("您的可用金额不足，购买失败！"));
                return true;
            }
            cigarettes_ += int(count);
            Coins(true, cost, QStringLiteral("购买%1支香烟，花费%d金币").arg(count));
            SendCount();
            if (say) say(QStringLiteral("prizes: bought %1 cigarettes").arg(count));
        } else if (f[16] == 3) {
            // The bet may exceed the cigarettes owned; HandOver stakes the smaller of the two.
            bet_ = int(count);
            Notice(QStringLiteral("下注已设为每局%1支香烟，下局生效").arg(count));
            if (say) say(QStringLiteral("prizes: bet %1").arg(count));
        }
        return true;
    }
    case 94: {
        // The records newer than the client's newest, four to a frame; the nine newest at most.
        const uint32_t from = Le32(f, 16);
        std::vector<Record> newer;
        for (auto it = records_.rbegin(); it != records_.rend() && newer.size() < 9; ++it)
            if (it->id > from) newer.push_back(*it);
        size_t i = 0;
        // The body runs at least once, so a client with nothing new to fetch still gets an answer,
        // with a record count of 0.
        do {
            Wire::Frame r = Cmd(94);
            r[16] = 4;
            int p = 19, c = 0;
            for (; i < newer.size() && c < 4; ++i, ++c) {
                const Record& rec = newer[i];
                Wire::PutLE(r, p, 4, rec.id);
                Wire::PutBytes(r, p + 4, 16, Wire::Gbk(rec.name));
                Wire::PutLE(r, p + 20, 4, rec.time);
                Wire::PutBytes(r, p + 24, 24, Wire::Gbk(rec.note));
                Wire::PutLE(r, p + 48, 2, 1);
                Wire::PutLE(r, p + 50, 4, rec.amount);
                r[p + 54] = 1;
                Wire::PutLE(r, p + 55, 2, kGoldGoods);
                Wire::PutLE(r, p + 57, 4, rec.amount);
                r[p + 61] = rec.kind;
                p += 62;
            }
            r[18] = uint8_t(c);
            toClient(r);
        } while (i < newer.size());
        return true;
    }
    case 95:
        SendPool();
        return true;
    default:
        return false;
    }
}

void PrizePlay::AddRecord(const QString& name, uint32_t amount) {
    Record r;
    // Ids only grow, which the "newer than" test of command 94 depends on.
    r.id = ++nextId_;
    r.name = name;
    // One draw gives at most 1400, so 4000 takes at least three draws: 1400 + 1400 + 1200 just
    // reaches it.
    r.note = amount >= 4000 ? QStringLiteral("幸运大奖") : QStringLiteral("胜局抽奖");
    r.kind = amount >= 4000 ? 1 : 255;
    r.time = uint32_t(QDateTime::currentSecsSinceEpoch());
    r.amount = amount;
    records_.push_back(r);
    if (records_.size() > 50) records_.erase(records_.begin());
}

void PrizePlay::HandOver(int winner, int clientSeat) {
    if (!toClient) return;
    // Seat -1 matches neither a seat in the loop nor a winner, so the watched seat is treated like
    // the other computer seats.
    if (opt_.spectator) clientSeat = -1;
    // Every seat stakes its bet; the computer seats one to three cigarettes.
    int stakes = 0;
    // A client without cigarettes stakes nothing, and so draws nothing even if it wins.
    const int clientStake = clientSeat >= 0 ? std::min(bet_, cigarettes_) : 0;
    for (int s = 0; s < 4; ++s)
        stakes += s == clientSeat ? clientStake : 1 + int(rng_() % 3);
    if (clientStake > 0) {
        cigarettes_ -= clientStake;
        SendCount();
    }
    // The stakes enter the pool before the draw, so they can be won in the same hand; after a
    // drawn hand they stay there. Stakes of 1, 2, 3 and 1 add 700 gold.
    pool_ += int64_t(stakes) * kPrice;
    if (winner >= 0) {
        // The client draws once per cigarette staked. A computer winner's draws are rolled anew
        // and need not equal its stake above.
        const int draws = winner == clientSeat ? clientStake : 1 + int(rng_() % 3);
        uint32_t prize = 0;
        // Each draw is worth 500 to 1400 in steps of 100: rolls of 3 and 9 give 800 + 1400 = 2200.
        for (int d = 0; d < draws; ++d)
            prize += 500 + uint32_t(rng_() % 10) * 100;
        // A prize is cut to what the pool holds, so paying it cannot push the pool below zero.
        prize = uint32_t(std::min<int64_t>(prize, pool_));
        pool_ -= prize;
        if (prize > 0) {
            const QString name = winner == clientSeat
                                     ? opt_.clientNick
                                     : QStringLiteral("电脑%1").arg(QChar(u"东南西北"[winner & 3]));
            AddRecord(name, prize);
        }
        if (winner == clientSeat && prize > 0) {
            // 95 mode 7: fields 1 the prize (from 1000 on it rolls on the banner), 3 the jade (none here).
            Wire::Frame j = Cmd(95);
            Wire::PutLE(j, 16, 2, 7);
            Wire::PutBytes(j, 19, 64, QByteArray("0;") + QByteArray::number(prize) + ";0;0");
            toClient(j);
            Coins(false, prize, QStringLiteral("抽奖获得%d金币"));
            if (say) say(QStringLiteral("prizes: the player won %1").arg(prize));
        }
    }
    // Sent last, so the figure includes both the stakes and the prize.
    SendPool();
}
