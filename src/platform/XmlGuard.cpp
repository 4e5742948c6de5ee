#include "platform/XmlGuard.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace XmlGuard {

std::optional<QByteArray> ReadCapped(const QString& path, qint64 maxBytes) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > maxBytes) return std::nullopt;
    // The size may change between the check and the read: read one byte past the cap to see.
    QByteArray text = f.read(maxBytes + 1);
    if (text.size() > maxBytes) return std::nullopt;
    return text;
}

bool ShallowEnough(const QByteArray& text, int maxDepth) {
    QXmlStreamReader r(text);
    int depth = 0;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        if (t == QXmlStreamReader::StartElement && ++depth > maxDepth) return false;
        if (t == QXmlStreamReader::EndElement) --depth;
    }
    return true;
}

QHash<QString, QDomElement> ChildrenByName(const QDomElement& parent) {
    QHash<QString, QDomElement> out;
    for (QDomElement c = parent.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (!out.contains(c.tagName())) out.insert(c.tagName(), c);
    return out;
}

} // namespace XmlGuard
