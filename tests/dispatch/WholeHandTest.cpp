// A whole hand played to the client by a scripted server through its real socket event, rings, frame
// decoder and 50 ms main tick: what a player sees at several points and what the client sends back.
#include "SocketTableFixture.h"

#include <QCoreApplication>
#include <QMouseEvent>

namespace FB = FrameBuilder;

namespace {

class WholeHandTest : public SocketTableTest {
  protected:
    // The server's frames arrive as one chunk; the tick takes one per tick until all are handled.
    void play(const std::vector<Frame>& frames) {
        sock().FakeReceive(FB::Bytes(frames));
        for (int i = 0; i < 10 * static_cast<int>(frames.size()) + 10 && RecvRead != RecvWrite; ++i)
            tick();
        ASSERT_EQ(RecvRead, RecvWrite) << "frames left undecoded";
        tick(2);
    }
    std::vector<Frame> sent() { return FB::Split(sock().TakeFakeSent()); }
    // A left click on a control of the table, as the player makes it.
    static void Click(QWidget* w) {
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
            QMouseEvent e(t, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, held,
                          Qt::NoModifier);
            QCoreApplication::sendEvent(w, &e);
        }
    }
    // The tick sends one queued frame per tick: collects what n ticks send.
    std::vector<Frame> sentOver(int n) {
        std::vector<Frame> out;
        for (int i = 0; i < n; ++i) {
            tick();
            for (const Frame& f : sent())
                out.push_back(f);
        }
        return out;
    }
    // Client frame as the server receives it: command, seat, op byte, values, echo token.
    static Frame Expect(int cmd, int seat, std::array<int, 4> v, int op, uint8_t e0, uint8_t e1) {
        Frame f = FB::Make(cmd, static_cast<uint8_t>(seat), v, static_cast<uint8_t>(op));
        FB::PutEcho(f, e0, e1);
        return f;
    }
};

Frame Name(int bit, const char* name) {
    Frame f = FB::Make(3, static_cast<uint8_t>(bit));
    FB::PutText(f, 16, QString::fromLatin1(name));
    return f;
}

TEST_F(WholeHandTest, LoginSeatsDealPlayClaimAndDrawnHandToTheAutomaticReady) {
    // Login: turn time, time-out limit, the hall told.
    play({FB::Make(18, 0, {3, 8, 0, 1})});
    EXPECT_EQ(LoggedIn, -1);
    EXPECT_EQ(TurnTime, 8);
    EXPECT_EQ(TimeoutLimit, 3);
    EXPECT_GE(hall->CountOf(0x303), 1);
    EXPECT_EQ(F().Sysmsg[0]->item(0)->text(), QStringLiteral("连接服务器成功！"));

    // Seats: the local player is server seat bit 2.
    play({Name(1, "east"), Name(2, "me"), Name(4, "west"), Name(8, "north")});
    const uint8_t bits[4] = {2, 1, 8, 4};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(custom[k].seat, bits[k]);
    EXPECT_EQ(custom[1].name, QStringLiteral("east"));
    EXPECT_FALSE(F().TimerKeepAlive.Enabled());

    // Wild tile, then the new hand: the local player deals.
    Frame joker = FB::Make(41, 2, {3, 4, 0x15, 0x14});
    Frame hand = FB::Make(4, 2, {3, 4, 2, 5});
    play({joker, hand});
    EXPECT_EQ(JokerCard, 0x15);
    EXPECT_EQ(F().Zhuang->text(), QStringLiteral("西"));
    EXPECT_EQ(custom[0].dealer, -1);
    EXPECT_EQ(JuNum, 1);
    EXPECT_FALSE(F().MJ_Image[96]->isHidden()); // the wall is laid
    EXPECT_TRUE(Shown(F().Host) && Shown(F().ZhiNan));

    // Deal: three rounds of four from the dealer on, one single tile each, then the dealer's draw.
    const int16_t own[14] = {0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x41,
                             0x42, 0x43, 0x81, 0x82, 0x83, 0x45, 0x49};
    std::vector<Frame> deal;
    const int order[4] = {2, 4, 8, 1};
    for (int round = 0; round < 3; ++round)
        for (int b : order) {
            std::array<int, 4> t{0, 0, 0, 0};
            if (b == 2)
                for (int n = 0; n < 4; ++n)
                    t[static_cast<size_t>(n)] = own[round * 4 + n];
            deal.push_back(FB::Make(1, static_cast<uint8_t>(b), t));
        }
    for (int b : order) {
        const int t = b == 2 ? own[12] : 0;
        deal.push_back(FB::Make(5, static_cast<uint8_t>(b), {t, 0, 0, t}));
    }
    deal.push_back(FB::Make(5, 2, {own[13], 0, 0, own[13]}));
    play(deal);
    EXPECT_EQ(custom[0].sum, 14);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(custom[k].sum, 13) << k;
    for (int i = 0; i < 14; ++i)
        EXPECT_FALSE(F().MJ_Image[custom[0].mj[custom[0].First + i].img]->isHidden());
    EXPECT_TRUE(sent().empty());

    // The dealer's prompt: the claim buttons stand there disabled, the clock counts at the local seat.
    Frame prompt = FB::Make(6, 2, {0, 0, 0, 0}, 0x21);
    prompt[100] = 10;
    play({prompt});
    EXPECT_EQ(MayDiscard, -1);
    EXPECT_EQ(MyTurn, -1);
    EXPECT_EQ(F().Number->text(), QStringLiteral("10"));
    EXPECT_TRUE(Shown(F().Time_Img) && Shown(F().Number));
    EXPECT_EQ(F().Time_Img->pos(), QPoint(F().Imgwealth->x(), F().Imgwealth->y() + 200));
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(Shown(F().Operation[i]));
        EXPECT_FALSE(F().Operation[i]->isEnabled());
    }
    // Two seconds later the clock shows 8.
    tick(40);
    EXPECT_EQ(TimeLeft, 8);

    // The player discards 9万 with a click: the open prompt is passed first, then the tile goes out with
    // 0x4000 set and the prompt's operation byte; the server confirms it.
    int img49 = -1;
    for (int i = 0; i < 14; ++i)
        if (custom[0].mj[custom[0].First + i].value == 0x49) img49 = custom[0].mj[custom[0].First + i].img;
    ASSERT_GE(img49, 0);
    Click(F().MJ_Image[img49]);
    {
        const auto out = sentOver(4);
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0], Expect(7, 2, {1, 0, 0, 0}, 0x21, 0, 0));
        EXPECT_EQ(out[1], Expect(2, 2, {0, 0, 0, 0x4049}, 0x21, 0, 0));
    }
    play({FB::Make(2, 2, {0, 0, 0, 0x49})});
    EXPECT_EQ(custom[0].sum, 13);
    EXPECT_FALSE(Shown(F().Time_Img) || Shown(F().Operation[4]));
    EXPECT_EQ(SeenTiles[2][9], 1);

    // The next seat (bit 1, on the left) draws and discards 3条, following the dealer.
    Frame left = FB::Make(6, 1, {0, 0, 0, 0});
    left[100] = 10;
    play({FB::Make(5, 1), left});
    EXPECT_EQ(Rinfo.seat, 1);
    EXPECT_EQ(MyTurn, 0);
    EXPECT_EQ(F().Time_Img->pos(), QPoint(F().Host->x(), F().Host->y() + F().Host->height() + 20));
    play({FB::Make(2, 1, {3, 0, 0, 0x23})});
    EXPECT_TRUE(Shown(F().tsSpeak[0])); // 跟庄 beside the left seat
    EXPECT_EQ(F().tsSpeak[0]->resId(), 418);
    EXPECT_EQ(custom[1].sum, 13);

    // Pung or pass for the local player: both offered, nothing sent yet.
    Frame claim = FB::Make(6, 2, {1 | 8, 0, 0, 0}, 0x33);
    claim[100] = 8;
    play({claim});
    EXPECT_TRUE(F().Operation[1]->isEnabled() && F().Operation[4]->isEnabled());
    EXPECT_EQ(F().Operation[1]->resId(), 145);
    EXPECT_EQ(F().Operation[4]->resId(), 154);
    EXPECT_FALSE(F().Operation[2]->isEnabled());
    EXPECT_EQ(OpByte, 0x33);
    EXPECT_TRUE(sent().empty());

    // The player passes with the button; the opposite seat pungs it: the buttons go, the tiles count.
    Click(F().Operation[4]);
    {
        const auto out = sentOver(3);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0], Expect(7, 2, {1, 0, 0, 0}, 0x33, 0, 0));
    }
    play({FB::Make(7, 8, {8, 0x23, 0x23, 0x23})});
    EXPECT_FALSE(Shown(F().Operation[1]) || Shown(F().Operation[4]));
    EXPECT_FALSE(CountdownOn);
    EXPECT_EQ(SeenTiles[1][3], 3);

    // A drawn hand: four zero results. The sheet says 黄庄 and the countdown to the next hand runs.
    std::vector<Frame> results;
    for (int b : {2, 1, 8, 4}) {
        Frame r = FB::Make(9, static_cast<uint8_t>(b), {0, 1, 0, 0});
        FB::PutEcho(r, 0x5A, static_cast<uint8_t>(b));
        results.push_back(r);
    }
    play(results);
    EXPECT_EQ(HandResultPending, 0);
    EXPECT_TRUE(Shown(&Score::instance()));
    EXPECT_EQ(Score::instance().State[0]->item(0)->text(), QStringLiteral("      黄  庄"));
    EXPECT_EQ(F().Sysmsg[1]->item(0)->text(), QStringLiteral("游戏将在15秒内开始"));
    EXPECT_TRUE(HandEndOn);
    EXPECT_TRUE(Shown(F().Number));
    EXPECT_TRUE(sent().empty());

    // After the countdown the client answers ready by itself: command 16, its seat, Value(3) = 1, the last
    // frame's echo token.
    std::vector<Frame> out;
    for (int i = 0; i < 20 * 17 && out.empty(); ++i) {
        tick();
        for (const Frame& f : sent())
            out.push_back(f);
    }
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0], Expect(16, 2, {0, 0, 0, 1}, 0, 0x5A, 4));
}

} // namespace
