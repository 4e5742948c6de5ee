// Players leaving: during play (command 21) and between hands (command 16: seats that stay, a new
// seating, a gold shortage).
#include "SeatsFixture.h"

namespace {

Frame LeaveFrame(const char* name, int byte8 = 0, int byte11 = 0) {
    FrameBuild b(21, 0);
    for (int i = 0; name[i]; ++i)
        b.at(16 + i, {name[i]});
    b.at(8, {byte8});
    b.at(11, {byte11});
    return b.f;
}

FrameBuild Continue(int seatField, int branch, int byte11 = 0) {
    FrameBuild b(16, seatField);
    b.at(11, {byte11}).at(15, {branch});
    return b;
}

} // namespace

class DeparturesTest : public SeatsTest {
  protected:
    void SetUp() override {
        SeatsTest::SetUp();
        Clock::InstallFake(1000000, QDateTime(QDate(2026, 1, 1), QTime(9, 5, 30)));
        Seat(1); // me 1, p1 at bit 2 (3), p2 at bit 4 (2), p3 at bit 8 (1)
        Feed(DetailFrame({.seat = 15, .user = "Me", .uid = "me", .rate = 0}));
        Feed(DetailFrame({.seat = 2, .user = "Ann", .uid = "p1", .rank = "新手", .vip = 2}));
        Feed(DetailFrame({.seat = 4, .user = "Bob", .uid = "p2"}));
        Feed(DetailFrame({.seat = 8, .user = "Cyd", .uid = "p3"}));
        PlayerCount = 3;
        frmOtherExit::instance().hide();
        Hero::instance().hide();
    }
    static QString Line(int list) {
        QListWidget* l = F().Sysmsg[list];
        return l->count() ? l->item(0)->text() : QString();
    }
};

TEST_F(DeparturesTest, APlayerWhoLeftEmptiesHisSeatAndClearsTheSeatBits) {
    const int ann = RelSeat(2);
    MainForm& f = F();
    f.OK[ann]->show();
    Feed(LeaveFrame("p1"));
    EXPECT_TRUE(Caption(f.Nid[ann]).isEmpty());
    EXPECT_TRUE(Caption(f.Cash[ann]).isEmpty());
    EXPECT_FALSE(f.Tou[ann]->hasPicture());
    EXPECT_FALSE(Shown(f.OK[ann]));
    EXPECT_FALSE(Shown(f.img_vip[ann]));
    EXPECT_TRUE(Line(0).startsWith(QStringLiteral("Ann退出了游戏 9:5:3")))
        << Line(0).toStdString(); // no padding
    EXPECT_TRUE(custom[ann].name.isEmpty());
    EXPECT_TRUE(Detail[ann].username.isEmpty());
    EXPECT_EQ(Detail[ann].vip, 0);
    EXPECT_EQ(Detail[ann].rank, QStringLiteral("新手")); // kept
    EXPECT_EQ(PlayerCount, 2);
    for (const SeatRec& c : custom)
        EXPECT_EQ(c.seat, 0);
    EXPECT_TRUE(f.TimerKeepAlive.Enabled());
    EXPECT_EQ(Caption(f.Nid[RelSeat(4)]), QStringLiteral("[] Bob")); // others untouched
    EXPECT_EQ(custom[RelSeat(8)].name, QStringLiteral("p3"));
    // ShuffleAdOn was clear: no countdown this time, but the next departure starts one.
    EXPECT_FALSE(HandEndOn);
    EXPECT_EQ(ShuffleAdOn, -1);
}

TEST_F(DeparturesTest, ADepartureRestartsTheEndOfHandCountdownEveryOtherTime) {
    const struct {
        int byte11;
        int16_t boss;
        int seconds;
    } cases[] = {{0, 0, 15}, {1, 0, 10}, {1, -1, 1}};
    for (const auto& c : cases) {
        ShuffleAdOn = -1;
        BossKey = c.boss;
        Feed(LeaveFrame("nobody", 0, c.byte11));
        EXPECT_TRUE(HandEndOn);
        EXPECT_EQ(TimeLeft, c.seconds);
        EXPECT_EQ(Caption(F().Number), QString::number(c.seconds));
        EXPECT_TRUE(Shown(F().Time_Img));
        EXPECT_EQ(AnNiuOff[2], 0);
        HandEndOn = false;
    }
}

TEST_F(DeparturesTest, TheNameBytesAndTheOwnName) {
    // Byte 8 = 1: the first byte is one too high.
    Feed(LeaveFrame("q3", 1));
    EXPECT_TRUE(custom[RelSeat(8)].name.isEmpty());
    // The local player's own name ends the client before any seat is touched.
    const QString bob = custom[RelSeat(4)].name;
    EXPECT_THROW(Feed(LeaveFrame("me")), Process::Ended);
    EXPECT_EQ(custom[RelSeat(4)].name, bob);
}

TEST_F(DeparturesTest, TheWealthBadgeForgetsTheLeavingSeatsRate) {
    WealthRate = 50;
    SeatWealthRate[0] = 0;
    SeatWealthRate[RelSeat(2)] = 30;
    SeatWealthRate[RelSeat(4)] = 120;
    SeatWealthRate[RelSeat(8)] = 0;
    Feed(LeaveFrame("p1"));
    EXPECT_EQ(Caption(F().lbwealth), QStringLiteral("120"));
    EXPECT_EQ(F().lbwealth->font().pointSize(), 12);
    Feed(LeaveFrame("p2"));
    EXPECT_EQ(Caption(F().lbwealth), QStringLiteral("0"));
    EXPECT_EQ(F().lbwealth->font().pointSize(), 16);
}

TEST_F(DeparturesTest, TheFirstDepartureAfterAHandResetsThePluginsSeats) {
    SeatProp prop;
    PropDllObj = &prop;
    Prop_GameDllState = 1;
    HandSeen = 1;
    PropResetPending = -1;
    Feed(LeaveFrame("p1"));
    EXPECT_EQ(PropResetPending, 0);
    const std::vector<int16_t> cleared{static_cast<int16_t>(RelSeat(2))};
    EXPECT_EQ(prop.cleared, cleared);
    EXPECT_NE(std::find(prop.seats.begin(), prop.seats.end(), "state 2 off 3"), prop.seats.end());
    PropDllObj = nullptr;
}

TEST_F(DeparturesTest, SeatsThatStayEndTheGameWhenAnotherLeft) {
    Feed(Continue(15, 1));
    EXPECT_EQ(OtherLeft, 0);
    EXPECT_FALSE(frmOtherExit::instance().isVisible());

    Feed(Continue(1 | 4, 1)); // bits 2 and 8 left
    EXPECT_EQ(OtherLeft, -1);
    EXPECT_EQ(PlayerCount, 1);
    EXPECT_TRUE(Line(0).startsWith(QStringLiteral("Ann,Cyd,退出了游戏！ 9:5:")));
    EXPECT_EQ(Line(1), QStringLiteral("Ann,Cyd,请退出重新开始游戏."));
    EXPECT_EQ(frmOtherExit::instance().Label1->text(), QStringLiteral("玩家Ann,Cyd,退出了游戏！游戏结束！"));
    EXPECT_TRUE(frmOtherExit::instance().isVisible());
    EXPECT_TRUE(Hero::instance().isVisible());
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(Caption(F().Nid[k]).isEmpty()) << k;
    EXPECT_EQ(Caption(F().Nid[0]), QStringLiteral("[] Me"));
}

TEST_F(DeparturesTest, TheLocalSeatMissingFromTheMaskClosesTheClient) {
    EXPECT_THROW(Feed(Continue(2 | 4 | 8, 1)), Process::Ended);
    EXPECT_FALSE(frmOtherExit::instance().isVisible());
}

TEST_F(DeparturesTest, NewSeatingMarksTheDealerAndKeepsTheReconnectId) {
    VideoOn = -1;
    FakeSocket sock;
    P2PSocket1 = &sock;
    ShuffleCount = 2;
    RelayLoggedIn = -1;
    Feed(Continue(4, 2).le(268, 0x01020304, 4));
    EXPECT_EQ(Caption(F().Zhuang), QStringLiteral("南"));
    EXPECT_EQ(custom[RelSeat(4)].dealer, -1);
    EXPECT_EQ(ReconnectId, 0x01020304);
    EXPECT_EQ(ShuffleNames[RelSeat(4)], QStringLiteral("p2"));
    EXPECT_EQ(ShuffleCount, 0);
    EXPECT_EQ(RelayLoggedIn, 0);
    EXPECT_EQ(sock.calls, std::vector<std::string>{"Login me"});
    EXPECT_EQ(ShuffleAdOn, -1);
    // A reconnect id that does not fit is not applied.
    Feed(Continue(8, 2).le(268, 0x80000001u, 4));
    EXPECT_EQ(ReconnectId, 0x01020304);
    EXPECT_EQ(Caption(F().Zhuang), QStringLiteral("南"));
    P2PSocket1 = nullptr;
}

TEST_F(DeparturesTest, GoldShortageNamesThePlayersAndSendsTheLocalOneAway) {
    // Nobody short.
    Feed(Continue(15, 3));
    EXPECT_EQ(Line(0), QStringLiteral("金币不够，退出游戏！"));
    // Two others short.
    Feed(Continue(1 | 4, 7));
    EXPECT_EQ(Line(0), QStringLiteral("玩家Ann，Cyd金币不够，退出游戏！"));
    EXPECT_EQ(OtherLeft, 0);
    EXPECT_FALSE(LinkUp);
    EXPECT_EQ(Caption(F().Nid[RelSeat(2)]), QStringLiteral("[新手] Ann"));
    // The local player short too, with the change-room wording.
    Feed(Continue(4, 3, 1));
    EXPECT_EQ(OtherLeft, -1);
    EXPECT_EQ(frmOtherExit::instance().Label1->text(),
              QStringLiteral("玩家Ann，Cyd您的金币不够，请更换房间或充值后继续游戏！"));
    EXPECT_TRUE(Line(0).isEmpty()); // the seats' reset cleared the line again
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(Caption(F().Nid[k]).isEmpty()) << k;
    EXPECT_EQ(g_bCanRecon, 0);
}

TEST_F(DeparturesTest, GoldShortageOfTheLocalPlayerAloneGetsTheBareAdvice) {
    // The leave that follows zeroes every slot's count itself, each just before it drops that slot: what
    // the seats' reset left is seen at the first drop, in slots 2 and 3.
    struct LeaveSocket : FakeSocket {
        int16_t seen[4] = {-1, -1, -1, -1};
        void DropUser(int16_t slot) override {
            if (seen[0] == -1) std::copy(std::begin(PeerFrameCount), std::end(PeerFrameCount), seen);
            FakeSocket::DropUser(slot);
        }
    } sock;
    P2PSocket1 = &sock;
    // The relay's slots in an order of their own; slot 2 is not a player of this table.
    sock.ids[1] = "p2";
    sock.ids[2] = "elsewhere";
    sock.ids[3] = "p1";
    for (int16_t& n : PeerFrameCount)
        n = 9;
    Feed(Continue(2 | 4 | 8, 3));
    EXPECT_EQ(frmOtherExit::instance().Label1->text(),
              QStringLiteral("您的金币不够，请领取低保或充值后继续游戏！"));
    // Each seat's video throttle was reset by its player's name before the seat was emptied.
    ASSERT_NE(sock.seen[0], -1) << "the leave dropped the slots";
    EXPECT_EQ(sock.seen[3], 0) << "p1's slot";
    EXPECT_EQ(sock.seen[2], 9) << "no seated player's slot";
    for (int k = 1; k <= 3; ++k)
        EXPECT_TRUE(custom[k].name.isEmpty()) << k;
    P2PSocket1 = nullptr;
}

TEST_F(DeparturesTest, DeparturesHeldBehindTheResultsAreBoundedByTheTable) {
    HandResultPending = -1;
    for (int round = 0; round < 3; ++round) // the same three players, again and again
        for (const char* who : {"p1", "p2", "p3"})
            Feed(LeaveFrame(who));
    EXPECT_EQ(DeferredFrameCount(), 3) << "a second departure of the same player is dropped";
    for (int i = 0; i < 1000; ++i) {
        const std::string name = "x" + std::to_string(i);
        Feed(LeaveFrame(name.c_str()));
    }
    EXPECT_EQ(DeferredFrameCount(), 4) << "never more than a table's seats";
    HandResultPending = 0;
    while (MsgDecodeDeferred()) {
    }
    EXPECT_TRUE(custom[RelSeat(2)].name.isEmpty());
    EXPECT_TRUE(custom[RelSeat(4)].name.isEmpty());
    EXPECT_TRUE(custom[RelSeat(8)].name.isEmpty());
}
