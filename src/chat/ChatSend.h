#pragma once
// The three senders of chat (typed line, quick phrase, emoticon) and the chat windows' toolbar buttons.
#include <QString>
#include <cstdint>

namespace ChatSend {

// The chat line as "N说道: body", or, when whisper is set, as the whisper "N对X说: body".
QString Said(const QString& body, bool whisper);
// The chat box's line as Enter sends it: at most one line per 800 ms (a faster one is dropped with a
// notice in the log), nothing while watching, nothing for an empty box or one holding only the prefix.
void SendTypedLine();
// Quick phrase `row` (from 0) of list 1 or 2, whose text is `phrase`; ends the whisper.
void SendPhrase(int list, int row, const QString& phrase);
// The boss key of the chat box and the system lines: hides the chat windows and the table.
void BossKey(bool closeCard);

// Toolbar buttons: 0 sends the chat line (under the chat box's checks, but also while watching), 1 toggles
// the chat log, 3 opens the settings, 7 the rules.
void ToolbarSend();
// Opening the log from the chat-log button also hides the phrase window.
void ToolbarChatLog(bool hidePhrases = false);
void ToolbarSettings();
void ToolbarRules();
// Where the chat log opens over the table.
void PlaceTalk();

} // namespace ChatSend
