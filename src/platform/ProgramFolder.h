#pragma once
// The program folder: the executable's folder, or the folder named by TESMOR_HOME.
// The client's INI and XML files live there and nothing it writes leaves it.
#include <QString>

namespace ProgramFolder {

QString Path();
// Path of a file directly in the program folder.
QString File(const QString& name);
// Tests point the folder elsewhere without touching the environment; empty restores the default.
void SetOverride(const QString& path);

} // namespace ProgramFolder
