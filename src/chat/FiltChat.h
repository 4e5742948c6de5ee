#pragma once
// The banned-word filter of received chat.
#include <QString>
#include <QStringList>

namespace FiltChat {
// The words removed, in the order they are removed (exact case).
const QStringList& BannedWords();
// The text with every occurrence of every banned word removed, one word after another.
QString FiltChat(const QString& text);
} // namespace FiltChat
