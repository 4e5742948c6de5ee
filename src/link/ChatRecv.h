#pragma once
// The command-19 step of the decoder: props frames, quick phrases, emoticons and chat lines.
// Runs inside Jiema with the frame in Msg and its header in Rinfo.
#include <QString>

namespace ChatRecv {
void OnChatFrame();
// The two system lines under the table: a new line goes below the last one, the upper line scrolling out.
void ShowOnSystemLines(const QString& text);
} // namespace ChatRecv
