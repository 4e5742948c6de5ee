#pragma once
// The hand-record file "info.qv": one INI section per finished hand holding that hand's settlement sheet,
// so the sheet of an earlier hand can be shown again while the client runs.
#include <QString>
#include <cstdint>

// Full path of the record file in the program folder.
QString HandRecordPath();

// Writes the Score window's current sheet as the section of hand juNum.
void SaveScoreRecord(int16_t juNum);
// Replaces the Score window's names, avatars, lists and column colours by the saved sheet of hand juNum.
void LoadScoreRecord(int16_t juNum);

// Values are stored escaped so that text from the server cannot start a new key or section:
// CR, LF, NUL and the escape character itself become two-character sequences, and a leading quote is
// escaped so the reader does not take it for quoting.
QString EscapeRecordValue(const QString& s);
QString UnescapeRecordValue(const QString& s);
