/*
 * Defines the chat state shared between handlers and senders; ResetChatState repeats the start
 * values below, so a changed initial value must be changed twice.
 */
#include "chat/ChatState.h"

int16_t sbox_flag = 0;
QString WhisperPrefix;
int16_t WhisperSeat = 0;
QString BackspaceText;
int16_t BackspaceInPrefix = 0;
int16_t EmoPage[1] = {1};
int64_t DBQ_click_time = 0;
int16_t OptChanged[5] = {0, 0, 0, 0, 0};

void ResetChatState() {
    sbox_flag = 0;
    WhisperPrefix.clear();
    WhisperSeat = 0;
    BackspaceText.clear();
    BackspaceInPrefix = 0;
    EmoPage[0] = 1;
    DBQ_click_time = 0;
    for (int16_t& f : OptChanged)
        f = 0;
}
