#pragma once
// Starts the practice server (which starts the client) offscreen, with a program folder and window-link
// folder of the run's own, so that other tests that start a client do not meet this one.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

inline bool StartPractice(QProcess& p, const QTemporaryDir& links, const QTemporaryDir& home,
                          const QStringList& args) {
    const QString bin = qEnvironmentVariable("TESMOR_BIN_DIR");
    const QString server = QDir(bin).filePath(QStringLiteral("tesmor-practice"));
    const QString client = QDir(bin).filePath(QStringLiteral("tesmor-table"));
    if (bin.isEmpty() || !QFile::exists(server) || !QFile::exists(client) || !links.isValid() ||
        !home.isValid())
        return false;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("TESMOR_LINK_DIR"), links.path());
    env.insert(QStringLiteral("TESMOR_HOME"), home.path());
    p.setProcessEnvironment(env);
    p.start(server, args + QStringList{QStringLiteral("--client"), client});
    return p.waitForStarted(10000);
}
