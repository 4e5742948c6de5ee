/*
 * Checks the score sheet that ShowFanList builds in four parallel lists, one column per seat, from
 * the winner's seat and the per-seat FenInfo entries. The tests set that shared state first, call
 * ShowFanList and then read the lists, usually across all four columns at one index. A row exists
 * only as equal indexes in the four lists, so the columns must stay equally long, and each
 * optional row moves the rows after it down.
 */
#include "SettleFixture.h"

namespace {

using FanLines = SettleFixture;

QStringList row(int r) {
    QStringList out;
    for (int i = 0; i < 4; ++i)
        out << SettleFixture::lines(i).value(r, QStringLiteral("<none>"));
    return out;
}

void expectInStep() {
    const int n = static_cast<int>(SettleFixture::lines(0).size());
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(SettleFixture::lines(i).size(), n) << "column " << i;
}

TEST_F(FanLines, WinOnDiscardLaysOutEveryRowInStep) {
    WinSeat = 2;
    FenInfo[2][4] = 8;
    FenInfo[2][47] = 4;
    FenInfo[3][6] = 1;
    FenInfo[0][14] = 1;
    Operate::ShowFanList();
    expectInStep();
    EXPECT_EQ(row(0), (QStringList{"    ", "    ", " 清一色 ×4", "    "}));
    EXPECT_EQ(row(1), (QStringList{" 庄家   ×2", " ", " ", " "}));
    EXPECT_EQ(row(2), (QStringList{" ", " ", " ", " "}));
    EXPECT_EQ(row(3), (QStringList{"  ", "  ", "  ", "  "}));
    EXPECT_EQ(row(4), QStringList(4, QStringLiteral("--------------------------")));
    EXPECT_EQ(row(5), (QStringList{"", "", " 吃炮    ", " 点炮   ×2"}));
    EXPECT_EQ(lines(0).size(), 6);
    EXPECT_EQ(DianPaoFlag, -1);
    EXPECT_EQ(DianPaoSeat, 3);
}

TEST_F(FanLines, FanTextCases) {
    struct Case {
        int e4, e3;
        const char* winner;
    } cases[] = {
        {0, 0, "  ×3"},           // no fan at all
        {0, 1, " 七对   ×3"},     // two characters: three spaces
        {64, 0, " 屁胡   ×3"},    // plain win
        {72, 0, " 清一色 ×3"},    // 64 + 8: no 屁胡
        {9, 0, " 清一色 ×3"},     // bits 8 and 1: 清一色 alone
        {8, 1, " 清一色七对 ×3"}, // five characters: one space
        {0x81, 8, " 一条龙十三幺三豪华七对 ×3"},
    };
    for (const Case& c : cases) {
        SetUp();
        WinSeat = 1;
        FenInfo[1][4] = static_cast<int16_t>(c.e4);
        FenInfo[1][3] = static_cast<int16_t>(c.e3);
        // The multiplier sits on seat 0 here, not on the winner, and still shows in the winner's
        // cell.
        FenInfo[0][47] = 3;
        Operate::ShowFanList();
        EXPECT_EQ(lines(1).value(0), QString::fromUtf8(c.winner)) << c.e4 << "/" << c.e3;
    }
}

TEST_F(FanLines, FansOfSeveralSeatsJoinOnTheWinnersRow) {
    WinSeat = 0;
    FenInfo[0][4] = 4;
    FenInfo[2][3] = 2;
    Operate::ShowFanList();
    // Seat 2's fan is printed in seat 0's cell, and the factor is 0 because this test gives no
    // seat an entry 47.
    EXPECT_EQ(lines(0).value(0), QStringLiteral(" 风一色豪华七对 ×0"));
}

TEST_F(FanLines, NoWinnerShowsOnlyKongDiscardMarks) {
    FenInfo[1][12] = 1;
    // This value prints 清一色 when there is a winner; without one it must not show.
    FenInfo[1][4] = 8;
    Operate::ShowFanList();
    EXPECT_EQ(row(0), (QStringList{"    ", " 杠上炮", "    ", "    "}));
}

TEST_F(FanLines, OptionalRowsAppearOnlyWhenASeatQualifies) {
    WinSeat = 0;
    FenInfo[0][11] = 1;
    FenInfo[1][15] = 3;
    FenInfo[3][15] = 20;
    FenInfo[2][16] = 2;
    FenInfo[1][73] = 1;
    FenInfo[3][73] = 5;
    FenInfo[2][74] = 2;
    FenInfo[0][10] = 4;
    FenInfo[0][6] = 2;
    Operate::ShowFanList();
    expectInStep();
    EXPECT_EQ(row(2), (QStringList{" 抢杠 ", " ", " ", " "}));
    EXPECT_EQ(QiangGangSeat, 2);
    EXPECT_EQ(row(3), (QStringList{" 杠开   ×2", "  ", "  ", "  "}));
    // The factor is two to the power of entry 15: 3 gives 8 and 20 gives 1048576.
    EXPECT_EQ(row(4), (QStringList{"    ", " 扣牌   ×8", "    ", " 扣牌   ×1048576"}));
    EXPECT_EQ(row(5), (QStringList{"  ", "  ", " 双八张 ×2", "  "}));
    EXPECT_EQ(row(6), (QStringList{"", " 海捞   ×2", "", ""}));
    EXPECT_EQ(row(7), (QStringList{"", "", "", " 海捞   ×2"}));
    EXPECT_EQ(row(8), (QStringList{"", "", "扣单风2个 ×16", ""}));
    // The optional rows push the closing row from index 5, where the first test finds it, to 11.
    EXPECT_EQ(row(11), (QStringList{" 自摸   ×2", "    ", "    ", "    "}));
    EXPECT_EQ(DianPaoFlag, 0);

    SetUp();
    Operate::ShowFanList();
    EXPECT_EQ(lines(0).size(), 5); // fan, dealer, robbed kong and the two closing rows
    EXPECT_EQ(QiangGangSeat, -1);
}

} // namespace
