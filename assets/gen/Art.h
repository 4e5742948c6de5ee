#pragma once
// The drawing routines of the generator, one per kind of picture.
#include <QImage>
#include <QList>

#include "../PictureTable.h"

QImage DrawTile(int index); // tile picture index 0 to 179

// Every frame of one picture of the table (one for a still picture; the whole sheet for a PNG frame sheet).
QList<QImage> DrawPicture(const Pictures::Entry& pic);
int FrameDelayCs(const Pictures::Entry& pic); // delay between the frames of an animated GIF
