/*
 * Works the folder out afresh at each call, so a changed override or environment variable counts
 * from the next call.
 */
#include "platform/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString g_override;
}

namespace ProgramFolder {

QString Path() {
    if (!g_override.isEmpty()) return g_override;
    const QString home = qEnvironmentVariable("TESMOR_HOME");
    if (!home.isEmpty()) return QDir(home).absolutePath();
    // applicationDirPath needs the application object; until one exists the current directory
    // stands in.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString File(const QString& name) {
    return Path() + QLatin1Char('/') + name;
}

void SetOverride(const QString& path) {
    g_override = path;
}

} // namespace ProgramFolder
