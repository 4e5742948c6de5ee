#pragma once
// State of the chat senders and the chat windows, shared with the table window's handlers.
#include <QString>
#include <cstdint>

// Received quick phrases may be shown in speech boxes.
extern int16_t sbox_flag;

// Whisper: armed while WhisperPrefix is not empty ("你对" + target's user name + "说: "); WhisperSeat is then
// the target's seat bit. A portrait click arms it; the next line, phrase or emoticon sent ends it.
extern QString WhisperPrefix;
extern int16_t WhisperSeat;
// The box text at a Backspace that stood inside the whisper prefix; the next change drops the prefix.
extern QString BackspaceText;
extern int16_t BackspaceInPrefix;

// Emoticon picker: the page shown (1 to 3) and the tick count of the last accepted click (0 none yet).
extern int16_t EmoPage[1];
extern int64_t DBQ_click_time;

// Settings window: rows switched an odd number of times since it was last closed by its buttons.
extern int16_t OptChanged[5];

// Puts every variable of this header back to its start value.
void ResetChatState();
