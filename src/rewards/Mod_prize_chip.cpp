#include "rewards/Mod_prize_chip.h"

#include "claims/FanLines.h"
#include "claims/OperateSettle.h"
#include "controls/APNG.h"
#include "link/MainForm.h"
#include "match/Mod_Match.h"
#include "platform/Clock.h"
#include "rewards/Mod_Jadetask.h"

#include <QRandomGenerator>
#include <cmath>

double NewMyPrize = 0;
int16_t MyPrizeAnimOn = 0;
uint8_t ReMyPrizeWeiState = 0;
uint32_t RefreshMyPrizeTime = 0;
int16_t PoolRollOn = 0;
double NewPrizePool = 0;
int16_t g_start_buy_flg = 0, g_can_buy_flg = 0;
int32_t g_buy_smoke_num = 0;
int16_t PoolAnimOn = 0;
int64_t RefreshPoolTime = 0;
uint8_t RePoolWei = 0, t_RePoolWei = 0;
int16_t BetChanged = 0;

namespace {

uint32_t now() {
    return static_cast<uint32_t>(Clock::TickMs());
}
int32_t since(uint32_t stamp) {
    return static_cast<int32_t>(now() - stamp);
}
int scaled(double v) {
    return static_cast<int>(std::nearbyint(v));
}

QWidget* host() {
    MainForm& mf = MainForm::instance();
    return mf.Pic1 ? mf.Pic1 : &mf;
}

void setUpDigit(APNG* d, const APNG* banner, int i) {
    d->LoadAnimation(801, 0, 0, 1, 10);
    d->hide();
    d->resize(38, 53);
    d->move(banner->x() + scaled((140 + 40 * i) * ScaleX), banner->y() + scaled(35 * ScaleY));
    d->raise();
}

} // namespace

namespace Mod_prize_chip {

void InitPrizeUI() {
    PoolRollOn = 0;
    NewPrizePool = 0;

    MainForm& mf = MainForm::instance();
    if (!mf.APNG_prize) mf.APNG_prize = new APNG(host());
    APNG* banner = mf.APNG_prize;
    banner->resize(603, 115);
    banner->move(scaled(200 * ScaleX), scaled(280 * ScaleY));
    banner->LoadAnimation(802, 0, 0, 1, 3);
    banner->Pause();
    banner->hide();
    banner->lower();

    if (mf.APNG_prizenum.isEmpty()) mf.APNG_prizenum.push_back(new APNG(host()));
    setUpDigit(mf.APNG_prizenum[0], banner, 0);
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
}

void RefreshPrizePool() {}
void RollPrizePool() {}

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
    auto digit = [&](int k) { return mf.APNG_prizenum[last - k]; };

    switch (ReMyPrizeWeiState) {
    case 0: {
        APNG* banner = mf.APNG_prize;
        if (banner->isHidden()) {
            banner->show();
            banner->raise();
            banner->Start(-1, 200);
        }
        for (int k = 0; k < n; ++k) {
            APNG* d = digit(k);
            if (d->isHidden()) {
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
            const QChar c = s[n - 1 - k];
            digit(k)->Pause(c.isDigit() ? c.digitValue() : 0);
        }
        ReMyPrizeWeiState = 11;
        RefreshMyPrizeTime = now();
        break;
    case 11:
        if (since(RefreshMyPrizeTime) > 5000) {
            for (APNG* d : mf.APNG_prizenum) {
                d->Pause();
                d->hide();
            }
            mf.APNG_prize->Pause();
            mf.APNG_prize->hide();
            MyPrizeAnimOn = 0;
            MyPrizeDue = 0;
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
        f[17 + i] = static_cast<uint8_t>(static_cast<uint32_t>(goodsId) >> (8 * i));
        f[21 + i] = static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i));
    }
    Mod_Match::SendMatchCmd(f);
}

void Send94(int32_t n) {
    Frame f{};
    f[3] = 94;
    for (int i = 0; i < 4; ++i)
        f[16 + i] = static_cast<uint8_t>(static_cast<uint32_t>(n) >> (8 * i));
    Mod_Match::SendMatchCmd(f);
}

void Send95() {
    if (G_MatchType > 1) return;
    Frame f{};
    f[3] = 95;
    Mod_Match::SendMatchCmd(f);
}

int32_t GetMyGoodsNum(int32_t goodsId) {
    for (int i = 1; i < MatchItem.size(); ++i)
        if (MatchItem[i].id == goodsId) return MatchItem[i].num;
    return 0;
}

int16_t ReadMyChip() {
    return 1;
}
void RecvPrizeList(const Frame&) {}
void ApplyMyChip(int16_t) {}
} // namespace Mod_prize_chip
