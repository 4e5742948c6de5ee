#pragma once
// Puts the client's global state back to a fresh start between test cases: the window is destroyed,
// rings, frame state and link flags are reset, message boxes are recorded, the fatal end throws
// Process::Ended, and the fake clock is installed.
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace ClientState {

void Reset();
// The table window's controls laid out, with stand-in pictures and a fake sound device.
void BuildTable();
// The table's state as a fresh start leaves it (dispatcher, seat records, player details, hand and
// settlement flags, seated as "me" in play mode), keeping the window and its controls.
void ResetTable();
// A fresh program folder (TESMOR_HOME) for the test; kept until the next call.
QString FreshProgramFolder();

} // namespace ClientState
