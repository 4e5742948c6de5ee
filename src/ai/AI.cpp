#include "ai/AI.h"

int16_t SeenTiles[4][10] = {};
