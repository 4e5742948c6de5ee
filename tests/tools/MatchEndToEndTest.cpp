// The client against the practice server's match: the configuration is downloaded over loopback HTTP,
// verified and loaded, the client signs up by itself before the round and the round starts with it.
// TESMOR_E2E=0 skips it (it takes about half a minute).
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "MatchPlay.h"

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
