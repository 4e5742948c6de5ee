// The cigarette-bet side game: limits, the default-bet file, the shop and bet box, the goods commands
// against the frames they send, the pool counter and the winner lists.
#include "dispatch/UserDetail.h"
#include "link/Frame.h"
#include "link/MainForm.h"
#include "link/classIniFile.h"
#include "match/MatchFixture.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/ResImage.h"
#include "rewards/Mod_Jadetask.h"
#include "rewards/Mod_prize_chip.h"
#include "table/SeatRec.h"

#include <QLabel>
#include <QLineEdit>

namespace {

std::vector<Frame> Sent() {
    std::vector<Frame> out;
    Frame f;
    while (TakeSendFrame(f))
        out.push_back(f);
    return out;
}

uint32_t Le(const Frame& f, int p) {
    return uint32_t(f[p]) | uint32_t(f[p + 1]) << 8 | uint32_t(f[p + 2]) << 16 | uint32_t(f[p + 3]) << 24;
}

class PrizeTest : public MatchTest {
  protected:
    void SetUp() override {
        MatchTest::SetUp();
        Region = 0;
        ReserveGold = 200;
        G_MatchType = 1;
        g_start_buy_flg = g_can_buy_flg = 0;
        g_buy_smoke_num = 0;
        Detail[0] = DetailRec();
        custom[0].name = QStringLiteral("player");
        ASSERT_TRUE(Mod_Match::LoadMatchFile(WriteFile(QStringLiteral("cfg.xml"), ExampleConfig())) ||
                    MatchGoodsNum == 2);
        ASSERT_EQ(Mod_prize_chip::GetGoodsPrice(3), 200);
        Mod_prize_chip::InitPrizeUI();
        Sent();
    }
    static MainForm& F() { return MainForm::instance(); }
    static void Own(int cigarettes) { MatchItem = {MatchItemRec{}, MatchItemRec{3, cigarettes, 1}}; }
    static void SetGoodsPrice(int32_t price) { MatchGoods[1].price = price; }
    static QString Buy() { return F().Txt_buy_num->text(); }
    static QString Bet() { return F().Txt_chip->text(); }
    // Typing replaces the box's text; the box's own change event validates it.
    static void Type(QLineEdit* box, const QString& text) { box->setText(text); }
    static void Pool(const QString& v) { Decode(MF(95).u16(16, 1).text(18, v)); }
    static QString PoolShown() {
        QString s;
        for (int i = 0; i <= 11; ++i)
            if (!F().Lb_prize[i]->isHidden()) s += F().Lb_prize[i]->text();
        return s;
    }
};

TEST_F(PrizeTest, RoomLimitComesFromTheRoomByte) {
    struct Case {
        uint32_t bytes144; // frame bytes 144-147, little-endian
        std::vector<std::pair<const char*, int>> rows;
        int32_t expected;
    };
    const std::vector<Case> cases = {
        {0x00020000, {{"1", 99}, {"2", 499}, {"other", 199}}, 499},
        {0x00070000, {{"1", 99}, {"2", 499}, {"other", 199}}, 199},
        {0x00070000, {{"1", 99}, {"2", 499}}, 0},
        {0x00000000, {{"1", 99}, {"other", 199}}, 99}, // no details yet: "other" is no room 0
        {0x00000000, {}, 99},
        {0x00020000, {{" 2", 7}}, 7},
        {0x00020000, {{"2x", 8}}, 8},
        {0x00050000, {{"Other", 9}}, 0},
        {0x00028000, {{"2", 11}, {"3", 12}}, 11}, // the byte itself, whatever bytes 144-145 hold
        {0x0003FFFF, {{"3", 12}, {"4", 13}}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::number(c.bytes144, 16).toStdString());
        RoomChip = QVector<RoomChipRec>(1);
        for (const auto& [key, num] : c.rows)
            RoomChip.push_back(RoomChipRec{QString::fromLatin1(key), num});
        RoomChipNum = static_cast<int16_t>(RoomChip.size() - 1);
        Detail[0].roomInfo = c.bytes144;
        Mod_prize_chip::GetMaxChip();
        EXPECT_EQ(MaxChip, c.expected);
    }
}

TEST_F(PrizeTest, AffordableMaximumRoundsDown) {
    struct Case {
        double available;
        int32_t price, expected;
    };
    for (const Case& c : std::vector<Case>{{300, 200, 1},
                                           {500, 200, 2},
                                           {700, 200, 3},
                                           {200, 200, 1},
                                           {9800, 200, 49},
                                           {250000, 200, 1000},
                                           {150, 200, 1},
                                           {-50, 200, 1},
                                           {5000, 0, 0},
                                           {5000, -3, 0}}) {
        SCOPED_TRACE(c.available);
        SetGoodsPrice(c.price);
        Detail[0].gold = c.available + ReserveGold;
        EXPECT_EQ(Mod_prize_chip::MaxBuyNum(), c.expected);
    }
}

TEST_F(PrizeTest, ShopQuantityIsKeptAffordable) {
    Detail[0].gold = 10000; // 9800 available: 49 cigarettes at 200
    F().Img_buy_bt_Click();
    ASSERT_FALSE(F().Pic_buy->isHidden());
    EXPECT_EQ(F().Pic_buy->geometry(), QRect(408, 376, 276, 232));
    EXPECT_EQ(Buy(), QStringLiteral("1"));
    struct Typed {
        const char* text;
        const char* left;
    };
    for (const Typed& t : std::vector<Typed>{
             {"100", "49"}, {"12abc", "12"}, {"3.7", "3"}, {"", "1"}, {"-", "1"}, {"-20", "1"}, {"0", "1"}}) {
        Type(F().Txt_buy_num, QString::fromLatin1(t.text));
        EXPECT_EQ(Buy(), QString::fromLatin1(t.left)) << t.text;
    }
    Type(F().Txt_buy_num, QStringLiteral("100"));
    EXPECT_EQ(F().Lb_buy_all->text(), QStringLiteral("合计：9800"));
    EXPECT_EQ(F().Lb_buy_my->text(), QStringLiteral("可用金额：9800金"));
    // Steps: up to the next hundred (then the maximum), down by a hundred but never below 1.
    Detail[0].gold = 1e6;
    struct Step {
        const char* from;
        bool up;
        const char* to;
    };
    for (const Step& s : std::vector<Step>{{"1", true, "100"},
                                           {"150", true, "200"},
                                           {"999", true, "1000"},
                                           {"1000", true, "1000"},
                                           {"150", false, "50"},
                                           {"100", false, "1"},
                                           {"50", false, "50"}}) {
        Type(F().Txt_buy_num, QString::fromLatin1(s.from));
        s.up ? F().Img_buy_add_bt_Click() : F().Img_buy_reduce_bt_Click();
        EXPECT_EQ(Buy(), QString::fromLatin1(s.to)) << s.from << (s.up ? " up" : " down");
    }
    // The shop button closes what it opened; a price of 0 keeps the shop shut.
    F().Img_buy_bt_Click();
    EXPECT_TRUE(F().Pic_buy->isHidden());
    SetGoodsPrice(0);
    F().Img_buy_bt_Click();
    EXPECT_TRUE(F().Pic_buy->isHidden());
}

TEST_F(PrizeTest, PurchasesOutsideAndDuringAHand) {
    Detail[0].gold = 10000;
    F().Img_buy_bt_Click();
    Type(F().Txt_buy_num, QStringLiteral("5"));
    F().Img_buy_buy_bt_Click();
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][3], 93);
    EXPECT_EQ(sent[0][16], 2);
    EXPECT_EQ(Le(sent[0], 17), 3u);
    EXPECT_EQ(Le(sent[0], 21), 5u);
    EXPECT_EQ(F().Lb_buy_my->text(), QStringLiteral("可用金额：8800金"));

    // During a hand the order waits: 40 pending leave room for 9.
    g_start_buy_flg = -1;
    g_buy_smoke_num = 40;
    Type(F().Txt_buy_num, QStringLiteral("30"));
    EXPECT_EQ(Buy(), QStringLiteral("9"));
    F().Img_buy_buy_bt_Click();
    EXPECT_EQ(g_buy_smoke_num, 49);
    EXPECT_EQ(g_can_buy_flg, -1);
    EXPECT_TRUE(LogLines().join(QString()).endsWith(
        QStringLiteral("您提交购买49根香烟的订单，游戏结束时交易生效！")));
    // The full order leaves nothing to add: the box drops to 0.
    F().Img_buy_buy_bt_Click();
    EXPECT_EQ(Buy(), QStringLiteral("0"));
    EXPECT_EQ(g_buy_smoke_num, 49);
    // A negative quantity that the box lets through never lowers the order.
    g_buy_smoke_num = 20;
    Type(F().Txt_buy_num, QStringLiteral("-5"));
    F().Img_buy_buy_bt_Click();
    EXPECT_EQ(g_buy_smoke_num, 20);
    EXPECT_TRUE(Sent().empty());
    // Not enough gold for one cigarette.
    g_start_buy_flg = 0;
    Detail[0].gold = 350;
    F().Img_buy_buy_bt_Click();
    EXPECT_EQ(LogLines().last(), QStringLiteral("您的可用金额不足！"));
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PrizeTest, BetBoxLimitsAndConfirm) {
    RoomChip = {RoomChipRec{}, RoomChipRec{QStringLiteral("other"), 99}};
    RoomChipNum = 1;
    Detail[0].roomInfo = 0x00050000;
    Detail[0].gold = 10000;
    Own(500);
    Type(F().Txt_chip, QStringLiteral("150"));
    EXPECT_EQ(Bet(), QStringLiteral("99"));
    F().Img_add_bt_Click();
    EXPECT_EQ(Bet(), QStringLiteral("99"));
    Type(F().Txt_chip, QStringLiteral("1"));
    F().Img_reduce_bt_Click();
    EXPECT_EQ(Bet(), QStringLiteral("1"));
    Type(F().Txt_chip, QStringLiteral("-4"));
    EXPECT_EQ(Bet(), QStringLiteral("1"));
    EXPECT_TRUE(F().Pic_buy->isHidden());
    // Staking every cigarette owned opens the shop.
    Own(3);
    Type(F().Txt_chip, QStringLiteral("5"));
    EXPECT_EQ(Bet(), QStringLiteral("3"));
    EXPECT_FALSE(F().Pic_buy->isHidden());
    EXPECT_EQ(Buy(), QStringLiteral("1"));
    F().Pic_buy->hide();
    Type(F().Txt_chip, QStringLiteral("2"));
    EXPECT_TRUE(F().Pic_buy->isHidden());
    // Confirm: sent, greyed, saved; a second click does nothing.
    Own(10);
    Type(F().Txt_chip, QStringLiteral("5"));
    F().Img_chip_bt_Click();
    auto sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0][16], 3);
    EXPECT_EQ(Le(sent[0], 21), 5u);
    EXPECT_FALSE(F().Img_chip_bt->isEnabled());
    EXPECT_EQ(F().Img_chip_bt->resId(), 654);
    EXPECT_EQ(Mod_prize_chip::ReadMyChip(), 5);
    F().Img_chip_bt_Click();
    EXPECT_TRUE(Sent().empty());
    // Without cigarettes nothing can be staked.
    F().Img_chip_bt->setEnabled(true);
    Own(0);
    Type(F().Txt_chip, QStringLiteral("4"));
    EXPECT_EQ(Bet(), QStringLiteral("0"));
    F().Img_chip_bt_Click();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(PrizeTest, DefaultBetFileKeepsAwkwardNamesOnTheirLine) {
    EXPECT_EQ(Mod_prize_chip::ReadMyChip(), 1); // no file
    const QStringList names = {QStringLiteral("player"),      QStringLiteral("a\r\n[user]\r\nchip1=99"),
                               QStringLiteral("[user]"),      QStringLiteral(" lead and trail "),
                               QStringLiteral("back\\slash"), QStringLiteral("\"quoted\""),
                               QStringLiteral("名字=值;#")};
    int16_t chip = 2;
    for (const QString& n : names) {
        custom[0].name = n;
        Mod_prize_chip::SaveMyChip(chip++);
    }
    chip = 2;
    for (const QString& n : names) {
        custom[0].name = n;
        EXPECT_EQ(Mod_prize_chip::ReadMyChip(), chip++) << n.toStdString();
        Mod_prize_chip::SaveMyChip(40); // rewritten in place, never appended again
    }
    QFile f(Mod_prize_chip::UserInfoPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().trimmed().split('\n');
    EXPECT_EQ(lines.size(), 2 + 2 * names.size()); // section, num, a name and a chip per account
    EXPECT_EQ(lines.count("[user]\r") + lines.count("[user]"), 1);
    // Unreadable or too small bets read as 1; the first of two equal names counts.
    classIniFile ini;
    ini.INIFileName_Let(Mod_prize_chip::UserInfoPath());
    custom[0].name = QStringLiteral("player");
    for (const char* v : {"0", "-3", "abc", ""}) {
        ini.WriteIniKey(QStringLiteral("user"), QStringLiteral("chip1"), QString::fromLatin1(v));
        EXPECT_EQ(Mod_prize_chip::ReadMyChip(), 1) << v;
    }
    ini.WriteIniKey(QStringLiteral("user"), QStringLiteral("num"), QStringLiteral("9"));
    ini.WriteIniKey(QStringLiteral("user"), QStringLiteral("username9"), QStringLiteral("player"));
    ini.WriteIniKey(QStringLiteral("user"), QStringLiteral("chip9"), QStringLiteral("7"));
    ini.WriteIniKey(QStringLiteral("user"), QStringLiteral("chip1"), QStringLiteral("6"));
    EXPECT_EQ(Mod_prize_chip::ReadMyChip(), 6);
}

TEST_F(PrizeTest, GoodsListReappliesTheBetThenAsksForThePool) {
    custom[0].name = QStringLiteral("player");
    Mod_prize_chip::SaveMyChip(5);
    struct Case {
        int owned;
        const char* box;
        bool sendsBet;
    };
    for (const Case& c :
         std::vector<Case>{{8, "5", true}, {8, "5", false}, {3, "1", true}, {0, "0", false}}) {
        SCOPED_TRACE(c.owned);
        Decode(MF(85).u8(16, 1).u16(17, 3).u32(19, c.owned));
        EXPECT_EQ(Bet(), QString::fromLatin1(c.box));
        EXPECT_EQ(F().Lb_mysmoke->text(), QString::number(c.owned));
        auto sent = Sent();
        ASSERT_EQ(sent.size(), c.sendsBet ? 2u : 1u);
        if (c.sendsBet) {
            EXPECT_EQ(sent[0][3], 93);
            EXPECT_EQ(sent[0][16], 3);
            EXPECT_EQ(Le(sent[0], 21), uint32_t(QString::fromLatin1(c.box).toInt()));
        }
        EXPECT_EQ(sent.back()[3], 95);
    }
    F().Pic_buy->hide();
    // On a match table the pool is not asked for.
    G_MatchType = 2;
    Decode(MF(85).u8(16, 1).u16(17, 3).u32(19, 8));
    for (const Frame& f : Sent())
        EXPECT_NE(f[3], 95);
}

TEST_F(PrizeTest, PoolCounterOnTheFakeClock) {
    Pool(QStringLiteral("456"));
    EXPECT_EQ(PoolShown(), QStringLiteral("456"));
    EXPECT_EQ(F().Lb_prize[9]->text(), QStringLiteral("4"));
    Pool(QStringLiteral("456"));
    EXPECT_EQ(PoolRollOn, 0);
    Pool(QStringLiteral("789"));
    ASSERT_EQ(PoolRollOn, -1);
    // The rightmost place counts 0 to 4 more than 200 ms apart, then 5 to 9 more than 100 ms apart.
    QStringList seen;
    int calls = 0;
    while (PoolRollOn && calls < 500) {
        Clock::Advance(50);
        Mod_prize_chip::RollPrizePool();
        ++calls;
        const QString s = F().Lb_prize[11]->text();
        if (seen.isEmpty() || seen.last() != s) seen << s;
    }
    EXPECT_EQ(PoolRollOn, 0);
    EXPECT_EQ(seen.join(QString()), QStringLiteral("0123456789"));
    EXPECT_GT(calls, 30); // 5 steps of more than 200 ms and 5 of more than 100 ms for the first place
    EXPECT_EQ(F().Lb_prize[10]->text(), QStringLiteral("8"));
    EXPECT_EQ(F().Lb_prize[9]->text(), QStringLiteral("7"));
    // A result without an own prize ends a running count on the final value.
    Pool(QStringLiteral("1000"));
    ASSERT_EQ(PoolRollOn, -1);
    Clock::Advance(300);
    Mod_prize_chip::RollPrizePool();
    Decode(MF(95).u16(16, 7).text(19, QStringLiteral("0;500;0;0")));
    EXPECT_EQ(PoolRollOn, 0);
    EXPECT_EQ(PoolShown(), QStringLiteral("1000"));
}

// A winner record of command 94 with its items.
int PutRecord(MF& f, int p, int32_t id, const QString& name, uint8_t kind,
              std::vector<std::pair<int, int>> items = {}) {
    f.u32(p, id)
        .text(p + 4, name)
        .u32(p + 20, 0)
        .text(p + 24, QStringLiteral("note"))
        .u16(p + 48, 7)
        .u32(p + 50, 99);
    f.u8(p + 54, static_cast<int>(items.size()));
    for (size_t j = 0; j < items.size(); ++j)
        f.u16(p + 55 + 6 * int(j), items[j].first).u32(p + 57 + 6 * int(j), items[j].second);
    f.u8(p + 55 + 6 * int(items.size()), kind);
    return p + 56 + 6 * int(items.size());
}

std::vector<int32_t> Ids() {
    std::vector<int32_t> out;
    for (int i = 1; i <= 9; ++i)
        out.push_back(prizesorts[i].ID);
    return out;
}

TEST_F(PrizeTest, WinnerListsMergeAndStopAtTheFrame) {
    MF a(94);
    a.u8(16, 4).u8(18, 3);
    int p = PutRecord(a, 19, 10, QStringLiteral("甲"), 255);
    p = PutRecord(a, p, 12, QStringLiteral("乙"), 255, {{3, 500}, {12, 3}});
    PutRecord(a, p, 11, QStringLiteral("丙"), 255);
    Decode(a);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{12, 11, 10, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(prizesorts[1].Name, QStringLiteral("乙"));
    EXPECT_EQ(prizesorts[1].LongNum, 99);
    EXPECT_EQ(Mod_prize_chip::BuildPrizeText(prizesorts[1].ItemCount, prizesorts[1].ItemIds,
                                             prizesorts[1].ItemNums),
              QStringLiteral("Chip500pcs Card3pcs "));
    F().Pic_prizesort->show();
    Mod_prize_chip::DrawPrizeSortList();
    ASSERT_EQ(PrizeRowsDrawn.size(), 3);
    EXPECT_EQ(PrizeRowsDrawn[0][0], QStringLiteral("01-01 08:00"));

    // Ten records announced: only the four whole ones inside the frame are read, and 255 asks again.
    ClientState::Reset();
    Mod_prize_chip::InitPrizeUI();
    MF b(94);
    b.u8(16, 4).u8(17, 255).u8(18, 10);
    p = 19;
    for (int i = 0; i < 10 && p + 56 <= kFrameSize; ++i)
        p = PutRecord(b, p, 20 + i, QStringLiteral("p"), 255);
    Decode(b);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{23, 22, 21, 20, 0, 0, 0, 0, 0}));
    EXPECT_EQ(prizeNeedUpdate, -1);
    // A record whose items run past the frame is not read.
    MF c(94);
    c.u8(16, 4).u8(18, 2);
    p = PutRecord(c, 19, 30, QStringLiteral("q"), 255);
    c.u32(p, 31).u8(p + 54, 30);
    Decode(c);
    EXPECT_EQ(Ids()[0], 30);
    // Another kind changes nothing.
    Decode(MF(94).u8(16, 3).u8(18, 1).u32(19, 99));
    EXPECT_EQ(Ids()[0], 30);
}

TEST_F(PrizeTest, BigPrizesStayBelowTheNewest) {
    for (int id = 20; id <= 28; ++id) {
        PrizeWinner r;
        r.ID = id;
        Mod_prize_chip::InsertPrizeRecord(r);
    }
    PrizeWinner big;
    big.ID = 15;
    big.Kind = 1;
    Mod_prize_chip::InsertPrizeRecord(big);
    EXPECT_EQ(BigPrizes[1].ID, 15);
    EXPECT_EQ(BigPrizeCount, 1);
    EXPECT_EQ(Ids(), (std::vector<int32_t>{28, 27, 26, 25, 24, 23, 22, 21, 20}));
    F().Pic_prizesort->show();
    Mod_prize_chip::DrawPrizeSortList();
    ASSERT_EQ(PrizeRowsDrawn.size(), 9);
    // Row 9 shows the big prize; its kind keeps newer ones of other kinds out of its slot.
    PrizeWinner k1;
    k1.ID = 17;
    k1.Kind = 1;
    PrizeWinner k2;
    k2.ID = 16;
    k2.Kind = 2;
    PrizeWinner old;
    old.ID = 14;
    old.Kind = 1;
    for (const PrizeWinner& r : {k1, k2, old})
        Mod_prize_chip::InsertPrizeRecord(r);
    EXPECT_EQ(BigPrizes[1].ID, 17);
    EXPECT_EQ(BigPrizes[2].ID, 16);
    EXPECT_EQ(BigPrizes[3].ID, 14);
    EXPECT_EQ(BigPrizeCount, 3);
}

} // namespace

namespace {

TEST_F(PrizeTest, RechargeButtonsOpenOncePerPress) {
    Desktop::SetRecording(true);
    Desktop::Opened.clear();
    F().img_chzhi_Click(1);
    F().img_chzhi_Click(1); // still pressed: nothing more
    EXPECT_EQ(F().img_chzhi[1]->resId(), 782);
    F().Pic_buy_MouseMove(); // the pointer over the panel releases it
    EXPECT_EQ(F().img_chzhi[1]->resId(), 780);
    F().img_chzhi_Click(2);
    ASSERT_EQ(Desktop::Opened.size(), 2);
    EXPECT_EQ(Desktop::Opened[0].path(), QStringLiteral("/netpay/netpaylog.php"));
    EXPECT_EQ(Desktop::Opened[1].path(), QStringLiteral("/alipay"));
    EXPECT_EQ(Desktop::Opened[0].scheme(), QStringLiteral("http"));
    Desktop::SetRecording(false);
}

} // namespace

// The winner-list button and panel keep their pictures' size: on the small table they are moved in just
// far enough that their right ends stay on the table; where they fit they stand where the layout puts them.
TEST_F(PrizeTest, WinnerListButtonAndPanelStayOnTheTable) {
    struct Case {
        float scale;
        int tableWidth, buttonLeft, panelLeft;
    };
    for (const Case& c : {Case{1.0f, 1024, 930, 150}, Case{800.0f / 1024.0f, 800, 727, 117}}) {
        ScaleX = ScaleY = c.scale;
        Mod_prize_chip::InitPrizeUI();
        const QWidget* button = F().bt_prizesort;
        EXPECT_EQ(button->x(), std::min(c.buttonLeft, c.tableWidth - button->width())) << c.scale;
        EXPECT_EQ(F().Pic_prizesort->x(), std::min(c.panelLeft, c.tableWidth - 718)) << c.scale;
    }
    ScaleX = ScaleY = 1.0f;
}
