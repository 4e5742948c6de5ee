// The client against the practice server on loopback, offscreen: in robot mode it plays whole hands, as a
// spectator it watches them. TESMOR_E2E=0 skips both (about two and a half and two minutes).
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "PracticeProcess.h"

namespace {

struct PracticeRun {
    QString out, err;
    int exitCode = -1;
};

// Runs the practice server with the client until it finishes; the first fault the server reports ends the
// run at once.
void RunPractice(const QStringList& args, PracticeRun& run) {
    QTemporaryDir links, home;
    QProcess p;
    ASSERT_TRUE(StartPractice(p, links, home, args));
    QElapsedTimer clock;
    clock.start();
    bool ended = false, fault = false;
    const QRegularExpression faultLine(QStringLiteral("^(refused|unanswered|missing ready|the client)"),
                                       QRegularExpression::MultilineOption);
    while (!ended && !fault && clock.elapsed() < 280 * 1000) {
        ended = p.waitForFinished(200);
        run.out += QString::fromLocal8Bit(p.readAllStandardOutput());
        run.err += QString::fromLocal8Bit(p.readAllStandardError());
        fault = run.err.contains(faultLine);
    }
    if (!ended) {
        p.kill();
        p.waitForFinished(5000);
    }
    ASSERT_FALSE(fault) << run.out.toStdString() << run.err.toStdString();
    ASSERT_TRUE(ended) << "the practice server did not finish in time\n"
                       << run.out.toStdString() << run.err.toStdString();
    run.exitCode = p.exitCode();
}

} // namespace

TEST(EndToEnd, RobotClientPlaysThreeWholeHands) {
    if (qEnvironmentVariable("TESMOR_E2E") == QLatin1String("0")) GTEST_SKIP() << "TESMOR_E2E=0";
    PracticeRun run;
    RunPractice({QStringLiteral("--robot"), QStringLiteral("--seed"), QStringLiteral("7"),
                 QStringLiteral("--hands"), QStringLiteral("3"), QStringLiteral("--time-scale"),
                 QStringLiteral("0")},
                run);
    if (HasFatalFailure()) return;
    const QString& out = run.out;
    const QString& err = run.err;

    // One summary line per hand, then the final counts.
    QRegularExpression hand(QStringLiteral("^hand (\\d+): (winner seat \\d|drawn).*claims (\\d+)$"),
                            QRegularExpression::MultilineOption);
    int hands = 0, wins = 0;
    for (auto it = hand.globalMatch(out); it.hasNext();) {
        auto m = it.next();
        ++hands;
        wins += m.captured(2).startsWith(QLatin1String("winner"));
    }
    EXPECT_GE(hands, 3) << out.toStdString();
    EXPECT_GE(wins, 1);
    QRegularExpression final(
        QStringLiteral("practice: hands (\\d+), wins (\\d+), drawn (\\d+), claims (\\d+), "
                       "refused (\\d+), unanswered (\\d+), missing ready (\\d+), "
                       "dropped (\\d+), client exit (\\d+)"));
    auto m = final.match(out);
    ASSERT_TRUE(m.hasMatch()) << out.toStdString() << err.toStdString();
    EXPECT_GE(m.captured(1).toInt(), 3);
    EXPECT_GE(m.captured(4).toInt(), 1) << "at least one claim";
    EXPECT_EQ(m.captured(5).toInt(), 0) << "refused moves\n" << err.toStdString();
    EXPECT_EQ(m.captured(6).toInt(), 0) << "unanswered prompts\n" << err.toStdString();
    EXPECT_EQ(m.captured(7).toInt(), 0) << "missing ready";
    EXPECT_EQ(m.captured(8).toInt(), 0) << "dropped link";
    EXPECT_EQ(m.captured(9).toInt(), 0) << "client exit";
    EXPECT_EQ(run.exitCode, 0);
}

// The client as a spectator: it joins the first hand under way and watches the next two whole hands, with
// claims and wins, and sends the table nothing but its keep-alives.
TEST(EndToEnd, SpectatorWatchesTwoWholeHands) {
    if (qEnvironmentVariable("TESMOR_E2E") == QLatin1String("0")) GTEST_SKIP() << "TESMOR_E2E=0";
    PracticeRun run;
    RunPractice({QStringLiteral("--watch"), QStringLiteral("--seed"), QStringLiteral("7"),
                 QStringLiteral("--hands"), QStringLiteral("3"), QStringLiteral("--time-scale"),
                 QStringLiteral("0")},
                run);
    if (HasFatalFailure()) return;
    QRegularExpression hand(QStringLiteral("^hand (\\d+): (winner seat \\d|drawn).*claims (\\d+)$"),
                            QRegularExpression::MultilineOption);
    int hands = 0, wins = 0, claims = 0;
    for (auto it = hand.globalMatch(run.out); it.hasNext();) {
        auto m = it.next();
        ++hands;
        // The first hand was under way when the spectator joined.
        if (m.captured(1).toInt() == 1) continue;
        wins += m.captured(2).startsWith(QLatin1String("winner"));
        claims += m.captured(3).toInt();
    }
    EXPECT_EQ(hands, 3) << run.out.toStdString();
    EXPECT_GE(wins, 1);
    EXPECT_GE(claims, 1);
    QRegularExpression watch(QStringLiteral("watch: seat \\d, joined a hand under way, spectator frames "
                                            "(\\d+), keep-alives (\\d+), others (\\d+)"));
    auto m = watch.match(run.out);
    ASSERT_TRUE(m.hasMatch()) << run.out.toStdString();
    EXPECT_GE(m.captured(2).toInt(), 10) << "the spectator stayed linked, sending its keep-alives";
    EXPECT_EQ(m.captured(1).toInt(), m.captured(2).toInt()) << "and nothing else";
    EXPECT_EQ(m.captured(3).toInt(), 0);
    // The bet its client sends when it joins is not taken: a spectator stakes nothing.
    EXPECT_FALSE(run.out.contains(QStringLiteral("prizes: bet"))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(
        QStringLiteral("refused 0, unanswered 0, missing ready 0, dropped 0, client exit 0")))
        << run.out.toStdString() << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0);
}

// The client in robot mode meets the table's other rules in one arranged hand: it robs the kong that the
// seat after the next adds, the hand is doubled by its dice, the client lets the koupai offer lapse (its
// countdown declines) and a computer seat covers tiles, shown with every hand at the end.
TEST(EndToEnd, RobotClientRobsAKongMeetsCoveredTilesAndDiceDoubling) {
    if (qEnvironmentVariable("TESMOR_E2E") == QLatin1String("0")) GTEST_SKIP() << "TESMOR_E2E=0";
    PracticeRun run;
    RunPractice({QStringLiteral("--robot"), QStringLiteral("--seed"), QStringLiteral("7"),
                 QStringLiteral("--hands"), QStringLiteral("1"), QStringLiteral("--time-scale"),
                 QStringLiteral("0"), QStringLiteral("--arrange"), QStringLiteral("robbed-kong"),
                 QStringLiteral("--dice-double-every"), QStringLiteral("1")},
                run);
    if (HasFatalFailure()) return;
    const std::string out = run.out.toStdString() + run.err.toStdString();
    const QRegularExpression seatLine(QStringLiteral("client seat (\\d)"));
    const auto seat = seatLine.match(run.out);
    ASSERT_TRUE(seat.hasMatch()) << out;
    const int client = seat.captured(1).toInt();
    EXPECT_TRUE(run.out.contains(QStringLiteral("robbed kong: hand 1, seat %1 robs the kong of seat %2")
                                     .arg(client)
                                     .arg((client + 2) % 4)))
        << out;
    EXPECT_TRUE(run.out.contains(QStringLiteral("hand 1: winner seat %1").arg(client))) << out;
    EXPECT_EQ(run.out.count(QRegularExpression(QStringLiteral("^dice doubling: hand \\d x\\d+$"),
                                               QRegularExpression::MultilineOption)),
              1)
        << out;
    EXPECT_TRUE(run.out.contains(QRegularExpression(
        QStringLiteral("^koupai: hand 1, seat \\d covers four tiles$"), QRegularExpression::MultilineOption)))
        << out;
    EXPECT_TRUE(run.out.contains(QStringLiteral(
        "hands 1, wins 1, drawn 0, claims 2, refused 0, unanswered 0, missing ready 0, dropped 0, "
        "client exit 0")))
        << out;
    EXPECT_EQ(run.exitCode, 0);
}
