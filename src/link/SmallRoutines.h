#pragma once
// Small routines shared by the whole client.
#include <QString>
#include <cstdint>

class QListWidget;

// Position of the highest set bit: seat bit or suit nibble to index (0 for 0 and 1).
uint8_t SeatIdx(uint8_t bit);
// 2 to the power n (1 for n <= 0).
int16_t Pow2(int16_t n);
// Blocking pause (repaints first); routed through Clock so tests run it instantly.
void SleepSec(float seconds);
// Pause that keeps processing events.
void WaitSec(float seconds);
// Appends text to the list in lines of the given display width, each item starting with a space.
void ListAddWrapped(QListWidget* list, const QString& text, int width);
bool isSingleByte(const QString& ch);
// Blanks (spaces only) removed at both ends, as the system's Trim does.
QString TrimSpaces(const QString& s);
QString PadLeft(const QString& s, int n);
QString TileName(int number, int suit);
// Smallest positive wealth rate of the four seats, 0 when none.
int32_t getMinWealthRate();

// Per-seat wealth rates from the player details (filled by the dispatcher).
extern int32_t SeatWealthRate[4];
