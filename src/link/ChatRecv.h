#pragma once
// The command-19 step of the decoder: props frames, quick phrases, emoticons and chat lines.
// Runs inside Jiema with the frame in Msg and its header in Rinfo.

namespace ChatRecv {
void OnChatFrame();
}
