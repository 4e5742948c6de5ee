#include "platform/XmlGuard.h"
#include "platform/SafeFile.h"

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

// Whether a declaration may stand in a document type's internal subset: entity and notation declarations,
// comments and processing instructions only.
bool allowedInSubset(QStringView s, qsizetype j) {
    return at(s, j, u"<!ENTITY") || at(s, j, u"<!NOTATION");
}

// Past a "<!" declaration (a document type with its internal subset): quoted literals, and the subset's
// comments and processing instructions, may hold any bracket or '>'. *declares is set, and the scan
// stops there, when the subset holds anything but entity and notation declarations (attribute and
// element declarations, conditional sections) or a '%' outside literals: a parameter entity could
// bring declarations in.
qsizetype pastDeclaration(QStringView s, qsizetype i, bool* declares) {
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
            if (depth > 0 && (c == u'%' || (at(s, j, u"<!") && !allowedInSubset(s, j)))) {
                *declares = true;
                return j;
            }
            if (c == u'[') ++depth;
            if (c == u']') --depth;
            if (c == u'>' && depth <= 0) return j + 1;
            ++j;
        }
    }
    return s.size();
}

// Past the '>' of a tag whose name starts at i, or -1 when it holds more than kMaxAttributes '=' outside
// quotes. Plain indexing and one comparison for most characters: this loop sees most characters of a
// file, and the checked build counts every call and comparison.
qsizetype pastTag(QStringView s, qsizetype i) {
    const char16_t* chars = s.utf16();
    int count = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = chars[i];
        if (c > u'>') continue;
        if (c == u'"' || c == u'\'') {
            const qsizetype close = s.indexOf(QChar(c), i + 1);
            if (close < 0) return s.size() + 1;
            i = close;
        } else if (c == u'=') {
            if (++count > kMaxAttributes) return -1;
        } else if (c == u'>') {
            break;
        }
    }
    return i + 1;
}

// The check of the text before the reader sees it. Declarations: see pastDeclaration; the reader
// compares every attribute declaration with those before it and every start tag with all of them.
// CrowdedTag: a tag with more than kMaxAttributes '=' outside quotes; the reader compares every
// attribute of an element with every other one before it hands the element over, which takes time by
// the square of their number. The scan skips comments, CDATA sections, processing instructions and
// declarations as the reader does, so it counts at least the attributes of every element the reader
// meets in the text; one made by an entity is a short one and is counted by the walk.
Refusal scanText(QStringView s) {
    qsizetype i = 0;
    while (i < s.size()) {
        const QChar after = i + 1 < s.size() ? s[i + 1] : QChar();
        if (s[i] != u'<') {
            const qsizetype next = s.indexOf(u'<', i);
            i = next < 0 ? s.size() : next;
        } else if (after != u'!' && after != u'?') {
            i = pastTag(s, i + 1);
            if (i < 0) return Refusal::CrowdedTag;
        } else if (at(s, i, u"<!--")) {
            i = past(s, i + 4, u"-->");
        } else if (at(s, i, u"<![CDATA[")) {
            i = past(s, i + 9, u"]]>");
        } else if (at(s, i, u"<?")) {
            i = past(s, i + 2, u"?>");
        } else if (at(s, i, u"<!")) {
            bool declares = false;
            i = pastDeclaration(s, i, &declares);
            if (declares) return Refusal::Declarations;
        }
    }
    return Refusal::None;
}

// How many characters one reference to a named entity (in the document or in its declarations) may
// expand to, so that all of them together add at most maxBytes. Never above the reader's own default.
int entityLimit(QStringView s, qint64 maxBytes) {
    // Every '%', and every '&' but those of character references ("&#" cannot overlap itself).
    const qint64 refs = 1 + s.count(u'%') + s.count(u'&') - s.count(u"&#");
    return static_cast<int>(std::min<qint64>(maxBytes / refs, 4096));
}

// The one reader set-up, for the check and for the document alike: no namespace processing (a prefix is
// part of the name, as the loaders look names up), and the entity bound.
void setUp(QXmlStreamReader& r, const QString& chars, int entityLimit) {
    r.setNamespaceProcessing(false);
    r.setEntityExpansionLimit(entityLimit);
    r.addData(chars);
}

// One linear pass: a refusal at a reader error, too deep a nesting, too many attributes on an element, or
// more characters than maxBytes in what the document would hold (entities and the defaults a declaration
// adds to every element make that more than the text).
Refusal withinBounds(QXmlStreamReader& r, qint64 maxBytes, int maxDepth) {
    int depth = 0;
    qint64 held = 0;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::StartElement: {
            if (++depth > maxDepth) return Refusal::TooDeep;
            const QXmlStreamAttributes attributes = r.attributes();
            if (attributes.size() > kMaxAttributes) return Refusal::ManyAttributes;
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
        if (held > maxBytes) return Refusal::TooMuchText;
    }
    return r.hasError() ? Refusal::ReaderError : Refusal::None;
}

} // namespace

const char* Describe(Refusal why) {
    switch (why) {
    case Refusal::None:
        return "read";
    case Refusal::Missing:
        return "missing";
    case Refusal::Unreadable:
        return "not a regular file within the size cap";
    case Refusal::TooLarge:
        return "above the size cap";
    case Refusal::BadEncoding:
        return "badly encoded";
    case Refusal::Declarations:
        return "element or attribute declarations in its document type";
    case Refusal::CrowdedTag:
        return "a tag with too many attributes";
    case Refusal::ManyAttributes:
        return "an element with too many attributes";
    case Refusal::ReaderError:
        return "not well-formed";
    case Refusal::TooDeep:
        return "nested too deep";
    case Refusal::TooMuchText:
        return "too long once its entities are spelt out";
    case Refusal::NoDocument:
        return "no document";
    }
    return "refused";
}

std::optional<QByteArray> ReadCapped(const QString& path, qint64 maxBytes) {
    QByteArray text;
    if (path.isEmpty() || SafeFile::Read(path, maxBytes, &text) != SafeFile::Found::File) return std::nullopt;
    return text;
}

std::optional<QDomDocument> Parse(const QByteArray& text, qint64 maxBytes, int maxDepth, Refusal* why) {
    Refusal dummy;
    Refusal& verdict = why ? *why : dummy;
    verdict = Refusal::TooLarge;
    if (text.size() > maxBytes) return std::nullopt;
    verdict = Refusal::BadEncoding;
    const std::optional<QString> chars = decoded(text);
    if (!chars) return std::nullopt;
    verdict = scanText(*chars);
    if (verdict != Refusal::None) return std::nullopt;
    const int limit = entityLimit(*chars, maxBytes);
    QXmlStreamReader check;
    setUp(check, *chars, limit);
    verdict = withinBounds(check, maxBytes, maxDepth);
    if (verdict != Refusal::None) return std::nullopt;
    QXmlStreamReader reader;
    setUp(reader, *chars, limit);
    QDomDocument doc;
    verdict = Refusal::NoDocument;
    if (!doc.setContent(&reader, false)) return std::nullopt;
    verdict = Refusal::None;
    return doc;
}

std::optional<QDomDocument> Load(const QString& path, qint64 maxBytes, int maxDepth, Refusal* why) {
    QByteArray text;
    const SafeFile::Found found =
        path.isEmpty() ? SafeFile::Found::Nothing : SafeFile::Read(path, maxBytes, &text);
    if (found != SafeFile::Found::File) {
        if (why) *why = found == SafeFile::Found::Nothing ? Refusal::Missing : Refusal::Unreadable;
        return std::nullopt;
    }
    return Parse(text, maxBytes, maxDepth, why);
}

QHash<QString, QDomElement> ChildrenByName(const QDomElement& parent) {
    QHash<QString, QDomElement> out;
    for (QDomElement c = parent.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        if (!out.contains(c.tagName())) out.insert(c.tagName(), c);
    return out;
}

} // namespace XmlGuard
