#pragma once
// Per-hand resets of the table.
namespace NewGame {
void ResetDeskTiles();
void ClearDesk();
void InitGameData();
void InitGameData2();
} // namespace NewGame
