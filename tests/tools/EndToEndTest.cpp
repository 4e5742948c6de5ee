// The client in robot mode against the practice server: whole hands on loopback, offscreen.
// TESMOR_E2E=0 skips it (it takes about two and a half minutes).
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(EndToEnd, RobotClientPlaysThreeWholeHands) {
    if (qEnvironmentVariable("TESMOR_E2E") == QLatin1String("0")) GTEST_SKIP() << "TESMOR_E2E=0";
    const QString bin = qEnvironmentVariable("TESMOR_BIN_DIR");
    ASSERT_FALSE(bin.isEmpty());
    const QString server = QDir(bin).filePath(QStringLiteral("tesmor-practice"));
    const QString client = QDir(bin).filePath(QStringLiteral("tesmor-table"));
    ASSERT_TRUE(QFile::exists(server));
    ASSERT_TRUE(QFile::exists(client));

    // The client's own folder (settings, records, its single-instance lock) and the window-link sockets
    // are private to this run, so other tests that start a client do not meet this one.
    QTemporaryDir links, home;
    ASSERT_TRUE(links.isValid() && home.isValid());
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TESMOR_LINK_DIR"), links.path());
    env.insert(QStringLiteral("TESMOR_HOME"), home.path());
    p.setProcessEnvironment(env);
    p.start(server, {QStringLiteral("--robot"), QStringLiteral("--seed"), QStringLiteral("7"),
                     QStringLiteral("--hands"), QStringLiteral("3"), QStringLiteral("--time-scale"),
                     QStringLiteral("0"), QStringLiteral("--client"), client});
    ASSERT_TRUE(p.waitForStarted(10000));
    // The first fault ends the run at once: the server reports each on its error output.
    QString out, err;
    QElapsedTimer clock;
    clock.start();
    bool ended = false, fault = false;
    const QRegularExpression faultLine(QStringLiteral("^(refused|unanswered|missing ready|the client)"),
                                       QRegularExpression::MultilineOption);
    while (!ended && !fault && clock.elapsed() < 280 * 1000) {
        ended = p.waitForFinished(200);
        out += QString::fromLocal8Bit(p.readAllStandardOutput());
        err += QString::fromLocal8Bit(p.readAllStandardError());
        fault = err.contains(faultLine);
    }
    if (!ended) {
        p.kill();
        p.waitForFinished(5000);
    }
    ASSERT_FALSE(fault) << out.toStdString() << err.toStdString();
    ASSERT_TRUE(ended) << "the practice server did not finish in time\n"
                       << out.toStdString() << err.toStdString();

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
    EXPECT_EQ(p.exitCode(), 0);
}
