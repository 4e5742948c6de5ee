// Garbage from the server: pseudo-random frames of every command and mutations of a played hand's frames
// go through the frame decoder and the dispatcher of a seated table. Nothing may crash; the only ends are
// the system's own (a failed login or reconnect, a missing seat, the player's own departure, the end of
// a table), and a valid frame after the garbage still acts.
#include "SocketTableFixture.h"

#include <QCoreApplication>
#include <map>
#include <random>
#include <set>

namespace FB = FrameBuilder;

namespace {

class MalformedFramesTest : public SocketTableTest {
  protected:
    // One frame through the ring, the frame decoder and the dispatcher, as the tick takes it; a held
    // departure is tried as the tick does. Records the end the frame caused, if any.
    void Deliver(const Frame& f) {
        AppendRecvBytes(f.data(), kFrameSize);
        try {
            Jiema(RecvBuf);
            MsgDecode(Rinfo);
            MsgDecodeDeferred();
        } catch (const Process::Ended& e) {
            ends[{f[3], e.code}]++;
        }
        Sent();
        sock().TakeFakeSent();
    }
    // The same through the socket event and the 50 ms tick.
    void DeliverByTick(const Frame& f) {
        sock().FakeReceive(FB::Bytes(f));
        for (int i = 0; i < 6 && RecvRead != RecvWrite; ++i) {
            try {
                F().TimerBong_Timer();
            } catch (const Process::Ended& e) {
                ends[{f[3], e.code}]++;
            }
            Clock::Advance(50);
        }
        RecvRead = RecvWrite;
        Sent();
        sock().TakeFakeSent();
    }

    static Frame Name(int bit, const char* name) {
        Frame f = FB::Make(3, static_cast<uint8_t>(bit));
        FB::PutText(f, 16, QString::fromLatin1(name));
        return f;
    }
    // A hand played to the local player at seat bit 2: login, seats, wild tile, deal, prompt, discards,
    // a pung and the four results.
    static std::vector<Frame> PlayedHand() {
        std::vector<Frame> v;
        v.push_back(FB::Make(18, 0, {3, 8, 0, 1}));
        v.push_back(Name(1, "east"));
        v.push_back(Name(2, "me"));
        v.push_back(Name(4, "west"));
        v.push_back(Name(8, "north"));
        v.push_back(FB::Make(41, 2, {3, 4, 0x15, 0x14}));
        v.push_back(FB::Make(4, 2, {3, 4, 2, 5}));
        const int own[14] = {0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x41,
                             0x42, 0x43, 0x81, 0x82, 0x83, 0x45, 0x49};
        const int order[4] = {2, 4, 8, 1};
        for (int round = 0; round < 3; ++round)
            for (int b : order) {
                std::array<int, 4> t{0, 0, 0, 0};
                if (b == 2)
                    for (int n = 0; n < 4; ++n)
                        t[static_cast<size_t>(n)] = own[round * 4 + n];
                v.push_back(FB::Make(1, static_cast<uint8_t>(b), t));
            }
        for (int b : order) {
            const int t = b == 2 ? own[12] : 0;
            v.push_back(FB::Make(5, static_cast<uint8_t>(b), {t, 0, 0, t}));
        }
        v.push_back(FB::Make(5, 2, {own[13], 0, 0, own[13]}));
        Frame prompt = FB::Make(6, 2, {0, 0, 0, 0}, 0x21);
        prompt[100] = 10;
        v.push_back(prompt);
        v.push_back(FB::Make(2, 2, {0, 0, 0, 0x49}));
        v.push_back(FB::Make(5, 1));
        v.push_back(FB::Make(2, 1, {3, 0, 0, 0x23}));
        Frame claim = FB::Make(6, 2, {1 | 8, 0, 0, 0}, 0x33);
        claim[100] = 8;
        v.push_back(claim);
        v.push_back(FB::Make(7, 8, {8, 0x23, 0x23, 0x23}));
        for (int b : {2, 1, 8, 4})
            v.push_back(FB::Make(9, static_cast<uint8_t>(b), {0, 1, 0, 0}));
        for (int b : {2, 1, 8, 4})
            v.push_back(FB::Make(17, static_cast<uint8_t>(b), {0, 0, 0, 0}));
        return v;
    }
    // The hand up to the local player's prompt: a seated table in the middle of a hand.
    void SeatAndDeal(const std::vector<Frame>& hand) {
        for (size_t i = 0; i < hand.size() && !(hand[i][3] == 6); ++i)
            Deliver(hand[i]);
    }

    std::unique_ptr<FakeHall> hall;
    // (command, end code) -> how often a frame of that command ended the program.
    std::map<std::pair<int, int>, int> ends;
};

TEST_F(MalformedFramesTest, RandomAndMutatedFramesNeverCrashAndEndOnlyWhereTheSystemEnds) {
    std::mt19937 rng(20261221);
    auto byte = [&] { return static_cast<uint8_t>(rng() & 255); };
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const uint8_t seats[] = {0, 1, 2, 4, 8, 15, 3, 16, 255};
    const std::vector<Frame> hand = PlayedHand();
    for (const Frame& f : hand)
        Deliver(f);

    for (int i = 0; i < 3000; ++i) {
        if (i % 250 == 0) {
            // Phases: playing, playing in robot mode, watching.
            const int phase = (i / 250) % 3;
            RobotMode = phase == 1 ? 1 : 0;
            WatchMode = phase == 2 ? 1 : 0;
            SeatAndDeal(hand);
        }
        Frame f{};
        if (i % 3 != 2) {
            // A random frame of command i % 100: header values small or wild, payload empty or random.
            f[3] = static_cast<uint8_t>(i % 100);
            f[6] = pick(2) ? seats[pick(9)] : byte();
            f[7] = byte();
            for (int k = 8; k < 16; ++k)
                f[k] = pick(2) ? byte() : (k % 2 ? static_cast<uint8_t>(pick(20)) : 0);
            // Payload: empty, small numbers, random bytes, or text of digits and separators.
            const char* text = "0123456789;|,-. aZ";
            const int fill = pick(4);
            for (int k = 16; k < kFrameSize; ++k)
                f[k] = fill == 0   ? 0
                       : fill == 1 ? static_cast<uint8_t>(pick(16))
                       : fill == 2 ? byte()
                                   : static_cast<uint8_t>(pick(8) ? text[pick(18)] : 0);
            if (fill == 3 && pick(2)) {
                // The jade result's kind, so its text is parsed.
                f[16] = 7;
                f[17] = 0;
            }
        } else {
            // A frame of the hand with a few bytes changed, mostly in the header.
            f = hand[static_cast<size_t>(pick(static_cast<int>(hand.size())))];
            for (int n = 1 + pick(4); n > 0; --n)
                f[static_cast<size_t>(pick(3) ? 6 + pick(10) : pick(kFrameSize))] = byte();
        }
        if (i % 8 == 0)
            DeliverByTick(f);
        else
            Deliver(f);
    }

    // Ends of the system itself: command 4 with no seat of the local player, a refused login, a failed
    // reconnect, the table's end at command 16, the player's own departure.
    const std::set<int> ending = {4, 16, 18, 21, 29};
    for (const auto& [key, n] : ends) {
        EXPECT_TRUE(key.second == 0 && ending.count(key.first))
            << "command " << key.first << " ended with code " << key.second << " " << n << " times";
    }

    // The table still acts on valid frames: a deal, then a wild tile and a login reply.
    RobotMode = 0;
    WatchMode = 0;
    ResetDispatchState();
    SeatAndDeal(hand);
    // Garbage names may have moved the local player to another seat bit; the deal still reaches all four.
    int dealt = 0;
    for (const SeatRec& c : custom)
        dealt += c.sum;
    EXPECT_EQ(dealt, 4 * 13 + 1);
    Deliver(FB::Make(41, 2, {3, 4, 0x27, 0x26}));
    EXPECT_EQ(JokerCard, 0x27);
    Deliver(FB::Make(18, 0, {3, 9, 0, 1}));
    EXPECT_EQ(TurnTime, 9);
}

} // namespace
