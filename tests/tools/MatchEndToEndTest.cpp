// The client against the practice server's match: the configuration is downloaded over loopback HTTP,
// verified and loaded, the client signs up by itself before the round and the round starts with it.
// TESMOR_E2E=0 skips it (it takes about half a minute).
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

#include "InProcessClient.h"
#include "MatchList.h"
#include "MatchPlay.h"
#include "Table.h"

#include "dispatch/Arrival.h"
#include "dispatch/MsgDecode.h"
#include "link/LinkState.h"
#include "link/SmallRoutines.h"
#include "match/Mod_Match.h"
#include "table/SeatRec.h"

TEST(MatchEndToEnd, ClientDownloadsTheConfigurationAndSignsUp) {
    if (qEnvironmentVariable("TESMOR_E2E") == QLatin1String("0")) GTEST_SKIP() << "TESMOR_E2E=0";
    const QString bin = qEnvironmentVariable("TESMOR_BIN_DIR");
    ASSERT_FALSE(bin.isEmpty());
    QTemporaryDir links, home;
    ASSERT_TRUE(links.isValid() && home.isValid());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TESMOR_LINK_DIR"), links.path());
    env.insert(QStringLiteral("TESMOR_HOME"), home.path());
    p.setProcessEnvironment(env);
    p.start(QDir(bin).filePath(QStringLiteral("tesmor-practice")),
            {QStringLiteral("--match"), QStringLiteral("--robot"), QStringLiteral("--seed"),
             QStringLiteral("5"), QStringLiteral("--time-scale"), QStringLiteral("0.2"),
             QStringLiteral("--client"), QDir(bin).filePath(QStringLiteral("tesmor-table"))});
    ASSERT_TRUE(p.waitForStarted(10000));
    QString out;
    QElapsedTimer clock;
    clock.start();
    while (!out.contains(QLatin1String("match: round started")) && clock.elapsed() < 90000 &&
           p.state() == QProcess::Running) {
        p.waitForReadyRead(200);
        out += QString::fromLocal8Bit(p.readAllStandardOutput());
    }
    p.terminate();
    if (!p.waitForFinished(5000)) p.kill();
    out += QString::fromLocal8Bit(p.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QLatin1String("match: configuration downloaded"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("match: the player signed up"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QLatin1String("match: round started\n"))) << out.toStdString();
    QFile installed(QDir(home.path()).filePath(QStringLiteral("match/practice_cup.xml")));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly));
    EXPECT_EQ(installed.readAll(), MatchPlay::ConfigXml());
    EXPECT_FALSE(QFile::exists(QDir(home.path()).filePath(QStringLiteral("match/.tmp.xml"))));
}

// In one process, the client against the practice server's match: the command line names the match, so the
// loaded configuration makes the table a match table; the player signs up and, when the round
// starts at its table, command 47 fills the seats' score and place labels and the table seats everyone
// again.
TEST(MatchEndToEnd, TheMatchTableTakesItsLayoutAndShowsTheSeatsScores) {
    PracticeServer::Options o = InProcessPractice(QStringLiteral("MatchHall"), "match-ticket");
    o.table.clientSeat = 2;
    o.adverts = false;
    o.match = true;
    o.matchLeadSeconds = 4;
    PracticeServer server(o);
    ASSERT_TRUE(server.Start(nullptr));

    MainForm::CommandLine = server.ClientCommandLine();
    MainForm& f = MainForm::instance();
    f.Form_Load();
    EXPECT_EQ(G_MatchID, int32_t(MatchPlay::kMatchId));
    const auto ticking = [&f](const std::function<bool()>& done, int ms) { return TickUntil(f, done, ms); };
    ASSERT_TRUE(ticking([] { return LoggedIn && custom[0].seat == Table::Bit(2); }, 10000)) << "not seated";

    ASSERT_TRUE(ticking([] { return G_MatchType == 2; }, 10000)) << "the configuration made no match table";
    EXPECT_FALSE(f.pic_matchinfo->isHidden());
    EXPECT_TRUE(f.Pic_prize->isHidden());
    for (int s = 0; s < 4; ++s) {
        EXPECT_TRUE(f.Cash[s]->isHidden()) << s;
        EXPECT_FALSE(f.lbl_score[s]->isHidden()) << s;
        EXPECT_FALSE(f.lbl_sort[s]->isHidden()) << s;
    }

    Mod_Match::Send72(int32_t(MatchPlay::kMatchId));
    ASSERT_TRUE(ticking([] { return CurMatchNum >= 1 && CurMatch[1].IsSign == 1; }, 5000)) << "not signed up";

    // The round starts before the first hand: the table's scores, then the seating again.
    const auto labelled = [&f] {
        for (int rel = 0; rel < 4; ++rel)
            if (f.lbl_sort[rel]->text().isEmpty()) return false;
        return f.lbl_matchinfo[2]->text() == QStringLiteral("100") && DetailNum >= 4;
    };
    ASSERT_TRUE(ticking(labelled, 15000)) << "no table scores";
    EXPECT_EQ(server.match()->TableScoresSent(), 1);
    EXPECT_EQ(custom[0].seat, Table::Bit(2)) << "seated again after command 47";
    // Nobody has scored yet: places follow the seats, each seat's labels carry its own entry.
    for (int rel = 0; rel < 4; ++rel) {
        const int seat = SeatIdx(custom[rel].seat);
        EXPECT_EQ(f.lbl_score[rel]->text(), QStringLiteral("1000")) << rel;
        EXPECT_EQ(f.lbl_sort[rel]->text(), QString::number(seat + 1)) << rel;
        EXPECT_EQ(MatchSeatScore[seat].username, custom[rel].name) << rel;
    }
    // The round's place and ranking still reach the match after the seating.
    ASSERT_TRUE(ticking([] { return CurMatch[1].MyPlace == 3 && CurMatch[1].SortList.size() == 5; }, 8000))
        << "place " << CurMatch[1].MyPlace << ", ranking rows " << CurMatch[1].SortList.size();
    MainForm::destroyInstance();
}

// The round's standing at the table: command 47 before the first hand and after each hand, 77 and 79 on the
// timeline, all from the table's coins since the round started; a seat deep in debt scores 0, never below.
TEST(MatchPlayTable, StandingsFollowTheTableAndStayAtOrAboveZero) {
    MatchPlay::Options mo;
    mo.leadSeconds = 1;
    mo.roundSeconds = 60;
    MatchPlay m(mo);
    std::array<MatchPlay::Seat, 4> seats{{{"robot1", QStringLiteral("电脑北"), 500, false},
                                          {"player", QStringLiteral("player"), 0, true},
                                          {"robot3", QStringLiteral("电脑南"), 0, false},
                                          {"robot4", QStringLiteral("电脑东"), 0, false}}};
    std::vector<Wire::Frame> sent;
    int reseats = 0;
    bool waiting = true;
    m.toClient = [&](const Wire::Frame& f) { sent.push_back(f); };
    m.seats = [&] { return seats; };
    m.betweenHands = [&] { return waiting; };
    m.reseat = [&] { ++reseats; };
    const auto le32 = [](const Wire::Frame& f, int at) {
        return int32_t(uint32_t(f[size_t(at)]) | uint32_t(f[size_t(at + 1)]) << 8 |
                       uint32_t(f[size_t(at + 2)]) << 16 | uint32_t(f[size_t(at + 3)]) << 24);
    };
    const auto last = [&](int cmd) {
        for (auto it = sent.rbegin(); it != sent.rend(); ++it)
            if ((*it)[3] == cmd) return *it;
        return Wire::Frame{};
    };
    m.Start(0);
    m.Advance(0);
    Wire::Frame up{};
    up[3] = 72;
    up[16] = MatchPlay::kMatchId;
    m.FromClient(up, 0);
    m.Advance(1000); // the round starts before the first hand
    ASSERT_EQ(m.TableScoresSent(), 1);
    EXPECT_EQ(reseats, 1) << "the seating follows command 47";
    Wire::Frame t = last(47);
    EXPECT_EQ(le32(t, 16), 100);
    EXPECT_EQ(le32(t, 24), 4);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&t[28])), QByteArray("robot1"));
    EXPECT_EQ(le32(t, 28 + 20), 1000) << "totals before the round do not count";

    // A hand: the player loses more than the start score, robot1 wins it.
    waiting = false;
    seats[1].total -= 3000;
    seats[0].total += 3000;
    m.HandOver();
    EXPECT_EQ(m.TableScoresSent(), 1) << "nothing while the hand's results show";
    m.BeforeHand();
    ASSERT_EQ(m.TableScoresSent(), 2);
    t = last(47);
    const struct {
        const char* account;
        int32_t score;
    } want[] = {{"robot1", 4000}, {"robot3", 1000}, {"robot4", 1000}, {"player", 0}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(&t[size_t(28 + 28 * k)])), want[k].account) << k;
        EXPECT_EQ(le32(t, 28 + 28 * k + 20), want[k].score) << k;
        EXPECT_EQ(le32(t, 28 + 28 * k + 24), k + 1) << k;
    }
    m.Advance(6000);
    const Wire::Frame p = last(77), r = last(79);
    EXPECT_EQ(le32(p, 24), 4);
    EXPECT_EQ(le32(p, 28), 0);
    EXPECT_EQ(le32(r, 60), 4000);
    EXPECT_EQ(le32(r, 60 + 36 * 3), 0);
}

// What the practice match tells beyond the round: the sign-up to match 7 is withdrawn by the server
// (command 73, status 1) some seconds later, and a player who took part gets a contest place (86, goods 4).
TEST(MatchPlayTable, WithdrawsTheListedSignUpAndGivesAContestPlace) {
    MatchPlay::Options mo;
    mo.leadSeconds = 30;
    mo.roundSeconds = 60;
    MatchPlay m(mo);
    std::vector<Wire::Frame> sent;
    m.toClient = [&](const Wire::Frame& f) { sent.push_back(f); };
    m.seats = [] { return std::array<MatchPlay::Seat, 4>{}; };
    m.betweenHands = [] { return true; };
    m.reseat = [] {};
    const auto count = [&](int cmd) {
        return std::count_if(sent.begin(), sent.end(), [cmd](const Wire::Frame& f) { return f[3] == cmd; });
    };
    m.Start(0);
    m.Advance(0);
    Wire::Frame up{};
    up[3] = 72;
    up[16] = PracticeMatches::kWithdrawnId;
    m.FromClient(up, 1000);
    ASSERT_EQ(sent.back()[3], 72);
    EXPECT_EQ(sent.back()[24], 1) << "signed up first";
    m.Advance(1000 + PracticeMatches::kWithdrawAfterMs - 1);
    EXPECT_EQ(count(73), 0);
    m.Advance(1000 + PracticeMatches::kWithdrawAfterMs);
    ASSERT_EQ(count(73), 1);
    const Wire::Frame w = sent.back();
    EXPECT_EQ(w[16], PracticeMatches::kWithdrawnId);
    EXPECT_EQ(w[24], 1) << "status 1 withdraws";
    EXPECT_FALSE(QByteArray(reinterpret_cast<const char*>(&w[25])).isEmpty());
    m.Advance(20000);
    EXPECT_EQ(count(73), 1) << "once";

    up[16] = MatchPlay::kMatchId;
    m.FromClient(up, 20000);
    for (int64_t t = 21000; t <= 100000; t += 1000)
        m.Advance(t);
    ASSERT_EQ(count(86), 1);
    const auto g = std::find_if(sent.begin(), sent.end(), [](const Wire::Frame& f) { return f[3] == 86; });
    EXPECT_EQ((*g)[16], 4);
    EXPECT_EQ((*g)[18], 1);
}
