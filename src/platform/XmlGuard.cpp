#include "platform/XmlGuard.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <algorithm>

namespace XmlGuard {

namespace {

// The text as characters, decoded as the reader decodes bytes: a byte-order mark or the zero bytes of
// UTF-16 and UTF-32 first, then the encoding the XML declaration names, else UTF-8. Badly encoded bytes
// are refused, as the reader refuses them. The check and the document then read the same characters, so
// they cannot see two different texts.
std::optional<QString> decoded(const QByteArray& text) {
    QStringDecoder d;
    if (const auto e = QStringConverter::encodingForData(text, u'<')) {
        d = QStringDecoder(*e);
    } else {
        static const QRegularExpression declared(
            QStringLiteral("^<\\?xml\\s[^>]*?\\bencoding\\s*=\\s*[\"']([A-Za-z][A-Za-z0-9._:-]*)[\"']"));
        const QRegularExpressionMatch m = declared.match(QString::fromLatin1(text.left(512)));
        d = m.hasMatch() ? QStringDecoder(m.captured(1).toLatin1().constData())
                         : QStringDecoder(QStringConverter::Utf8);
    }
    if (!d.isValid()) return std::nullopt;
    QString s = d.decode(text);
    if (d.hasError()) return std::nullopt;
    return s;
}

// The index just past the first `end` from `from`, or the end of the text.
qsizetype past(QStringView s, qsizetype from, QStringView end) {
    const qsizetype k = s.indexOf(end, from);
    return k < 0 ? s.size() : k + end.size();
}

bool at(QStringView s, qsizetype i, QStringView what) {
    return s.sliced(i).startsWith(what);
}

// Past a "<!" declaration (a document type with its internal subset): quoted literals, and the subset's
// comments and processing instructions, may hold any bracket or '>'.
qsizetype pastDeclaration(QStringView s, qsizetype i) {
    int depth = 0;
    for (qsizetype j = i + 2; j < s.size();) {
        const QChar c = s[j];
        if (c == u'"' || c == u'\'') {
            j = past(s, j + 1, QStringView(&c, 1));
        } else if (depth > 0 && at(s, j, u"<!--")) {
            j = past(s, j + 4, u"-->");
        } else if (depth > 0 && at(s, j, u"<?")) {
            j = past(s, j + 2, u"?>");
        } else {
            if (c == u'[') ++depth;
            if (c == u']') --depth;
            if (c == u'>' && depth <= 0) return j + 1;
            ++j;
        }
    }
    return s.size();
}

// Whether no tag holds more than kMaxAttributes '=' outside quotes. The reader compares every attribute
// of an element with every other one before it hands the element over, which takes time by the square
// of their number: this count comes before the reader. It skips comments, CDATA sections, processing
// instructions and declarations as the reader does, so it counts at least the attributes of every
// element the reader meets in the text; one made by an entity is a short one and is counted by the walk.
bool fewAttributes(QStringView s) {
    qsizetype i = 0;
    while (i < s.size()) {
        if (s[i] != u'<') {
            ++i;
        } else if (at(s, i, u"<!--")) {
            i = past(s, i + 4, u"-->");
        } else if (at(s, i, u"<![CDATA[")) {
            i = past(s, i + 9, u"]]>");
        } else if (at(s, i, u"<?")) {
            i = past(s, i + 2, u"?>");
        } else if (at(s, i, u"<!")) {
            i = pastDeclaration(s, i);
        } else {
            int count = 0;
            QChar quote;
            for (++i; i < s.size(); ++i) {
                const QChar c = s[i];
                if (!quote.isNull()) {
                    if (c == quote) quote = QChar();
                } else if (c == u'"' || c == u'\'') {
                    quote = c;
                } else if (c == u'=') {
                    if (++count > kMaxAttributes) return false;
                } else if (c == u'>') {
                    break;
                }
            }
            ++i;
        }
    }
    return true;
}

// How many characters one reference to a named entity (in the document or in its declarations) may
// expand to, so that all of them together add at most maxBytes. Never above the reader's own default.
int entityLimit(QStringView s, qint64 maxBytes) {
    qint64 refs = 1;
    for (qsizetype i = 0; i < s.size(); ++i)
        if (s[i] == u'%' || (s[i] == u'&' && (i + 1 == s.size() || s[i + 1] != u'#'))) ++refs;
    return static_cast<int>(std::min<qint64>(maxBytes / refs, 4096));
}

// The one reader set-up, for the check and for the document alike: no namespace processing (a prefix is
// part of the name, as the loaders look names up), and the entity bound.
void setUp(QXmlStreamReader& r, const QString& chars, int entityLimit) {
    r.setNamespaceProcessing(false);
    r.setEntityExpansionLimit(entityLimit);
    r.addData(chars);
}

// One linear pass: false at a reader error, too deep a nesting, too many attributes on an element, or
// more characters than maxBytes in what the document would hold (entities and the defaults a declaration
// adds to every element make that more than the text).
bool withinBounds(QXmlStreamReader& r, qint64 maxBytes, int maxDepth) {
    int depth = 0;
    qint64 held = 0;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (++depth > maxDepth) return false;
            const QXmlStreamAttributes attributes = r.attributes();
            if (attributes.size() > kMaxAttributes) return false;
            held += r.qualifiedName().size() + 1;
            for (const QXmlStreamAttribute& a : attributes)
                held += a.qualifiedName().size() + a.value().size() + 1;
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        case QXmlStreamReader::DTD:
            held += 1;
            for (const QXmlStreamEntityDeclaration& e : r.entityDeclarations())
                held += e.name().size() + e.value().size() + e.systemId().size() + e.publicId().size() + 1;
            for (const QXmlStreamNotationDeclaration& n : r.notationDeclarations())
                held += n.name().size() + n.systemId().size() + n.publicId().size() + 1;
            break;
        case QXmlStreamReader::ProcessingInstruction:
            held += r.processingInstructionTarget().size() + r.processingInstructionData().size() + 1;
            break;
        default:
            held += r.name().size() + r.text().size() + 1;
            break;
        }
        if (held > maxBytes) return false;
    }
    return !r.hasError();
}

} // namespace

std::optional<QByteArray> ReadCapped(const QString& path, qint64 maxBytes) {
    if (path.isEmpty() || !QFileInfo(path).isFile()) return std::nullopt;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > maxBytes) return std::nullopt;
    // The size may change between the check and the read: read one byte past the cap to see.
    QByteArray text = f.read(maxBytes + 1);
    if (text.size() > maxBytes) return std::nullopt;
    return text;
}

std::optional<QDomDocument> Parse(const QByteArray& text, qint64 maxBytes, int maxDepth) {
    if (text.size() > maxBytes) return std::nullopt;
    const std::optional<QString> chars = decoded(text);
    if (!chars || !fewAttributes(*chars)) return std::nullopt;
    const int limit = entityLimit(*chars, maxBytes);
    QXmlStreamReader check;
    setUp(check, *chars, limit);
    if (!withinBounds(check, maxBytes, maxDepth)) return std::nullopt;
    QXmlStreamReader reader;
    setUp(reader, *chars, limit);
    QDomDocument doc;
    if (!doc.setContent(&reader, false)) return std::nullopt;
    return doc;
}

std::optional<QDomDocument> Load(const QString& path, qint64 maxBytes, int maxDepth) {
    const std::optional<QByteArray> text = ReadCapped(path, maxBytes);
    if (!text) return std::nullopt;
    return Parse(*text, maxBytes, maxDepth);
}

QHash<QString, QDomElement> ChildrenByName(const QDomElement& parent) {
    QHash<QString, QDomElement> out;
    for (QDomElement c = parent.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (!out.contains(c.tagName())) out.insert(c.tagName(), c);
    return out;
}

} // namespace XmlGuard
