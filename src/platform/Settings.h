#pragma once
// Deployment values that the client has built in, read from "settings.ini" in the program folder
// (section "settings"); each has its built-in value as the default.
#include <QString>

namespace Settings {

QString Get(const QString& key, const QString& def);
QString FilePath();

// Caption of the hall window after start-up.
QString HallCaption();
// Caption of the table window; the hall finds the client by it.
QString TableCaption();
// TCP port of the video relay beside the game server.
int VideoRelayPort();

} // namespace Settings
