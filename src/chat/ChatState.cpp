#include "chat/ChatState.h"

int16_t sbox_flag = 0;
