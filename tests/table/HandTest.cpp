#include "TableFixture.h"

#include "table/Operate.h"
#include "table/TileImages.h"

#include <QDir>
#include <QFileInfo>
#include <QRect>
#include <algorithm>
#include <vector>

namespace {

// Position of a control in Pic1's drawing order (higher is in front).
int Z(QWidget* w) {
    return static_cast<int>(w->parentWidget()->children().indexOf(w));
}

int BackId(int view, int back) {
    return 201 + view * 36 + back;
}

int FaceId(int view, int code) {
    return 201 + TilePicIndex(view, code);
}

// Saves Pic1 to PNG when TESMOR_SHOTS names a folder (for looking at the table).
void Shot(MainForm& f, const QString& name) {
    const QString dir = qEnvironmentVariable("TESMOR_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    f.Pic1->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

class Hand : public ::testing::TestWithParam<float> {
  protected:
    Hand() : w(GetParam()) {}
    double s() const { return GetParam(); }
    int S(double v) const { return static_cast<int>(std::nearbyint(v * GetParam())); }
    TableWindow w;
};

} // namespace

TEST_P(Hand, NewHandClearsTheTableAndBuildsTheWalls) {
    MainForm& f = w.f();
    // Leftovers of an earlier hand.
    for (int n = 0; n <= 135; ++n) {
        f.MJ_Image[n]->setEnabled(n % 3 != 0);
        f.MJ_Image[n]->show();
    }
    custom[1].mj[5].value = 0x33;
    f.Zhuang->setText("东");
    f.Operation[2]->show();
    KouPaiNum = 3;
    GangNum = 2;
    KongSeatFlag[1] = 1;
    DiscardCount = 4;
    FinalCount = 3;

    NewGame::ResetDeskTiles();
    NewGame::ClearDesk();
    NewGame::InitGameData();
    EXPECT_EQ(custom[1].mj[5].value, 0);
    EXPECT_EQ(custom[1].mj[5].img, -1);
    EXPECT_TRUE(f.Zhuang->text().isEmpty());
    EXPECT_TRUE(f.Operation[2]->isHidden());
    EXPECT_EQ(KouPaiNum, 0);
    const int16_t wantW[4] = {static_cast<int16_t>(S(36)), static_cast<int16_t>(S(48)),
                              static_cast<int16_t>(S(30)), static_cast<int16_t>(S(48))};
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(mjWidth[v], wantW[v]);
    if (s() < 1.0) {
        EXPECT_EQ(mjWidth[1], 38); // 37.5 rounds to the even 38
        EXPECT_EQ(mjHeight[0], 39);
    }
    for (int n = 0; n <= 135; ++n) {
        EXPECT_TRUE(f.MJ_Image[n]->isHidden());
        EXPECT_EQ(f.MJ_Image[n]->resId(), 0);
        EXPECT_EQ(f.MJ_Image[n]->size(), QSize(mjWidth[n / 34], mjHeight[n / 34]));
    }
    // Stack 0 of each side, and how the stacks run.
    EXPECT_EQ(f.MJ_Image[0]->pos(), QPoint(S(809), S(476)));
    EXPECT_EQ(f.MJ_Image[1]->pos(), QPoint(S(809), S(476) + S(22)));
    EXPECT_EQ(f.MJ_Image[32]->x(), f.MJ_Image[0]->x() - 16 * mjWidth[0]);
    EXPECT_EQ(f.MJ_Image[34]->pos(), QPoint(S(164), S(476)));
    for (int st = 1; st <= 16; ++st) {
        EXPECT_EQ(f.MJ_Image[34 + 2 * st]->pos(), f.MJ_Image[32 + 2 * st]->pos() + QPoint(S(4), -S(15)));
        EXPECT_EQ(f.MJ_Image[102 + 2 * st]->pos(), f.MJ_Image[100 + 2 * st]->pos() + QPoint(S(4), S(15)));
        EXPECT_EQ(f.MJ_Image[68 + 2 * st]->x(), f.MJ_Image[66 + 2 * st]->x() + mjWidth[2]);
    }
    EXPECT_EQ(f.MJ_Image[68]->pos(), QPoint(S(236), S(192)));
    EXPECT_EQ(f.MJ_Image[102]->pos(), QPoint(S(748), S(192)));
    // Upper tiles cover lower ones; side 1's nearer stacks cover the farther ones.
    EXPECT_GT(Z(f.MJ_Image[66]), Z(f.MJ_Image[67]));
    EXPECT_GT(Z(f.MJ_Image[34]), Z(f.MJ_Image[36]));
    EXPECT_GT(Z(f.MJ_Image[10]), Z(f.MJ_Image[11]));
    EXPECT_GT(Z(f.MJ_Image[120]), Z(f.MJ_Image[118]));
    // Seat origins.
    EXPECT_EQ(custom[0].HandX, S(19));
    EXPECT_EQ(custom[3].HandY, S(560));
    EXPECT_EQ(custom[2].OutX0, S(635));
    EXPECT_EQ(custom[1].OutY, S(238));

    NewGame::ShowWall();
    for (int n = 0; n <= 135; ++n) {
        EXPECT_FALSE(f.MJ_Image[n]->isHidden()) << n;
        EXPECT_TRUE(f.MJ_Image[n]->isEnabled()) << n;
        EXPECT_EQ(f.MJ_Image[n]->resId(), BackId(n / 34, kBackWall)) << n;
    }
    EXPECT_EQ(GangNum, 0);
    EXPECT_EQ(KongSeatFlag[1], 0);
    EXPECT_EQ(DiscardCount, 0);
    EXPECT_EQ(FinalCount, 0);
    Shot(f, QStringLiteral("wall-%1").arg(s() < 1 ? "800" : "1024"));
}

TEST_P(Hand, WatchModeAndWealthStateSurviveTheClearing) {
    MainForm& f = w.f();
    WatchMode = -1;
    f.Zhuang->setText("南");
    WealthRate = 10;
    f.lbwealth->setText("10");
    f.lbwealth->show();
    NewGame::ResetDeskTiles();
    NewGame::ClearDesk();
    EXPECT_EQ(f.Zhuang->text(), "南");
    EXPECT_EQ(f.lbwealth->text(), "10");
    EXPECT_FALSE(f.lbwealth->isHidden());
    WatchMode = 0;
    WealthRate = 0;
    NewGame::ClearDesk();
    EXPECT_EQ(f.lbwealth->text(), "1");
    EXPECT_TRUE(f.lbwealth->isHidden());
    // The leave path's ClearDesk alone keeps the pictures on the hidden tiles.
    NewGame::ShowWall();
    NewGame::ClearDesk();
    EXPECT_TRUE(f.MJ_Image[5]->isHidden());
    EXPECT_EQ(f.MJ_Image[5]->resId(), BackId(0, kBackWall));
}

TEST_P(Hand, DiceSeatWindAndCompass) {
    MainForm& f = w.f();
    SoundOn = 0;
    NewGame::ResetDeskTiles();
    NewGame::ClearDesk();
    const int64_t before = Clock::FakePausedMs();
    int16_t dice[4] = {0, 3, 9, 0};
    NewGame::ThrowDice(2, dice);
    EXPECT_EQ(dice[0], 1); // the caller sees the 0 as 1
    EXPECT_EQ(dice[3], 1);
    EXPECT_EQ(dice[2], 9); // shown as six, left as sent
    EXPECT_EQ(f.Sai_Image[0]->resId(), 161 + 5);
    EXPECT_EQ(f.Sai_Image[1]->resId(), 161 + 0);
    EXPECT_TRUE(f.Sai_Image[0]->isHidden());
    EXPECT_EQ(f.Sai_Image[0]->pos(), QPoint(S(400), S(344)));
    EXPECT_GE(Clock::FakePausedMs() - before, 1800);
    // A dealer of 4 or more throws once.
    int16_t once[4] = {2, 5, 0, 0};
    NewGame::ThrowDice(4, once);
    EXPECT_EQ(f.Sai_Image[0]->resId(), 162);
    EXPECT_EQ(f.Sai_Image[1]->resId(), 165);
    EXPECT_EQ(once[2], 0);
    int16_t wild[4] = {-3, 255, 7, 6};
    NewGame::ThrowDice(0, wild);
    EXPECT_EQ(f.Sai_Image[0]->resId(), 161 + 5);
    EXPECT_EQ(f.Sai_Image[1]->resId(), 161 + 5);

    // Seat-wind reveal: index 0 北, 1 西, 2 南, 3 东 on one of four standing backs; before any new hand too.
    mjWidth[0] = mjHeight[0] = 0;
    const int wind[4] = {147, 146, 145, 144};
    for (int16_t idx = 0; idx < 4; ++idx) {
        const int64_t t0 = Clock::FakePausedMs();
        NewGame::ShowSeatLots(idx);
        EXPECT_EQ(Clock::FakePausedMs() - t0, 1000);
        int faces = 0;
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(f.MJ_Image[i]->isHidden());
            const int id = f.MJ_Image[i]->resId();
            if (id == 201 + wind[idx])
                ++faces;
            else
                EXPECT_EQ(id, BackId(0, kBackStanding));
            EXPECT_EQ(f.MJ_Image[i]->y(),
                      static_cast<int>(std::nearbyint(f.Pic1->height() / 2.0 - mjHeight[0])));
        }
        EXPECT_EQ(faces, 1);
    }
    EXPECT_EQ(f.MJ_Image[1]->x() - f.MJ_Image[0]->x(), mjWidth[0]);
    EXPECT_EQ(f.MJ_Image[0]->size(), QSize(S(36), S(50)));

    // Compass: seat bit 1, 2, 4, 8 gives 126..129; no seat yet becomes bit 1.
    custom[0].seat = 0;
    NewGame::ShowZhiNan();
    EXPECT_EQ(custom[0].seat, 1);
    EXPECT_EQ(f.ZhiNan->resId(), 126);
    for (int b = 0; b < 4; ++b) {
        custom[0].seat = static_cast<uint8_t>(1 << b);
        NewGame::ShowZhiNan();
        EXPECT_EQ(f.ZhiNan->resId(), 126 + b);
    }
    EXPECT_TRUE(f.ZhiNan->isHidden()); // visibility is the caller's
}

// A whole scripted hand: the local player (server seat bit 2) deals as the dealer.
TEST_P(Hand, DealDrawAndDiscardOfAWholeHand) {
    MainForm& f = w.f();
    SeatPlayers(2);
    int16_t dice[4] = {3, 4, 2, 5};
    StartHand(0, dice);
    const int16_t head0 = WallHead;
    EXPECT_EQ(head0 % 2, 0);
    const int16_t tail0 = WallTail;

    // The local hand: 14 tiles, unsorted as the server sends them.
    const int16_t hand[14] = {0x12, 0x83, 0x21, 0x47, 0x83,        0x11, 0x29,
                              0x45, 0x45, 0x17, 0x81, 0x33 - 0x10, 0x46, 0x49};
    const uint8_t bits[4] = {custom[0].seat, custom[1].seat, custom[2].seat, custom[3].seat};
    int next = 0;
    for (int round = 0; round < 3; ++round) {
        for (int rel : {0, 3, 2, 1}) {
            int16_t v[4] = {0, 0, 0, 0};
            if (rel == 0)
                for (int i = 0; i < 4; ++i)
                    v[i] = hand[next++];
            const int16_t at = WallHead;
            Operate::MoPai(bits[rel], 4, v);
            EXPECT_EQ(WallHead, (at + 4) % 136);
            EXPECT_EQ(custom[rel].mj[custom[rel].First + custom[rel].sum - 4].img, at);
            if (rel == 0 && round == 0) {
                // Four faces side by side from the wall head, no gap.
                for (int i = 0; i < 4; ++i) {
                    ResImage* im = f.MJ_Image[(at + i) % 136];
                    EXPECT_EQ(im->resId(), FaceId(4, hand[i]));
                    EXPECT_EQ(im->pos(), QPoint(custom[0].HandX + (4 + i) * mjWidth[0], custom[0].HandY));
                    EXPECT_EQ(im->size(), QSize(S(48), S(78)));
                }
            }
        }
    }
    EXPECT_EQ(custom[2].sum, 12);
    EXPECT_EQ(f.MJ_Image[custom[2].mj[4].img]->resId(), BackId(2, kBackStanding));
    EXPECT_EQ(f.MJ_Image[custom[1].mj[4].img]->resId(), BackId(1, kBackStanding));
    EXPECT_EQ(f.MJ_Image[custom[3].mj[4].img]->resId(), BackId(3, kBackStanding));
    // The single tiles: 13 each, the dealer a 14th; the hand turns over and is sorted at the end.
    for (int rel : {0, 3, 2, 1}) {
        int16_t v[4] = {0, 0, 0, rel == 0 ? hand[next++] : int16_t(0)};
        Operate::MoPai(bits[rel], 1, v);
    }
    EXPECT_EQ(custom[0].sum, 13);
    EXPECT_EQ(custom[0].mj[16].value, hand[12]); // not sorted yet: the dealer waits for the 14th
    const int64_t t0 = Clock::FakePausedMs();
    // During the pause the whole hand shows standing backs.
    int backsInPause = 0;
    Clock::SetRepaintHook([&] {
        for (int i = 0; i < custom[0].sum; ++i)
            if (f.MJ_Image[custom[0].mj[4 + i].img]->resId() == BackId(0, kBackStanding)) ++backsInPause;
    });
    {
        int16_t v[4] = {0, 0, 0, hand[next++]};
        Operate::MoPai(bits[0], 1, v);
    }
    Clock::SetRepaintHook(nullptr);
    EXPECT_EQ(backsInPause, 14);
    EXPECT_EQ(Clock::FakePausedMs() - t0, 1000);
    EXPECT_EQ(custom[0].sum, 14);
    std::vector<int16_t> sorted(hand, hand + 14);
    std::sort(sorted.begin(), sorted.end(), [](int16_t a, int16_t b) {
        const int sa = (a >> 4) & 15, sb = (b >> 4) & 15;
        return sa != sb ? sa > sb : (a & 15) < (b & 15);
    });
    for (int i = 0; i < 14; ++i) {
        const MJSlot& sl = custom[0].mj[4 + i];
        EXPECT_EQ(sl.value, sorted[static_cast<size_t>(i)]);
        EXPECT_EQ(f.MJ_Image[sl.img]->resId(), FaceId(4, sl.value));
        EXPECT_EQ(f.MJ_Image[sl.img]->x(), custom[0].HandX + (4 + i) * mjWidth[0]) << i;
        EXPECT_FALSE(f.MJ_Image[sl.img]->isHidden());
    }
    // Every tile still in the wall shows its side's back where it stood.
    for (int n = (head0 + 53) % 136; n != head0; n = (n + 1) % 136) {
        EXPECT_FALSE(f.MJ_Image[n]->isHidden());
        EXPECT_EQ(f.MJ_Image[n]->resId(), BackId(n / 34, kBackWall)) << n;
    }
    EXPECT_EQ(WallHead, (head0 + 53) % 136);
    EXPECT_EQ(mjWidth[0], S(48));
    EXPECT_EQ(mjHeight[1], S(66));
    JokerCard = 100; // no wild tile this hand
    Shot(f, QStringLiteral("dealt-%1").arg(s() < 1 ? "800" : "1024"));

    // The local player discards 万 9 without having moved it (no click): out of the hand into the middle.
    const int k49 = 4 + static_cast<int>(std::find(sorted.begin(), sorted.end(), 0x49) - sorted.begin());
    ASSERT_EQ(custom[0].mj[k49].value, 0x49);
    const int16_t img49 = custom[0].mj[k49].img;
    Operate::DaPai(bits[0], 0x49, lastOutImg);
    EXPECT_EQ(custom[0].sum, 13);
    EXPECT_EQ(lastOutImg, img49);
    EXPECT_EQ(OutSeat, 0);
    EXPECT_EQ(lastOutMJ, 0x49);
    ResImage* mid = f.MJ_Image[img49];
    EXPECT_EQ(mid->resId(), FaceId(0, 0x49));
    EXPECT_EQ(mid->size(), QSize(S(36), S(50)));
    EXPECT_NEAR(mid->x(), (f.Pic1->width() - S(48)) / 2.0, 1.0);
    // A draw by another seat than relative seat 3 leaves the own discard in the middle.
    {
        int16_t v[4] = {0, 0, 0, 0};
        Operate::MoPai(bits[2], 1, v);
    }
    EXPECT_EQ(mid->size(), QSize(S(36), S(50)));
    EXPECT_EQ(custom[0].OutX, custom[0].OutX0);
    // Relative seat 3's draw finishes it into the local row and starts its blink.
    const int64_t t1 = Clock::FakePausedMs();
    {
        int16_t v[4] = {0, 0, 0, 0};
        Operate::MoPai(bits[3], 1, v);
    }
    EXPECT_EQ(Clock::FakePausedMs() - t1, 400);
    EXPECT_EQ(mid->geometry(), QRect(custom[0].OutX0, custom[0].OutY0, S(36), S(50)));
    EXPECT_EQ(custom[0].OutX, custom[0].OutX0 + S(36));
    EXPECT_EQ(BlinkImg, img49);
    EXPECT_EQ(BlinkCount, 3);
    EXPECT_EQ(OutPosX, custom[0].OutX0);
    // The drawn tile of seat 3 (deal over) stands apart from its hand.
    const int k3 = custom[3].First + custom[3].sum - 1;
    const MJSlot& d3 = custom[3].mj[k3];
    EXPECT_EQ(f.MJ_Image[d3.img]->y(),
              static_cast<int>(std::nearbyint(custom[3].HandY - (k3 + 1) * mjWidth[3] * 0.5)) - S(10));

    // Seat 3 discards 条 3: its last concealed image shows the tile in view 3 in the middle.
    const int last3 = custom[3].First + custom[3].sum - 1;
    const int16_t img3 = custom[3].mj[last3].img;
    Operate::DaPai(bits[3], 0x23, 0);
    EXPECT_EQ(lastOutImg, img3);
    EXPECT_EQ(f.MJ_Image[img3]->resId(), FaceId(3, 0x23));
    EXPECT_EQ(f.MJ_Image[img3]->size(), QSize(S(48), S(35)));
    EXPECT_EQ(custom[3].sum, 13);
    EXPECT_EQ(OutSeat, 3);
    // Seat 2's draw moves it into seat 3's row, which runs up the screen.
    {
        int16_t v[4] = {0, 0, 0, 0};
        Operate::MoPai(bits[2], 1, v);
    }
    EXPECT_EQ(f.MJ_Image[img3]->pos(), QPoint(custom[3].OutX0, custom[3].OutY0));
    EXPECT_EQ(OutRowCount, 1);
    EXPECT_EQ(OutRowImg[0], img3);
    EXPECT_EQ(custom[3].OutX, custom[3].OutX0 - 5);
    EXPECT_EQ(custom[3].OutY, static_cast<int>(std::nearbyint(custom[3].OutY0 - S(35) + 17 * s())));
    EXPECT_NE(WallTail, tail0 + 7); // the tail is untouched by ordinary draws
    EXPECT_EQ(WallTail, tail0);
    Shot(f, QStringLiteral("played-%1").arg(s() < 1 ? "800" : "1024"));
}

TEST_P(Hand, ReplacementDrawsComeFromTheTail) {
    MainForm& f = w.f();
    SeatPlayers(1);
    int16_t dice[4] = {1, 1, 1, 1};
    StartHand(0, dice);
    JokerCard = 100;
    const int t = WallTail;
    const int want[5] = {t, (t + 1) % 136, (t + 134) % 136, (t + 135) % 136, (t + 132) % 136};
    for (int i = 0; i < 5; ++i) {
        DrawPending = 0;
        DrawFromTail = -1;
        const int rel = i % 2 == 0 ? 0 : 2;
        int16_t v[4] = {0, 0, 0, 0x45};
        const int k = custom[rel].First + custom[rel].sum;
        Operate::MoPai(custom[rel].seat, 1, v);
        EXPECT_EQ(custom[rel].mj[k].img, want[i]) << i;
        EXPECT_EQ(DrawPending, -1);
        EXPECT_EQ(DrawFromTail, 0);
        if (rel == 0) {
            // Half a tile to the right of the hand, wild tile or not.
            EXPECT_EQ(f.MJ_Image[want[i]]->x(),
                      static_cast<int>(std::nearbyint(custom[0].HandX + k * mjWidth[0] + mjWidth[0] / 2.0)));
            EXPECT_EQ(f.MJ_Image[want[i]]->resId(), FaceId(4, 0x45));
        } else {
            EXPECT_EQ(f.MJ_Image[want[i]]->resId(), BackId(2, kBackStanding));
        }
    }
}

TEST_P(Hand, DiscardRowsBreakAfterEight) {
    MainForm& f = w.f();
    SeatPlayers(1);
    int16_t dice[4] = {1, 1, 1, 1};
    StartHand(0, dice);
    JokerCard = 100;
    // Seat 0 and seat 2 each discard nine times; every discard is finished by the next draw.
    for (int seatRel : {0, 2}) {
        for (int i = 0; i < 9; ++i) {
            lastOutImg = static_cast<int16_t>(100 + i + seatRel);
            lastOutMJ = 0x11;
            OutSeat = static_cast<int16_t>(seatRel);
            int16_t v[4] = {0, 0, 0, 0x21};
            Operate::MoPai(custom[3].seat, 1, v);
            custom[3].sum = 0;
        }
        const SeatRec& c = custom[seatRel];
        EXPECT_EQ(c.OutX, c.OutX0 + (seatRel == 0 ? S(36) : -S(30)));
        const int row2 = seatRel == 0 ? c.OutY0 - S(50) + static_cast<int>(std::nearbyint(18 * s()))
                                      : c.OutY0 + S(36) - static_cast<int>(std::nearbyint(14 * s()));
        EXPECT_EQ(c.OutY, row2);
        EXPECT_EQ(f.MJ_Image[100 + 8 + seatRel]->pos(), QPoint(c.OutX0, row2));
    }
    if (s() == 1.0) {
        EXPECT_EQ(custom[0].OutY, custom[0].OutY0 - 32);
        EXPECT_EQ(custom[2].OutY, custom[2].OutY0 + 22);
    }
}

TEST_P(Hand, OwnDiscardConfirmedOrRepaired) {
    MainForm& f = w.f();
    SeatPlayers(1);
    int16_t dice[4] = {1, 1, 1, 1};
    StartHand(1, dice);
    JokerCard = 100;
    SeatRec& c = custom[0];
    const int16_t codes[5] = {0x45, 0x46, 0x21, 0x11, 0x12};
    for (int i = 0; i < 5; ++i)
        c.mj[4 + i] = MJSlot{1, codes[i], static_cast<int16_t>(20 + i)};
    c.sum = 5;
    // Confirmed: nothing redrawn, count drops.
    isMyClickMJ = 0x45;
    f.MJ_Image[20]->clearPicture();
    Operate::DaPai(c.seat, 0x45, 0);
    EXPECT_EQ(c.sum, 4);
    EXPECT_EQ(isMyClickMJ, 0);
    EXPECT_EQ(f.MJ_Image[20]->resId(), 0);
    // Repaired: clicked 万 5, the server took 万 6.
    c.sum = 5;
    c.mj[4].value = 0x46; // the click closed the hand up over 万 5
    c.mj[5].value = 0x21;
    c.mj[6].value = 0x11;
    c.mj[7].value = 0x12;
    c.mj[8].value = 0x12;
    lastOutImg = 40;
    isMyClickMJ = 0x45;
    Operate::DaPai(c.seat, 0x46, 0);
    EXPECT_EQ(f.MJ_Image[40]->resId(), 201 + 23);
    EXPECT_EQ(c.mj[4].value, 0x45);
    EXPECT_EQ(f.MJ_Image[c.mj[4].img]->resId(), 201 + 166);
    EXPECT_EQ(c.sum, 4);
    // The server names a tile the hand does not hold: the count still follows the server.
    c.sum = 5;
    isMyClickMJ = 0x45;
    Operate::DaPai(c.seat, 0x89, 0);
    EXPECT_EQ(c.sum, 4);
    EXPECT_EQ(isMyClickMJ, 0);
    EXPECT_EQ(f.MJ_Image[40]->resId(), FaceId(0, 0x89));
    // Tile 0 changes only the last discard code.
    OutSeat = 2;
    Operate::DaPai(c.seat, 0, 0);
    EXPECT_EQ(lastOutMJ, 0);
    EXPECT_EQ(OutSeat, 2);
    // A discard the local side did not move, of a tile it does not hold, changes nothing.
    c.sum = 4;
    lastOutImg = 40;
    Operate::DaPai(c.seat, 0x89, 0);
    EXPECT_EQ(c.sum, 4);
    EXPECT_EQ(lastOutImg, 40);
}

TEST_P(Hand, OverfullHandsAndRowsAreBounded) {
    MainForm& f = w.f();
    SeatPlayers(1);
    int16_t dice[4] = {1, 1, 1, 1};
    StartHand(0, dice);
    // A deal into a hand with one free slot: one tile placed, the wall still moves on.
    custom[2].First = 4;
    custom[2].sum = 16;
    const int16_t at = WallHead;
    int16_t v[4] = {0, 0, 0, 0};
    Operate::MoPai(custom[2].seat, 4, v);
    EXPECT_EQ(custom[2].sum, 17);
    EXPECT_EQ(WallHead, (at + 4) % 136);
    EXPECT_TRUE(f.MJ_Image[(at + 3) % 136]->isHidden());
    int16_t l[4] = {0x11, 0x12, 0x13, 0x14};
    custom[0].sum = 17;
    Operate::MoPai(custom[0].seat, 4, l);
    EXPECT_EQ(custom[0].sum, 17);
    // A 25th discard of seat 3 is placed, its row order kept at 24.
    OutRowCount = 24;
    lastOutImg = 9;
    lastOutMJ = 0x11;
    OutSeat = 3;
    Operate::MoPai(custom[1].seat, 1, v);
    EXPECT_EQ(OutRowCount, 24);
    EXPECT_EQ(f.MJ_Image[9]->size(), QSize(S(48), S(35)));
    // Wall pointers out of range wrap instead of indexing past the wall.
    WallHead = -3;
    custom[1].sum = 0;
    Operate::MoPai(custom[1].seat, 1, v);
    EXPECT_EQ(custom[1].mj[4].img, 133);
    // The seat-1 path brings at most the four wild-tile stack images to the front.
    custom[0].dealCount2 = 9;
    custom[1].sum = 0;
    Operate::MoPai(custom[1].seat, 1, v);
    custom[0].dealCount2 = 0;
}

INSTANTIATE_TEST_SUITE_P(Scales, Hand, ::testing::Values(1.0f, 0.78125f),
                         [](const ::testing::TestParamInfo<float>& i) {
                             return i.param < 1 ? "Small" : "Full";
                         });

TEST(Clearing, HidesTheClaimChoicePictures) {
    TableWindow w(1.0f);
    MainForm& f = w.f();
    f.CreateClaimControls(f.Pic1);
    f.Chi[3]->show();
    f.Gang[4]->show();
    f.Speak[1]->show();
    NewGame::ClearDesk();
    EXPECT_TRUE(f.Chi[3]->isHidden());
    EXPECT_TRUE(f.Gang[4]->isHidden());
    EXPECT_TRUE(f.Speak[1]->isHidden());
}
