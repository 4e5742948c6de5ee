#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>

// One GIF from one or more frames of equal size: a shared palette by median cut, pixels with alpha below
// half become the transparent colour; more than one frame makes a looping animation, delay in 1/100 s.
// Returns empty bytes on failure.
QByteArray EncodeGif(const QList<QImage>& frames, int delayCs);
