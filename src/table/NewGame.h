#pragma once
// New-hand preparation of the table (the routines the link code calls).

namespace NewGame {
void ResetDeskTiles();
void ClearDesk();
void InitGameData();
} // namespace NewGame
