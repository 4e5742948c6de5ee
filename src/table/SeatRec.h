#pragma once
// Seat records of the table (the part the link code reads until the table model lands).
#include <QString>
#include <cstdint>

struct SeatRec {
    QString name;
    uint8_t seat = 0; // server seat bit 1, 2, 4, 8 (0 until seated)
};

extern SeatRec custom[4];

extern int16_t InGame;
extern int16_t HandStarted;
extern int16_t KouPaiDone;
extern int16_t BlinkImg;
extern int16_t PropScorePending;
