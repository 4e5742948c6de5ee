#pragma once
// Guards for the XML files a server or a deployment hands the client: a size cap, a nesting bound, a bound
// on the attributes of one element and on what entities and declared defaults add, all checked before a
// document is built, and one walk over an element's children, so that neither a large nor a deep nor a
// long nor a crafted file can hold the table's only thread.
#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QString>
#include <optional>

namespace XmlGuard {

// No element of the files read here has more than a dozen attributes.
constexpr int kMaxAttributes = 256;

// The whole file when it exists and holds at most maxBytes; nothing otherwise.
std::optional<QByteArray> ReadCapped(const QString& path, qint64 maxBytes);
// The document of a text, read the way the check read it, or nothing: a text above maxBytes, one with an
// error of the reader, elements nested deeper than maxDepth, an element with more than kMaxAttributes
// attributes, or more than maxBytes characters of names, values and text once entities and declared
// default attributes are spelt out.
std::optional<QDomDocument> Parse(const QByteArray& text, qint64 maxBytes, int maxDepth);
// ReadCapped, then Parse.
std::optional<QDomDocument> Load(const QString& path, qint64 maxBytes, int maxDepth);
// The first child element of each name, from one walk over the children.
QHash<QString, QDomElement> ChildrenByName(const QDomElement& parent);

} // namespace XmlGuard
