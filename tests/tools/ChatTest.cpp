// Chat at the practice table: the client's frames come back from its own seat, the computer seats send
// phrases and emoticons; and, end to end, a line typed in the client comes back into its chat log.
#include "Chat.h"
#include "InProcessClient.h"
#include "Server.h"
#include "Table.h"

#include "chat/SideWindows.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "platform/Profile.h"
#include "platform/Settings.h"
#include "support/ClientState.h"
#include "support/ScriptedServer.h"
#include "table/SeatRec.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QStringDecoder>
#include <gtest/gtest.h>

namespace {

QByteArray bytesAt(const Wire::Frame& f, int at, int width) {
    // Stops at the first zero or after width bytes, so a completely filled field needs no closing
    // zero.
    QByteArray b;
    for (int i = at; i < at + width && f[size_t(i)] != 0; ++i)
        b.append(char(f[size_t(i)]));
    return b;
}

TEST(PracticeChat, TheClientsFramesComeBackFromItsOwnSeatUnderItsAccount) {
    Table::Options o;
    o.clientSeat = 2;
    o.clientAccount = "alice";
    Table t(o);
    std::vector<Wire::Frame> got;
    t.toClient = [&](const Wire::Frame& f) { got.push_back(f); };
    t.SetClientLinked(true, 0);
    struct Case {
        int kind;
        QByteArray name; // written by the client from byte 217
        QByteArray want;
    } cases[] = {{0, "", ""}, {1, "mallory", "alice"}, {2, "", "alice"}, {3, "robot1", "alice"}};
    // Kind 0 comes back without a name. Kinds 1 to 3 come back as alice, whether the client wrote
    // another name, none, or a computer player's.
    for (const Case& c : cases) {
        got.clear();
        // The frame claims bit 8, server seat 3, though the client sits in seat 2, so an echo of
        // the sender's own value would show.
        Wire::Frame f = Wire::Make(Wire::kChat, 8, c.kind, 0, 0, 4);
        // The text field covers bytes 16 to 215 in GBK, the account name bytes 217 to 232.
        Wire::PutBytes(f, 16, 200, Wire::Gbk(QStringLiteral("alice说道: 你好")));
        Wire::PutBytes(f, 217, 16, c.name);
        t.FromClient(f, 0);
        ASSERT_EQ(got.size(), 1u) << c.kind;
        EXPECT_EQ(got[0][3], Wire::kChat);
        EXPECT_EQ(got[0][6], Table::Bit(2)) << "the sender's seat, not what the client wrote";
        EXPECT_EQ(Wire::Low(got[0], 0), c.kind);
        EXPECT_EQ(Wire::Low(got[0], 3), 4);
        EXPECT_EQ(bytesAt(got[0], 16, 200), Wire::Gbk(QStringLiteral("alice说道: 你好")));
        EXPECT_EQ(bytesAt(got[0], 217, 16), c.want) << c.kind;
    }
}

TEST(PracticeChat, ComputerSeatsSendPhrasesAndEmoticonsTheClientKnows) {
    // The fixed seed repeats the same 300 lines on each run, so the counts at the end cannot fail
    // by chance.
    std::mt19937 rng(3);
    int phrases = 0, emoticons = 0;
    for (int i = 0; i < 300; ++i) {
        const Wire::Frame f = Chat::RobotLine(rng, 4, "robot3", QStringLiteral("电脑西"));
        EXPECT_EQ(f[3], Wire::kChat);
        EXPECT_EQ(f[6], 4);
        EXPECT_EQ(bytesAt(f, 217, 16), QByteArray("robot3"));
        // Value 0 is the kind; value 3 is the number of the emoticon or phrase, counted from 1.
        const int kind = Wire::Low(f, 0), n = Wire::Low(f, 3);
        if (kind == 3) {
            ++emoticons;
            EXPECT_TRUE(n >= 1 && n <= 18) << n;
            continue;
        }
        ++phrases;
        ASSERT_TRUE(kind == 1 || kind == 2);
        EXPECT_EQ(Wire::Low(f, 2), kind == 2 ? 97 : 0);
        // This has to stop the test on failure, because n - 1 indexes the phrase list below: n = 1
        // reads entry 0.
        ASSERT_TRUE(n >= 1 && n <= Chat::Phrases(kind).size());
        EXPECT_EQ(QStringDecoder("GBK").decode(bytesAt(f, 16, 200)),
                  QStringLiteral("电脑西说道: ") + Chat::Phrases(kind)[n - 1]);
    }
    EXPECT_GT(phrases, emoticons);
    EXPECT_GT(emoticons, 0);
}

TEST(PracticeChat, OnlyComputerSeatsChatAndOnlyWhenAsked) {
    // 0 turns the chat off; 1 asks for a line after every discard of a computer seat, so the
    // number of lines must equal the number of those discards.
    for (int every : {0, 1}) {
        Table::Options o;
        o.clientSeat = 0;
        o.timeScale = 0;
        o.autoStart = true;
        o.hands = 1;
        o.robotChatEvery = every;
        Table t(o);
        std::vector<Wire::Frame> chat;
        int discards = 0;
        t.toClient = [&](const Wire::Frame& f) {
            if (f[3] == Wire::kChat) chat.push_back(f);
            if (f[3] == Wire::kDiscard && f[6] != Table::Bit(0)) ++discards;
        };
        t.SetClientLinked(true, 0);
        t.Seat(0);
        // The limit is one hour of table time in half-second steps; reaching the end of the hand
        // stops the loop earlier.
        for (int64_t now = 0;
             now < 3600 * 1000 && t.phase() != Table::Phase::HandOver && t.phase() != Table::Phase::Finished;
             now += 500)
            t.Advance(now);
        // Without any discard the comparison for 0 would hold trivially and prove nothing.
        ASSERT_GT(discards, 0);
        EXPECT_EQ(int(chat.size()), every ? discards : 0);
        for (const Wire::Frame& f : chat)
            EXPECT_NE(f[6], Table::Bit(0)) << "the client's seat never speaks for itself";
    }
}

TEST(PracticeChat, PhraseListsMatchTheShippedPhraseFile) {
    const QString ini =
        QString::fromLocal8Bit(qgetenv("TESMOR_SOURCE_DIR")) + QStringLiteral("/data/chat.ini");
    for (int list = 1; list <= 2; ++list) {
        const QString section = QStringLiteral("Phrase%1").arg(list);
        // The counts are compared first, because the loop runs over the built-in list and would
        // not notice extra phrases in the file.
        ASSERT_EQ(Profile::GetString(section, QStringLiteral("num"), QString(), ini).toInt(),
                  Chat::Phrases(list).size());
        // The file's keys count from 1 and the list from 0, so key 1 belongs to entry 0.
        for (int k = 1; k <= Chat::Phrases(list).size(); ++k)
            EXPECT_EQ(Profile::GetString(section, QString::number(k), QString(), ini),
                      Chat::Phrases(list)[k - 1]);
    }
}

TEST(PracticeChat, ALineTypedInTheClientComesBackIntoItsLog) {
    PracticeServer::Options o = InProcessPractice(QStringLiteral("ChatHall"), "chat-ticket");
    o.table.clientSeat = 1;
    PracticeServer server(o);
    ASSERT_TRUE(server.Start(nullptr));

    MainForm::CommandLine = server.ClientCommandLine();
    MainForm& f = MainForm::instance();
    f.Form_Load();
    const auto ticking = [&f](const std::function<bool()>& done) { return TickUntil(f, done); };
    // Typing waits until the client is logged in and knows its seat, so that the line goes out
    // from a seated player.
    ASSERT_TRUE(ticking([] { return LoggedIn && custom[0].seat == Table::Bit(1); })) << "not seated";

    f.Chat->setText(QStringLiteral("大家好"));
    // 13 is the carriage return, the key that sends the line.
    int16_t enter = 13;
    f.Chat_KeyPress(enter);
    // The box empties at once, but the line reaches the log only after its trip through the
    // server, so the log is polled with ticks below.
    EXPECT_TRUE(f.Chat->text().isEmpty());
    QListWidget* log = Talk::instance().Text1;
    const auto logged = [log] {
        // The log shows the player's own line under 你 and not under the account name.
        for (int i = 0; i < log->count(); ++i)
            if (log->item(i)->text().trimmed() == QStringLiteral("你说道: 大家好")) return true;
        return false;
    };
    EXPECT_TRUE(ticking(logged)) << "the line did not come back";
    // The window is a shared instance that would carry over into later tests; it is closed while
    // the server still exists.
    MainForm::destroyInstance();
}

} // namespace
