// The practice table between hands: the start countdown before every hand and the seat shuffle; the
// client's settings for the advert pages.
#include "Adverts.h"
#include "Table.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

namespace {

// Two hands with a client seat that never answers (the table plays for it) but is always ready.
std::vector<Wire::Frame> TwoHands(bool shuffle) {
    Table::Options o;
    o.seed = 3;
    o.clientSeat = 2;
    o.hands = 2;
    o.timeScale = 0;
    o.autoStart = true;
    o.promptSeconds = 2;
    o.graceMs = 0;
    o.startCountdown = true;
    o.shuffle = shuffle;
    Table t(o);
    std::vector<Wire::Frame> got;
    std::vector<Wire::Frame> queue;
    // Byte 3 is the command, and byte 15 of a continue frame is 0 for the prompt. The answer is
    // queued and not sent from here, because the table is still inside its own call when it hands
    // out a frame. The 4 is the bit of server seat 2, the closing 1 means ready.
    t.toClient = [&](const Wire::Frame& f) {
        got.push_back(f);
        if (f[3] == Wire::kContinue && f[15] == 0)
            queue.push_back(Wire::Make(Wire::kContinue, 4, 0, 0, 0, 1));
    };
    t.SetClientLinked(true, 0);
    t.Seat(0);
    int64_t now = 0;
    // The bound of 100000 steps, 50000 seconds of table time, ends the run if the table never
    // finishes; the phase check after the loop then fails.
    for (int i = 0; i < 100000 && t.phase() != Table::Phase::Finished; ++i) {
        std::vector<Wire::Frame> q;
        // The answers are moved out first, since FromClient may cause frames that add to the queue
        // while it is being walked.
        q.swap(queue);
        for (const Wire::Frame& f : q)
            t.FromClient(f, now);
        now += 500;
        t.Advance(now);
    }
    EXPECT_EQ(t.phase(), Table::Phase::Finished);
    return got;
}

std::vector<size_t> IndexesOf(const std::vector<Wire::Frame>& got, int cmd) {
    std::vector<size_t> at;
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i][3] == cmd) at.push_back(i);
    return at;
}

TEST(BetweenHands, EveryHandStartsAfterTheCountdown) {
    const auto got = TwoHands(false);
    const auto hands = IndexesOf(got, Wire::kSetJoker);
    ASSERT_EQ(hands.size(), 2u);
    for (size_t h : hands) {
        // The index is unsigned, so h - 1 would wrap round if the hand's frame came first.
        ASSERT_GE(h, 1u);
        EXPECT_EQ(got[h - 1][3], Wire::kCountdown);
        EXPECT_EQ(Wire::Low(got[h - 1], 0), 2);
    }
    EXPECT_EQ(IndexesOf(got, Wire::kCountdown).size(), 2u);
    // Without the shuffle the continue prompt offers none and no new seating comes.
    for (size_t i : IndexesOf(got, Wire::kContinue)) {
        // Byte 11 of the continue frame says whether a shuffle is offered; a 2 in byte 15
        // announces a new seating.
        EXPECT_EQ(got[i][11], 0);
        EXPECT_NE(got[i][15], 2);
    }
}

TEST(BetweenHands, ShuffleSeatsTheComputerPlayersAnewBeforeTheNextHand) {
    const auto got = TwoHands(true);
    const auto hands = IndexesOf(got, Wire::kSetJoker);
    ASSERT_EQ(hands.size(), 2u);
    // 0 also stands for not found: the check against hands[0] below then fails, as no position is
    // less than 0.
    size_t seating = 0;
    for (size_t i : IndexesOf(got, Wire::kContinue)) {
        if (got[i][15] == 0) {
            EXPECT_EQ(got[i][11], 1) << "the prompt allows the shuffle";
        }
        if (got[i][15] == 2) seating = i;
    }
    ASSERT_GT(seating, hands[0]);
    ASSERT_LT(seating, hands[1]);
    // Then the seating as at the start: four names, the client's details first, the others', the readies.
    std::set<QByteArray> before, after;
    // Names start at byte 16 and end at a zero. Sets ignore the order, so the comparison shows
    // that the same players sit down again, whatever seats they got.
    for (size_t i = 0; i < hands[0]; ++i)
        if (got[i][3] == Wire::kPlayerName)
            before.insert(QByteArray(reinterpret_cast<const char*>(&got[i][16])));
    int details = 0, readies = 0;
    for (size_t i = seating + 1; i < hands[1]; ++i) {
        if (got[i][3] == Wire::kPlayerName)
            after.insert(QByteArray(reinterpret_cast<const char*>(&got[i][16])));
        // The count goes up for user info frames alone, because the right side of the && is
        // skipped for others. The first must carry 15, the bits of all four seats (1 + 2 + 4 + 8).
        if (got[i][3] == Wire::kUserInfo && details++ == 0) {
            EXPECT_EQ(got[i][6], 15);
        }
        readies += got[i][3] == Wire::kReady;
    }
    EXPECT_EQ(before, after);
    EXPECT_EQ(after.size(), 4u);
    EXPECT_EQ(details, 4);
    EXPECT_EQ(readies, 3);
    EXPECT_EQ(got[hands[1] - 1][3], Wire::kCountdown);
}

TEST(BetweenHands, ClientSettingsNameTheAdvertHostAndKeepTheRest) {
    QTemporaryDir home;
    qputenv("TESMOR_HOME", home.path().toLocal8Bit());
    const QString ini = home.filePath(QStringLiteral("settings.ini"));
    {
        // The enclosing block closes the file, so the settings are on disk before ClientHome looks
        // at them.
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[other]\r\nx=1\r\n[Settings]\r\nHallCaption=Hall\r\n");
    }
    AdvertPages pages;
    EXPECT_EQ(pages.ClientHome(nullptr), home.path());
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_EQ(text,
              QByteArray("[other]\r\nx=1\r\n[Settings]\r\nAdvertHost=127.0.0.1\r\nHallCaption=Hall\r\n"));
    f.close();
    // A host already named stays.
    AdvertPages again;
    // A second run must leave the file the same byte for byte, without adding the host line again.
    again.ClientHome(nullptr);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), text);
    // The temporary folder goes away with the test, so the variable must not outlive it.
    qunsetenv("TESMOR_HOME");
}

} // namespace

TEST(BetweenHands, TheClientsFolderGetsThePhrasesAndRulesBesideTheClient) {
    QTemporaryDir bin, home;
    for (const char* name : {"chat.ini", "rule.ini"}) {
        QFile f(bin.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name);
    }
    {
        QFile kept(home.filePath(QStringLiteral("rule.ini")));
        ASSERT_TRUE(kept.open(QIODevice::WriteOnly));
        kept.write("own rules");
    }
    // The program itself is not created here: its path serves to name the folder that holds the
    // two files.
    AdvertPages::CopyClientData(bin.filePath(QStringLiteral("tesmor-table")), home.path());
    // A file that cannot be opened reads as empty, so a missing copy fails the comparison below.
    const auto read = [&home](const char* name) {
        QFile f(home.filePath(QString::fromLatin1(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    EXPECT_EQ(read("chat.ini"), QByteArray("chat.ini"));
    EXPECT_EQ(read("rule.ini"), QByteArray("own rules"));
}
