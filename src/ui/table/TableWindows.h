#pragma once
// The table window's pop-up windows and side panels as its handlers use them: hidden by name, the chat log
// placed and shown, the props plug-in told of a window opened or closed.
#include <cstddef>
#include <initializer_list>

namespace TableWindows {

// Hides each named window or table panel that exists and is shown (names as the windows' object names).
void HideAll(std::initializer_list<const char*> names);
// Shows the chat log on top, over the lower part of the table.
void ShowChatLog();
// Tells the plug-in, then closes the exit dialog or opens it with the warning of the moment (the toolbar's
// exit button also closes the result sheet and the history).
void ToggleExit(bool closeSheets);
// The hand's start disables toolbar buttons 0 to 2; once the hand is settled they take clicks again (but
// start/continue while watching).
void OfferToolbar();
// Tells a loaded props plug-in that a table window opened or closed (setbankstate 2).
void NotifyBank();

} // namespace TableWindows

// The entry of ResAnNiu that toolbar button 0 to 8 shows, normal or hover (button 2: start before the first
// hand of the login, continue after).
size_t ToolbarPicture(int button, bool hover);
