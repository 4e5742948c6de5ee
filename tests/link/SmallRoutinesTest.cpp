/*
 * Checks small helper functions by comparing their results with literal expectations, with no
 * server or main window set up. The last test also writes a shared array of seat rates, which it
 * zeroes again before it ends.
 */
#include "link/SmallRoutines.h"

#include <QListWidget>
#include <gtest/gtest.h>

TEST(SmallRoutines, SeatIdxAndPow2) {
    // Each pair is a byte and the index of its highest set bit, so 15 (binary 1111) still gives 3,
    // and 0 gives 0 just as 1 does.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 0},  {2, 1},  {3, 1},  {4, 2},
                                         {8, 3}, {15, 3}, {16, 4}, {128, 7}};
    for (auto [bit, idx] : cases)
        EXPECT_EQ(SeatIdx(static_cast<uint8_t>(bit)), idx) << bit;
    EXPECT_EQ(Pow2(0), 1);
    EXPECT_EQ(Pow2(3), 8);
    EXPECT_EQ(Pow2(-2), 1);
}

TEST(SmallRoutines, TileNameAndPadLeft) {
    EXPECT_EQ(TileName(5, 1), QStringLiteral("红中"));
    EXPECT_EQ(TileName(9, 8), QStringLiteral("9筒"));
    EXPECT_EQ(TileName(8, 1), QString());
    EXPECT_EQ(TileName(3, 3), QString());
    EXPECT_EQ(PadLeft("abc", 9), QStringLiteral("      abc"));
    EXPECT_EQ(PadLeft("abcdefghijkl", 9), QStringLiteral("abcdefghijkl"));
}

TEST(SmallRoutines, ListAddWrappedByDisplayWidth) {
    QListWidget list;
    ListAddWrapped(&list, QString(), 5);
    ListAddWrapped(&list, QString(QChar(0)) + "abc", 5);
    EXPECT_EQ(list.count(), 0);
    ListAddWrapped(&list, "abc", 1);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.item(0)->text(), " a");
    list.clear();
    // A double-byte character arriving at width - 1 stays on the line.
    ListAddWrapped(&list, QStringLiteral("abc中文"), 4);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral(" abc中"));
    EXPECT_EQ(list.item(1)->text(), QStringLiteral(" 文"));
}

TEST(SmallRoutines, MinWealthRate) {
    // The first four numbers are the rates and the fifth the expected result: zeros are passed
    // over, so {0, 5, 3, 0} gives 3, while negative rates give 0.
    const int32_t cases[][5] = {{0, 5, 3, 0, 3}, {2, 5, 3, 0, 2}, {0, 0, 0, 0, 0}, {-1, -4, 0, 0, 0}};
    for (auto& c : cases) {
        for (int i = 0; i < 4; ++i)
            SeatWealthRate[i] = c[i];
        EXPECT_EQ(getMinWealthRate(), c[4]);
    }
    for (auto& r : SeatWealthRate)
        r = 0;
}
