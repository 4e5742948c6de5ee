#pragma once
// The layers of the table picture, lowest first: the tiles (and the dice); the windows the player opens on
// it (the shop, the rules, the winner list, the match panels); the offers the player must answer (the claim
// buttons, the chow and kong choices, the koupai buttons); the notices the server puts up (the contest
// notice). The table raises its controls as a hand goes on; each raise or show leaves every shown control
// of a higher layer above it, in the order they had among themselves. The pop-up windows the player opens
// over the table window cannot lie under a control of it: the shown offers are cut out of them instead.
#include <QRegion>
#include <functional>

class QWidget;

namespace TableLayers {

// A control of the table itself (a tile picture, a die, the start countdown, a claim picture, a ready mark,
// the bank button): raising or showing it never puts it above a shown window, offer or notice.
void KeepUnderWindows(QWidget* tile);
// A window on the table picture that the player opens: above the tiles.
void KeepOverTiles(QWidget* window);
// An offer with a deadline: above the windows on the table, and seen through the pop-ups over it.
void KeepOverWindows(QWidget* offer);
// A control that is an offer only at times (the start/continue button and the clock of its countdown): an
// offer while it shows and `offered` holds, a control of the table otherwise; looked at again whenever it
// shows, hides, moves, rises or is enabled or disabled.
void KeepOverWindowsWhile(QWidget* control, std::function<bool()> offered);
// Looks again at such a control after a change of its condition that the control itself does not see.
void OfferChanged(QWidget* control);
// A notice the server puts up: above the offers too, so its own buttons are never covered.
void KeepOverOffers(QWidget* notice);
// A pop-up window the player opens over the table window: the shown offers show through it.
void KeepUnderOffers(QWidget* popup);
// An offer or a notice: what a window that keeps itself in front leaves above it.
bool AboveWindows(const QWidget* w);
// Where the table's own pictures are covered, in screen coordinates: every shown window, offer and notice on
// a table and every shown pop-up over it. What is drawn over the tiles alone (a speech bubble) leaves it out.
QRegion OverTiles();

} // namespace TableLayers
