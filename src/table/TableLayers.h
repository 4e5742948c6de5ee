#pragma once
// The table picture's windows (the shop, the rules, the winner list, the match panels, the contest notice)
// lie above every tile picture: the table raises tiles as a hand goes on, and each raise leaves the shown
// windows above it, in the order they had among themselves.
class QWidget;

namespace TableLayers {

// A window on the table picture, kept above the tiles raised after it is shown.
void KeepOverTiles(QWidget* window);
// A tile picture: raising it never puts it above a shown window.
void KeepUnderWindows(QWidget* tile);

} // namespace TableLayers
