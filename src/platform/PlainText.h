#pragma once
// Texts from outside (frames, configuration files, downloads, the command line) are shown as typed.
// Qt's labels, message boxes and tooltips lay a text that begins like a tag out as rich text, and rich
// text loads the <img> sources it names from the disk, whole, on the table's thread; nested tables cost
// twice as much a level. Every label of the client is made through here.
#include <QLabel>
#include <QString>
#include <type_traits>

namespace PlainText {

// A control of type T on parent; a label among them shows its text as typed.
template <class T> T* New(QWidget* parent) {
    T* c = new T(parent);
    if constexpr (std::is_base_of_v<QLabel, T>) c->setTextFormat(Qt::PlainText);
    return c;
}

// A label showing its texts as typed (the format is set before the text, which is never laid out as markup).
QLabel* Label(QWidget* parent);
QLabel* Label(const QString& text, QWidget* parent);

// A tooltip that shows text as typed. Qt judges by the text itself whether a tooltip is rich; one it
// would read as markup is handed over escaped, in a wrapper of our own that keeps its spaces and line
// breaks as a plain tooltip does.
QString Tip(const QString& text);

} // namespace PlainText
