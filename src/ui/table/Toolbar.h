#pragma once
// The toolbar's start/continue (ready) button, shared by the button, the end-of-hand countdown of the main
// tick and the places that offer the button again.
class MainForm;

namespace Toolbar {

// Declares the local player ready for the coming hand: the sheets go (one still waiting is not put up), the
// button is spent, the table is cleared once, command 16 is queued and the seat-shuffle display starts when
// the server announced one.
// The button's own checks (another player left, button spent) are the caller's.
void MakeReady(MainForm& mf);

// The start/continue button is on offer again; the send, chat and start/continue buttons take clicks.
void OfferReadyButton();

// While watching the start/continue button takes no press: it is drawn dimmed from the moment the command
// line says so (the toolbar is laid out before that).
void LockReadyWhileWatching();

// Puts the start/continue button's picture right: the start pair before the first hand of the login, the
// continue pair otherwise; the hover picture only while the pointer is on it.
void ShowReadyPicture();

} // namespace Toolbar
