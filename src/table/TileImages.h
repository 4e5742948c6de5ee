#pragma once
// Tile pictures on the tile images, hand sorting and the local hand lookups.
#include <cstdint>

// Shows tile picture index pic (0..179) in MJ_Image(img) (0..135) and makes it visible; anything out of
// range, or a picture that is missing, leaves the image as it was.
void SetMJImage(int img, int pic);
// Sorts the n concealed slots from First of custom(seat) (筒, 万, 条, honours; ascending) and redraws them.
// Once the wild tile is known the local hand redraws only the tiles that moved, unless redrawAll is set.
void SortMJ(int seat, int n, bool redrawAll = false);
// Lookups over the local concealed range First .. First + sum - 1.
bool isMyMJImage(int img);
int16_t getMyMJIndex(int img);
