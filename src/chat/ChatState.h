#pragma once
#include <cstdint>

// Received quick phrases may be shown in speech boxes.
extern int16_t sbox_flag;
