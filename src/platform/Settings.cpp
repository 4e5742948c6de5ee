#include "platform/Settings.h"

// Least form until the settings file reader lands: the built-in values.
namespace Settings {
QString FilePath() {
    return QStringLiteral("settings.ini");
}
QString Get(const QString&, const QString& def) {
    return def;
}
QString HallCaption() {
    return QStringLiteral("Orvik山庄");
}
QString TableCaption() {
    return QStringLiteral("Tesmor麻将");
}
} // namespace Settings
