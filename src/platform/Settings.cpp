/*
 * Keeps no copy of the values: each call asks Profile again and falls back to a built-in default.
 */
#include "platform/Settings.h"

#include "platform/Profile.h"
#include "platform/ProgramFolder.h"

namespace Settings {

QString FilePath() {
    return ProgramFolder::File(QStringLiteral("settings.ini"));
}

QString Get(const QString& key, const QString& def) {
    const QString v = Profile::GetString(QStringLiteral("settings"), key, QString(), FilePath());
    // A key left empty in the file counts as missing and gives def.
    return v.isEmpty() ? def : v;
}

QString HallCaption() {
    return Get(QStringLiteral("HallCaption"), QStringLiteral("Orvik山庄"));
}

int VideoRelayPort() {
    bool ok = false;
    const int port = Get(QStringLiteral("VideoRelayPort"), QStringLiteral("8888")).toInt(&ok);
    // Text that is no number, 0 and 70000 all give 8888.
    return ok && port > 0 && port <= 65535 ? port : 8888;
}

QString TableCaption() {
    return Get(QStringLiteral("TableCaption"), QStringLiteral("Tesmor麻将"));
}

} // namespace Settings
