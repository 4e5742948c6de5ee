#include "table/NewGame.h"

namespace NewGame {
void ResetDeskTiles() {}
void ClearDesk() {}
void InitGameData() {}
} // namespace NewGame
