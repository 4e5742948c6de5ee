// A hand served by a scripted server through the client's real socket event, rings, decoder and main tick,
// answered with real mouse events: the local player pungs, makes the three kinds of kong and wins.
#include "dispatch/DispatchFixture.h"
#include "link/frmReconnect.h"
#include "platform/ProgramFolder.h"
#include "platform/Winsock.h"
#include "support/FakeHall.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>

namespace FB = FrameBuilder;

namespace {

class ServerHand : public DispatchTest {
  protected:
    void SetUp() override {
        DispatchTest::SetUp();
        ClientState::FreshProgramFolder();
        F().ConnectTableInput();
        sock().SetFake(true);
        sock().SetFakeState(Winsock::sckConnected);
    }
    void TearDown() override {
        ProgramFolder::SetOverride(QString());
        DispatchTest::TearDown();
    }
    Winsock& sock() { return F().Winsock1; }
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            F().TimerBong_Timer();
            Clock::Advance(50);
        }
        QCoreApplication::processEvents();
    }
    void play(const std::vector<Frame>& frames) {
        sock().FakeReceive(FB::Bytes(frames));
        for (int i = 0; i < 10 * static_cast<int>(frames.size()) + 10 && RecvRead != RecvWrite; ++i)
            tick();
        ASSERT_EQ(RecvRead, RecvWrite) << "frames left undecoded";
        tick(2);
    }
    // What the client sent, once the tick has pumped it out.
    std::vector<Frame> sent() {
        tick(4);
        return FB::Split(sock().TakeFakeSent());
    }
    static void Click(QWidget* w) {
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(t, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        }
    }
    static Frame Prompt(int bits) {
        Frame f = FB::Make(6, 2, {bits, 0, 0, 0}, 0x21);
        f[100] = 10;
        return f;
    }
    static Frame Claim(int bit, int kind, int t1, int t2, int t3, int hand) {
        Frame f = FB::Make(7, static_cast<uint8_t>(bit), {kind, t1, t2, t3});
        f[17] = static_cast<uint8_t>(hand);
        return f;
    }
    static int ImgOf(int code) {
        const SeatRec& c = custom[0];
        for (int k = c.First; k < c.First + c.sum; ++k)
            if (c.mj[k].value == code) return c.mj[k].img;
        return -1;
    }
    // Answers an own-turn prompt with a discard click: pass first, then the tile; the server confirms it.
    void discard(int code) {
        play({Prompt(1)});
        ASSERT_EQ(MayDiscard, -1);
        Click(F().MJ_Image[ImgOf(code)]);
        const auto out = sent();
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(FB::Value(out[0], 0), 1);
        EXPECT_EQ(FB::Cmd(out[1]), 2);
        EXPECT_EQ(FB::Value(out[1], 3), 0x4000 | code);
        play({FB::Make(2, 2, {0, 0, 0, code})});
    }
    // The claim button answer, as the server receives it.
    Frame answer(int button) {
        Click(F().Operation[button]);
        const auto out = sent();
        EXPECT_EQ(out.size(), 1u);
        return out.empty() ? Frame{} : out[0];
    }
    void seatedWith(const std::array<int, 14>& own);
    // Another seat draws and discards code.
    void otherDiscards(int bit, int code) {
        play({FB::Make(5, static_cast<uint8_t>(bit)),
              FB::Make(2, static_cast<uint8_t>(bit), {0, 0, 0, code})});
    }
    // A replacement draw: returns the wall position it was expected from and the image it came on.
    std::pair<int, int> replacement(int code) {
        const int tail = WallTail;
        play({FB::Make(5, 2, {code, 0, 0, code})});
        const SeatRec& c = custom[0];
        return {tail, c.mj[c.First + c.sum - 1].img};
    }
};

Frame Name(int bit, const char* name) {
    Frame f = FB::Make(3, static_cast<uint8_t>(bit));
    FB::PutText(f, 16, QString::fromLatin1(name));
    return f;
}

// Logged in as seat bit 2, the dealer, with the hand own dealt (the last tile drawn).
void ServerHand::seatedWith(const std::array<int, 14>& own) {
    play({FB::Make(18, 0, {3, 8, 0, 1})});
    play({Name(1, "east"), Name(2, "me"), Name(4, "west"), Name(8, "north")});
    play({FB::Make(14, 2), FB::Make(4, 2, {3, 4, 2, 5})});
    ASSERT_EQ(custom[0].seat, 2);
    std::vector<Frame> deal;
    const int order[4] = {2, 4, 8, 1};
    for (int round = 0; round < 3; ++round)
        for (int b : order) {
            std::array<int, 4> t{0, 0, 0, 0};
            if (b == 2)
                for (int n = 0; n < 4; ++n)
                    t[static_cast<size_t>(n)] = own[static_cast<size_t>(round * 4 + n)];
            deal.push_back(FB::Make(1, static_cast<uint8_t>(b), t));
        }
    for (int b : order) {
        const int t = b == 2 ? own[12] : 0;
        deal.push_back(FB::Make(5, static_cast<uint8_t>(b), {t, 0, 0, t}));
    }
    deal.push_back(FB::Make(5, 2, {own[13], 0, 0, own[13]}));
    play(deal);
    ASSERT_EQ(custom[0].sum, 14);
}

TEST_F(ServerHand, PungThreeKongsAndAWinWithTheMouse) {
    seatedWith({0x23, 0x23, 0x29, 0x29, 0x29, 0x45, 0x45, 0x45, 0x45, 0x81, 0x82, 0x83, 0x17, 0x18});
    SeatRec& c = custom[0];

    discard(0x18);

    // The left seat discards 2 条: pung with the mouse; the server confirms it.
    otherDiscards(1, 0x23);
    play({Prompt(1 | 8)});
    Frame out = answer(1);
    EXPECT_EQ(FB::Value(out, 0), 8);
    EXPECT_EQ(out[17], 2);
    play({Claim(2, 8, 0x23, 0x23, 0x23, 2)});
    EXPECT_EQ(c.sum, 11);
    EXPECT_EQ(c.mj[1].value, 0x23);
    discard(0x17);

    // The opposite seat discards 9 条: kong on the discard, then the replacement draw from the tail.
    otherDiscards(8, 0x29);
    play({Prompt(1 | 16)});
    out = answer(2);
    EXPECT_EQ(FB::Value(out, 0), 16);
    play({Claim(2, 16, 0x29, 0x29, 0x29, 0)});
    EXPECT_EQ(c.sum, 7);
    auto [tail, img] = replacement(0x46);
    EXPECT_EQ(img, tail);
    EXPECT_EQ(c.sum, 8);

    // Own turn: concealed kong of 5 万; its fourth tile lies face up on three backs.
    play({Prompt(1 | 32)});
    out = answer(2);
    EXPECT_EQ(FB::Value(out, 0), 32);
    EXPECT_EQ(FB::Value(out, 1), 0x2045);
    play({Claim(2, 32, 0x45, 0x45, 0x45, 0)});
    EXPECT_EQ(c.sum, 4);
    for (int s = 7; s <= 9; ++s)
        EXPECT_EQ(F().MJ_Image[c.mj[s].img]->resId(), TilePicIds[8].toInt());
    std::tie(tail, img) = replacement(0x23);
    EXPECT_EQ(img, tail);

    // Own turn: the drawn 2 条 goes onto the pung.
    play({Prompt(1 | 64)});
    out = answer(2);
    EXPECT_EQ(FB::Value(out, 0), 64);
    EXPECT_EQ(FB::Value(out, 3), 0x2023);
    play({Claim(2, 64, 0x23, 0x23, 0x23, 0)});
    EXPECT_EQ(c.sum, 4);
    EXPECT_EQ(F().MJ_Image[img]->y(), c.HandY + 29 - 18);
    std::tie(tail, img) = replacement(0x47);
    EXPECT_EQ(img, tail);
    discard(0x47);
    EXPECT_EQ(c.sum, 4);

    // The right seat discards 6 万: win; the discard joins the hand.
    otherDiscards(4, 0x46);
    const int won = lastOutImg;
    play({Prompt(1 | 128)});
    out = answer(3);
    EXPECT_EQ(FB::Value(out, 0), 128);
    play({Claim(2, 128, 0, 0, 0x46, 0)});
    EXPECT_EQ(WinSeat, 0);
    const int last = c.mj[c.First + c.sum - 1].img;
    EXPECT_EQ(F().MJ_Image[won]->geometry(),
              QRect(F().MJ_Image[last]->x() + mjWidth[0], c.HandY, mjWidth[0], mjHeight[0]));
    EXPECT_EQ(GangNum, 3);
    EXPECT_EQ(GangType[0][0], 1);
    EXPECT_EQ(GangType[1][0], 3);
    EXPECT_EQ(GangType[2][0], 2);
}

// The kong button on a prompt whose kong the hand cannot make: nothing goes out until the countdown runs
// out, and then its answer does (the pass, and on the own turn the last tile).
TEST_F(ServerHand, AKongButtonWithoutAKongLeavesTheAnswerToTheCountdown) {
    seatedWith({0x21, 0x22, 0x23, 0x29, 0x29, 0x41, 0x45, 0x46, 0x47, 0x81, 0x82, 0x83, 0x16, 0x17});
    const SeatRec& c = custom[0];
    // What goes out once the countdown has run out (the client's frames leave one a tick).
    auto untilAnswered = [&] {
        std::vector<Frame> out;
        for (int i = 0; i < 30 * 20 && out.empty(); ++i) {
            tick();
            out = FB::Split(sock().TakeFakeSent());
        }
        for (const Frame& f : sent())
            out.push_back(f);

        return out;
    };

    // Own turn, four equal tiles offered but not held.
    play({Prompt(1 | 32)});
    Click(F().Operation[2]);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(TimeLeft, 6) << "half of an 8 s turn, but at least 6";
    const int last = c.mj[c.First + c.sum - 1].value;
    std::vector<Frame> out = untilAnswered();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(FB::Cmd(out[0]), 7);
    EXPECT_EQ(FB::Value(out[0], 0), 1);
    EXPECT_EQ(FB::Cmd(out[1]), 2);
    EXPECT_EQ(FB::Value(out[1], 3), 0x4000 | last);
    play({FB::Make(2, 2, {0, 0, 0, last})});

    // Another seat's 9 条 with only two in the hand.
    otherDiscards(1, 0x29);
    play({Prompt(1 | 16)});
    Click(F().Operation[2]);
    EXPECT_TRUE(sent().empty());
    out = untilAnswered();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(FB::Cmd(out[0]), 7);
    EXPECT_EQ(FB::Value(out[0], 0), 1);
}

// The link closes at a pung offer, shown before the close or taken from the ring after it. Until the
// reconnect is accepted the buttons are drawn dimmed and a click queues nothing; then the offer takes its
// click again and the pung goes out once, behind the reconnect frame. The reconnect line of the ticker
// stands until the table plays on.
TEST_F(ServerHand, APungOfferedAsTheLinkClosesWaitsDimmedAndIsMadeOnceAfterTheReconnect) {
    HallTitle = QStringLiteral("Orvik山庄");
    FakeHall hall(HallTitle);
    seatedWith({0x23, 0x23, 0x29, 0x29, 0x29, 0x45, 0x45, 0x45, 0x81, 0x82, 0x83, 0x16, 0x17, 0x18});
    LinkUp = true; // as the login frame's send left it
    discard(0x18);
    auto ticker = [] {
        QStringList t;
        for (int list = 0; list <= 1; ++list)
            for (int i = 0; i < F().Sysmsg[list]->count(); ++i)
                t << QStringLiteral("%1: %2").arg(list).arg(F().Sysmsg[list]->item(i)->text());
        return t;
    };
    struct Case {
        const char* name;
        bool shownBeforeTheClose;
        int tile, thrown;
    };
    for (const Case& k :
         {Case{"shown before the close", true, 0x23, 0x17}, Case{"taken after it", false, 0x29, 0x16}}) {
        SCOPED_TRACE(k.name);
        otherDiscards(1, k.tile);
        ResImage* pung = F().Operation[1];
        if (k.shownBeforeTheClose) {
            play({Prompt(1 | 8)});
            ASSERT_TRUE(!pung->isHidden() && pung->isEnabled());
            sock().SetFakeState(Winsock::sckClosed);
            tick(2);
        } else {
            sock().FakeReceive(FB::Bytes(Prompt(1 | 8)));
            sock().SetFakeState(Winsock::sckClosed);
            tick(6);
            ASSERT_EQ(RecvRead, RecvWrite) << "the prompt is still in the ring";
        }
        ASSERT_TRUE(frmReconnect::Loaded()) << "the watchdog did not notice the closed link";
        for (int b : {1, 4}) {
            EXPECT_FALSE(F().Operation[b]->isHidden()) << b << ": the offer stays on the table";
            EXPECT_FALSE(F().Operation[b]->isEnabled()) << b << ": but shows that it takes no click";
        }
        Click(pung);
        F().Pic1_MouseUp(2, 0, 5, 5);
        EXPECT_EQ(SendQueued(), 0);
        EXPECT_EQ(ClaimPhase, 0);

        // The reconnect: the attempt, the reconnect frame, the server's acceptance.
        frmReconnect::Current()->TimerReconnect.fire();
        frmReconnect::Current()->TimerCount.fire();
        sock().SetFakeState(Winsock::sckConnected);
        tick(5);
        auto out = FB::Split(sock().TakeFakeSent());
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(FB::Cmd(out[0]), 28);
        play({FB::Make(29, 0, {0, 0, 0, 1})});
        frmReconnect::Current()->TimerCount.fire(); // the next attempt finds the link up
        // The offer plays on at once: no line asks the player to wait over it.
        EXPECT_EQ(ticker(), QStringList{});
        ASSERT_TRUE(!pung->isHidden() && pung->isEnabled()) << "the offer still stands";
        EXPECT_FALSE(F().Operation[2]->isEnabled()) << "kong was not offered";
        Click(pung);
        Click(pung);
        out = sent();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(FB::Value(out[0], 0), 8);
        EXPECT_EQ(FB::Value(out[0], 1), 0x2000 | k.tile);

        Frame chat = FB::Make(19, 4);
        FB::PutText(chat, 16, QStringLiteral("hi"));
        play({chat});
        play({Claim(2, 8, k.tile, k.tile, k.tile, 2)});
        EXPECT_EQ(ticker(), QStringList{QStringLiteral("0: hi")});
        discard(k.thrown);
    }
    EXPECT_EQ(custom[0].sum, 7) << "two pungs, each with its discard";
    HallTitle.clear();
}

} // namespace
