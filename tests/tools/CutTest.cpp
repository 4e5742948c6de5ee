// The client against the practice server with --cut: the server closes the link at each of the four
// moments of a hand, the client reconnects by itself, is sent the table as it stands and plays on. The
// server's log of what it received shows every prompt answered exactly once, also the answers the client
// queued while the link was down, and the koupai offer that went out while the deal was cut answered
// once after the rejoin. TESMOR_E2E=0 skips it (about a minute: four reconnects of four seconds
// each, and the client's end-of-hand countdown). The other cases play a person's table in this process,
// with the reconnect window's timers and the player's clock driven by the test.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "InProcessClient.h"
#include "PracticeProcess.h"

#include "claims/HandRecord.h"
#include "claims/Operate.h"
#include "claims/Score.h"
#include "link/LinkState.h"
#include "link/frmReconnect.h"
#include "platform/Clock.h"
#include "platform/ResImage.h"
#include "table/SeatRec.h"
#include "ui/table/InputState.h"

namespace {

struct Received {
    int link, command, prompt, value0, value3, hand;
};

// "received: link L, command C, prompt P, value0 V, value3 W, hand H"
QList<Received> ReceivedLines(const QString& out) {
    static const QRegularExpression line(QStringLiteral("^received: link (\\d+), command (\\d+), prompt "
                                                        "(\\d+), value0 (\\d+), value3 (\\d+), hand (\\d+)$"),
                                         QRegularExpression::MultilineOption);
    QList<Received> r;
    for (auto it = line.globalMatch(out); it.hasNext();) {
        const auto m = it.next();
        r.append({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                  m.captured(5).toInt(), m.captured(6).toInt()});
    }
    return r;
}

int CutCount(const QString& out) {
    static const QRegularExpression cut(QStringLiteral("^cut \\d+:"), QRegularExpression::MultilineOption);
    return int(out.count(cut));
}

// The four moments were cut in the first hand, the client was ready for the second, and the second
// hand was dealt (its deal is cut in turn, which is as far as the run needs to go).
bool PlayedOnIntoTheNextHand(const QString& out) {
    const int end = int(
        out.indexOf(QRegularExpression(QStringLiteral("^hand 1: "), QRegularExpression::MultilineOption)));
    if (end < 0) return false;
    const QString first = out.left(end);
    for (const char* moment :
         {"during the deal", "at a prompt", "between a claim and its broadcast", "during the settlement"})
        if (!first.contains(QLatin1String(moment))) return false;
    bool ready = false;
    for (const Received& r : ReceivedLines(out))
        ready = ready || (r.command == 16 && r.value3 == 1 && r.hand == 2);
    return ready && out.indexOf(QLatin1String("during the deal"), end) > end;
}

} // namespace

TEST(Cut, HandPlaysOnAfterEveryCutAndNoQueuedFrameIsLostOrSentTwice) {
    if (qEnvironmentVariable("TESMOR_E2E") == QLatin1String("0")) GTEST_SKIP() << "TESMOR_E2E=0";
    QTemporaryDir links, home;
    QProcess p;
    // Seed 2 deals a short first hand.
    ASSERT_TRUE(StartPractice(p, links, home,
                              {QStringLiteral("--robot"), QStringLiteral("--seed"), QStringLiteral("2"),
                               QStringLiteral("--hands"), QStringLiteral("2"), QStringLiteral("--time-scale"),
                               QStringLiteral("0"), QStringLiteral("--no-adverts"), QStringLiteral("--cut"),
                               QStringLiteral("3")}));

    QString out, err;
    const QRegularExpression faultLine(QStringLiteral("^(refused|unanswered|missing ready|the client)"),
                                       QRegularExpression::MultilineOption);
    QElapsedTimer clock;
    clock.start();
    bool ended = false;
    while (!ended && !err.contains(faultLine) && !PlayedOnIntoTheNextHand(out) &&
           clock.elapsed() < 120 * 1000) {
        ended = p.waitForFinished(200);
        out += QString::fromLocal8Bit(p.readAllStandardOutput());
        err += QString::fromLocal8Bit(p.readAllStandardError());
    }
    if (!ended) {
        p.terminate();
        if (!p.waitForFinished(5000)) p.kill();
        p.waitForFinished(5000);
    }
    out += QString::fromLocal8Bit(p.readAllStandardOutput());
    const std::string log = (out + err).toStdString();
    ASSERT_FALSE(err.contains(faultLine)) << log;
    ASSERT_TRUE(PlayedOnIntoTheNextHand(out)) << log;
    EXPECT_TRUE(out.contains(
        QRegularExpression(QStringLiteral("^hand 1: (winner|drawn)"), QRegularExpression::MultilineOption)))
        << log;

    // Every prompt is answered, once: one pass or claim and at most one discard per prompt, none missing.
    const QList<Received> received = ReceivedLines(out);
    QMap<int, int> claims, discards;
    int maxPrompt = 0, readies = 0;
    for (const Received& r : received) {
        if (r.command == 7) ++claims[r.prompt];
        if (r.command == 2) ++discards[r.prompt];
        if (r.command == 2 || r.command == 7) maxPrompt = std::max(maxPrompt, r.prompt);
        if (r.command == 16 && r.value3 == 1 && r.hand == 2) ++readies;
    }
    ASSERT_GT(maxPrompt, 0) << log;
    for (int s = 1; s <= maxPrompt; ++s) {
        EXPECT_LE(claims.value(s), 1) << "prompt " << s << " answered twice\n" << log;
        EXPECT_LE(discards.value(s), 1) << "prompt " << s << " discarded twice\n" << log;
        EXPECT_GE(claims.value(s) + discards.value(s), 1) << "prompt " << s << " never answered\n" << log;
    }
    EXPECT_EQ(readies, 1) << "the ready for the second hand, once\n" << log;
    // The koupai offer of the first hand goes out while its deal is cut: it is made again after the
    // rejoin and answered once, on the new link (a late answer would show above as refused or
    // unanswered).
    QList<Received> koupai;
    for (const Received& r : received)
        if (r.command == 8 && r.hand == 1) koupai.append(r);
    ASSERT_EQ(koupai.size(), 1) << "the first hand's koupai offer answered once\n" << log;
    EXPECT_GE(koupai[0].link, 2) << "after the rejoin\n" << log;
    // The client went on over the reconnect after each cut but the last, which the run does not wait for.
    int lastLink = 0;
    for (const Received& r : received)
        lastLink = std::max(lastLink, r.link);
    EXPECT_EQ(lastLink, CutCount(out)) << log;
}

namespace {
// One hand in one process, the player in seat 1 with short prompts, the link cut by the seed.
PracticeServer::Options OneCutHand(const QString& hall, const char* ticket, int seed, int cutSeed) {
    PracticeServer::Options o = InProcessPractice(hall, ticket);
    o.table.seed = seed;
    o.table.clientSeat = 1;
    o.table.hands = 1;
    o.table.autoStart = true;
    o.table.promptSeconds = 2;
    o.adverts = false;
    o.cut = true;
    o.cutSeed = cutSeed;
    return o;
}

// The player's countdowns and the reconnect window's timers run faster than they would, the reconnect
// attempts a second apart.
class FastReconnect {
  public:
    FastReconnect() { attempt_.start(); }
    void Step() {
        Clock::Advance(100);
        frmReconnect* r = frmReconnect::Current();
        if (!r) return;
        if (r->TimerReconnect.Enabled()) {
            r->TimerReconnect.fire();
        } else if (r->TimerCount.Enabled() && attempt_.elapsed() > 1000) {
            attempt_.restart();
            r->TimerCount.fire();
        }
    }

  private:
    QElapsedTimer attempt_;
};
} // namespace

// In one process, a player who pungs at once: the server cuts the link in place of a computer seat's
// claim, and the discard that follows offers the player a pung while the link is down. The offer comes
// again after the reconnect, behind the discard it is on (the offer itself does not name the tile), and
// the pung the player clicks is made. Seed 29 with cut seed 2 plays that in its first hand.
TEST(Cut, APungOfferLostWithAClaimsBroadcastIsMadeAfterTheRejoin) {
    if (qEnvironmentVariable("TESMOR_E2E") == QLatin1String("0")) GTEST_SKIP() << "TESMOR_E2E=0";
    const PracticeServer::Options o = OneCutHand(QStringLiteral("CutHall"), "cut-ticket", 29, 2);
    testing::internal::CaptureStdout();
    PracticeServer server(o);
    ASSERT_TRUE(server.Start(nullptr));
    MainForm::CommandLine = server.ClientCommandLine();
    MainForm& f = MainForm::instance();
    f.Form_Load();

    FastReconnect fast;
    const bool finished = TickUntil(
        f,
        [&] {
            fast.Step();
            if (OpFlags[1] == 2 && f.Operation[1] && !f.Operation[1]->isHidden() &&
                f.Operation[1]->isEnabled())
                f.Operation_Click(1);
            return server.table().phase() == Table::Phase::Finished;
        },
        60000);
    const QString out = QString::fromLocal8Bit(testing::internal::GetCapturedStdout());
    const std::string log = out.toStdString();
    MainForm::destroyInstance();
    ASSERT_TRUE(finished) << log;

    // The cut in place of the claim's broadcast, then the offer that went out while the link was down.
    const QRegularExpression reoffer(QStringLiteral("^cut (\\d+): between a claim and its broadcast\n"
                                                    "rejoin: hand 1, prompt (\\d+) offered again after the "
                                                    "discard of seat \\d$"),
                                     QRegularExpression::MultilineOption);
    const auto m = reoffer.match(out);
    ASSERT_TRUE(m.hasMatch()) << "the seed no longer plays a claim offer lost with a claim's broadcast\n"
                              << log;
    const int link = m.captured(1).toInt() + 1, prompt = m.captured(2).toInt();
    const QList<Received> received = ReceivedLines(out);
    const auto pung = std::find_if(received.begin(), received.end(), [&](const Received& r) {
        return r.command == 7 && r.prompt == prompt && r.value0 == Rules::kPung;
    });
    ASSERT_NE(pung, received.end()) << "the player's pung on the offer made again\n" << log;
    EXPECT_EQ(pung->link, link) << log;
    const Table::SeatState& seat = server.table().seat(1);
    EXPECT_TRUE(std::any_of(seat.melds.begin(), seat.melds.end(), [&](const Rules::Meld& x) {
        return x.kind == Rules::kPung && x.tile == Rules::Tile(pung->value3 & 0xFF);
    })) << log;
    EXPECT_EQ(server.table().stats().refused, 0) << log;
    EXPECT_EQ(server.table().stats().unanswered, 0) << log;
}

// In one process, a pung offered to a player as the link closes: while the link is down the pung button
// shows that it takes no click and a click makes nothing; after the rejoin the offer (which the server
// kept open) takes the click, the pung is made once on the new link, and the ticker's reconnect line goes
// with the pung's broadcast. Seed 14 with cut seed 1 plays that in its first hand.
TEST(Cut, APungOfferedAsTheLinkClosesWaitsForTheRejoinAndIsMadeOnce) {
    if (qEnvironmentVariable("TESMOR_E2E") == QLatin1String("0")) GTEST_SKIP() << "TESMOR_E2E=0";
    const PracticeServer::Options o = OneCutHand(QStringLiteral("CutPungHall"), "cut-pung-ticket", 14, 1);
    testing::internal::CaptureStdout();
    PracticeServer server(o);
    ASSERT_TRUE(server.Start(nullptr));
    MainForm::CommandLine = server.ClientCommandLine();
    MainForm& f = MainForm::instance();
    f.Form_Load();

    const QString rejoinLine = QStringLiteral("正在重连服务器，请等待...！");
    auto tickerHoldsRejoinLine = [&] {
        for (int list = 0; list <= 1; ++list)
            for (int i = 0; f.Sysmsg.Has(list) && i < f.Sysmsg[list]->count(); ++i)
                if (f.Sysmsg[list]->item(i)->text() == rejoinLine) return true;
        return false;
    };
    FastReconnect fast;
    int offersWhileDown = 0, liveWhileDown = 0, pungsClicked = 0, handAtClick = -1;
    bool lineAfterBroadcast = false, broadcastSeen = false;
    const bool finished = TickUntil(
        f,
        [&] {
            fast.Step();
            ResImage* pung = f.Operation[1];
            const bool offered = OpFlags[1] == 2 && pung && !pung->isHidden();
            if (offered && !LoggedIn) {
                ++offersWhileDown;
                if (pung->isEnabled()) ++liveWhileDown;
                f.Operation_Click(1); // as a click that got through would
            } else if (offered && pung->isEnabled() && offersWhileDown > 0 && pungsClicked == 0) {
                ++pungsClicked;
                handAtClick = custom[0].sum;
                f.Operation_Click(1);
            }
            // The pung's broadcast closes the hand's gap.
            if (handAtClick > 0 && !broadcastSeen && custom[0].sum == handAtClick - 2) {
                broadcastSeen = true;
                lineAfterBroadcast = tickerHoldsRejoinLine();
            }
            return server.table().phase() == Table::Phase::Finished;
        },
        60000);
    const QString out = QString::fromLocal8Bit(testing::internal::GetCapturedStdout());
    const std::string log = out.toStdString();
    MainForm::destroyInstance();
    ASSERT_TRUE(finished) << log;

    ASSERT_GT(offersWhileDown, 0) << "the seed no longer offers a pung as the link closes\n" << log;
    EXPECT_EQ(liveWhileDown, 0) << "the pung button looked as if it took clicks while the link was down";
    ASSERT_EQ(pungsClicked, 1) << log;
    ASSERT_TRUE(broadcastSeen) << log;
    EXPECT_FALSE(lineAfterBroadcast) << "the reconnect line stayed while the table played on";
    const QList<Received> received = ReceivedLines(out);
    const auto pungs = std::count_if(received.begin(), received.end(), [](const Received& r) {
        return r.command == 7 && r.value0 == Rules::kPung;
    });
    EXPECT_EQ(pungs, 1) << log;
    EXPECT_GE(CutCount(out), 1) << log;
    EXPECT_EQ(server.table().stats().refused, 0) << log;
    EXPECT_EQ(server.table().stats().unanswered, 0) << log;
}

namespace {
// The sheet the score window shows: names over the columns, then the eight lists.
QStringList SheetText() {
    Score& s = Score::instance();
    QStringList out;
    for (QLabel* id : s.ID)
        out << id->text();
    for (QListWidget* l : s.State)
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text().trimmed();
    return out;
}

QStringList RecordSections() {
    QFile f(HandRecordPath());
    QStringList out;
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith('[')) out << QString::fromLatin1(line.trimmed());
    return out;
}

// The client's table window logged in at the server, closed at the end of the test.
struct ClientAtTable {
    explicit ClientAtTable(PracticeServer& server) : started(server.Start(nullptr)) {
        if (!started) return;
        MainForm::CommandLine = server.ClientCommandLine();
        MainForm::instance().Form_Load();
    }
    ~ClientAtTable() { MainForm::destroyInstance(); }
    const bool started;
};
} // namespace

// In one process, two hands of a person's table with the link cut four times in each: every cut's
// picture of the hand is no new hand, so the record holds hands 1 and 2 and each row of the history opens
// its own hand's sheet, names included.
TEST(Cut, TheHistoryListsTheHandsAsPlayedAndEachRowOpensItsSheet) {
    if (qEnvironmentVariable("TESMOR_E2E") == QLatin1String("0")) GTEST_SKIP() << "TESMOR_E2E=0";
    PracticeServer::Options o = OneCutHand(QStringLiteral("CutHistoryHall"), "cut-history-ticket", 5, 2);
    o.table.hands = 3; // the practice ends with its last hand: a cut in that hand's settlement stays cut
    testing::internal::CaptureStdout();
    PracticeServer server(o);
    const ClientAtTable client(server);
    ASSERT_TRUE(client.started);
    MainForm& f = MainForm::instance();

    FastReconnect fast;
    QList<QStringList> shown; // each hand's sheet as its end showed it
    const bool finished = TickUntil(
        f,
        [&] {
            fast.Step();
            const Hero& hero = Hero::instance();
            if (hero.Num->count() > shown.size()) shown.append(SheetText());
            return hero.Num->count() == 2;
        },
        60000);
    const QString out = QString::fromLocal8Bit(testing::internal::GetCapturedStdout());
    const std::string log = out.toStdString();
    ASSERT_TRUE(finished) << log;
    ASSERT_GE(CutCount(out), 8) << "the seed no longer cuts each hand four times\n" << log;

    EXPECT_EQ(RecordSections().join(' ').toStdString(), "[juNum:1] [juNum:2]") << log;
    Hero& hero = Hero::instance();
    ASSERT_EQ(shown.size(), 2);
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(hero.Num->item(r)->text().trimmed().toStdString(), std::to_string(r + 1));
        hero.RowDoubleClicked(r);
        const QStringList sheet = SheetText();
        EXPECT_EQ(sheet.join('|').toStdString(), shown[r].join('|').toStdString()) << "row " << r;
        EXPECT_FALSE(sheet[0].isEmpty()) << "row " << r << ": no names";
    }
}

// In one process, the win's broadcast is lost with the link and the rejoin's results are cut in turn:
// the rest of the hand's end comes on the next link, so the sheet shows, the record and the history
// hold the hand, the running totals hold its gold, and the server counts no missing ready. Seed 161
// with cut seed 3 plays that in its first hand.
TEST(Cut, AHandWhoseWinAndResultsAreBothCutIsKept) {
    if (qEnvironmentVariable("TESMOR_E2E") == QLatin1String("0")) GTEST_SKIP() << "TESMOR_E2E=0";
    PracticeServer::Options o = OneCutHand(QStringLiteral("CutTwiceHall"), "cut-twice-ticket", 161, 3);
    o.table.hands = 2;
    testing::internal::CaptureStdout();
    PracticeServer server(o);
    const ClientAtTable client(server);
    ASSERT_TRUE(client.started);
    MainForm& f = MainForm::instance();

    FastReconnect fast;
    bool sheetShown = false;
    const bool dealtOn = TickUntil(
        f,
        [&] {
            fast.Step();
            sheetShown = sheetShown || (Score::exists() && Score::instance().isVisible());
            return server.table().handNo() >= 2 || server.table().stats().missingReady > 0;
        },
        90000);
    const QString out = QString::fromLocal8Bit(testing::internal::GetCapturedStdout());
    const std::string log = out.toStdString();
    const QRegularExpression twice(
        QStringLiteral("^cut (\\d+): between a claim and its broadcast\n"
                       "hand 1: winner.*\n(.*\n)*cut \\d+: during the settlement$"),
        QRegularExpression::MultilineOption);
    ASSERT_TRUE(out.contains(twice)) << "the seed no longer cuts a win's broadcast and then its results\n"
                                     << log;
    ASSERT_TRUE(dealtOn) << log;
    EXPECT_EQ(server.table().stats().missingReady, 0) << log;
    EXPECT_TRUE(sheetShown) << log;
    EXPECT_EQ(RecordSections().join(' ').toStdString(), "[juNum:1]") << log;
    ASSERT_EQ(Hero::instance().Num->count(), 1) << log;
    EXPECT_EQ(Hero::instance().Num->item(0)->text().trimmed().toStdString(), "1");
    // Relative seat k is the server seat k below the player's.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(SeatTotal[k], double(server.table().seat((1 - k + 4) % 4).total)) << "seat " << k;
}

// In one process, 400 frames the client has no handler for go in front of the results the rejoin sends
// again, and the settlement is cut while the client still works through them: its reconnect frame waits
// behind them, and the server closes the silent new link. The client connects again, the rest of the end
// comes, and the record and the history hold the hand once. The reconnect window's timers go by ticks.
TEST(Cut, AHandsEndCutWhileTheClientIsFarBehindIsKept) {
    if (qEnvironmentVariable("TESMOR_E2E") == QLatin1String("0")) GTEST_SKIP() << "TESMOR_E2E=0";
    PracticeServer::Options o = OneCutHand(QStringLiteral("CutBehindHall"), "cut-behind-ticket", 161, 3);
    o.table.hands = 2;
    testing::internal::CaptureStdout();
    PracticeServer server(o);
    Table& table = server.table();
    int last = 0;
    table.toClient = [&, send = table.toClient](const Wire::Frame& f) {
        if (f[3] == Wire::kResult && last != Wire::kResult) {
            // Far more than the client takes in the wait the server gives a new link to log in.
            server.SetLoginWait(500);
            for (int i = 0; i < 400; ++i)
                send(Wire::Make(99, 0));
        }
        last = f[3];
        send(f);
    };
    const ClientAtTable client(server);
    ASSERT_TRUE(client.started);
    MainForm& f = MainForm::instance();

    int ticks = 0, attempts = 0, mostAttempts = 0; // reconnect attempts after one loss of the link
    frmReconnect* window = nullptr;
    bool sheetShown = false;
    const bool dealtOn = TickUntil(
        f,
        [&] {
            Clock::Advance(50);
            if (frmReconnect* r = frmReconnect::Current()) {
                if (r != window) window = r, attempts = 0;
                if (r->TimerReconnect.Enabled()) {
                    r->TimerReconnect.fire();
                } else if (r->TimerCount.Enabled() && ++ticks % 60 == 0) {
                    if (f.Winsock1.State() != Winsock::sckConnected)
                        mostAttempts = std::max(mostAttempts, ++attempts);
                    r->TimerCount.fire();
                }
            }
            sheetShown = sheetShown || (Score::exists() && Score::instance().isVisible());
            return server.table().handNo() >= 2 || server.table().stats().missingReady > 0;
        },
        120000);
    const QString out = QString::fromLocal8Bit(testing::internal::GetCapturedStdout());
    const std::string log = out.toStdString();
    ASSERT_TRUE(
        out.contains(QRegularExpression(QStringLiteral("^cut \\d+: during the settlement\n"
                                                       "rejoin: hand 1, its end sent again from frame"),
                                        QRegularExpression::MultilineOption)))
        << log;
    ASSERT_TRUE(dealtOn) << log;
    EXPECT_GE(mostAttempts, 2) << "no link was closed before its reconnect frame went out\n" << log;
    EXPECT_EQ(server.table().stats().missingReady, 0) << log;
    EXPECT_TRUE(sheetShown) << log;
    EXPECT_EQ(RecordSections().join(' ').toStdString(), "[juNum:1]") << log;
    ASSERT_EQ(Hero::instance().Num->count(), 1) << log;
}
