#include "link/ChatRecv.h"

namespace ChatRecv {
// The chat window and its lists are not built yet; a chat frame is decoded and then left alone.
void OnChatFrame() {}
} // namespace ChatRecv
