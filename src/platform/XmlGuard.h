#pragma once
// Guards for the XML files a server or a deployment hands the client: a size cap and a nesting bound,
// both checked before a document is built, and one walk over an element's children, so that neither a
// large nor a deep nor a long file can hold the table's only thread.
#include <QByteArray>
#include <QDomElement>
#include <QHash>
#include <QString>
#include <optional>

namespace XmlGuard {

// The whole file when it exists and holds at most maxBytes; nothing otherwise.
std::optional<QByteArray> ReadCapped(const QString& path, qint64 maxBytes);
// One linear pass over the text: false when elements nest deeper than maxDepth. A malformed text passes;
// it is the document reader's to refuse.
bool ShallowEnough(const QByteArray& text, int maxDepth);
// The first child element of each name, from one walk over the children.
QHash<QString, QDomElement> ChildrenByName(const QDomElement& parent);

} // namespace XmlGuard
