#include "table/NewGame.h"

#include "table/SeatRec.h"

namespace NewGame {
void ResetDeskTiles() {}
void ClearDesk() {}
void InitGameData() {
    WinSeat = -1;
    for (int i = 0; i < 4; ++i) {
        FinalScore[i] = 0;
        FenInfo[i][16] = 0;
    }
}
void InitGameData2() {
    InitGameData();
}
} // namespace NewGame
