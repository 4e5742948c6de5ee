#pragma once
// Resource pictures compiled into the program: resource id to GIF (or PNG sheet) bytes.
// The bytes live in Qt's resource system under ":/pictures/<id>"; decoded images are cached by id.
#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <functional>

namespace PictureStore {

bool Has(int id);
QByteArray Bytes(int id); // empty when the id has no picture
QImage Image(int id);     // first frame; null when the id has no picture
// The picture's size read from its header, nothing decoded; invalid when the id has no readable picture.
QSize Size(int id);
QPixmap Pixmap(int id); // cached; null when the id has no picture
void ClearCache();

// Tests: ids for which `exists` answers true give a small blank stand-in picture when the store has none,
// so that code showing pictures can be checked before the pictures are drawn.
void InstallStandIns(std::function<bool(int)> exists);
void UninstallStandIns();

} // namespace PictureStore
