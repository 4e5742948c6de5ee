#pragma once
// Guards for the XML files a server or a deployment hands the client: a size cap, a nesting bound, a bound
// on the attributes of one element and on what entities and declared defaults add, no declarations of
// elements or attributes, all checked before a document is built, and one walk over an element's children, so
// that neither a large nor a deep nor a long nor a crafted file can hold the table's only thread.
#include <QByteArray>
#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QString>
#include <optional>

namespace XmlGuard {

// No element of the files read here has more than a dozen attributes.
constexpr int kMaxAttributes = 256;

// Why a text was not read; None when it was.
enum class Refusal {
    None,
    Missing,        // no file at the name
    Unreadable,     // not a regular file, or one above the cap or that we may not read
    TooLarge,       // a text above the cap
    BadEncoding,    // bytes the declared or detected encoding does not decode
    Declarations,   // element or attribute declarations, or parameter entities, in the document type
    CrowdedTag,     // a tag with more than kMaxAttributes '=', counted in the text before the reader
    ReaderError,    // any error of the reader, the entity bound's included
    TooDeep,        // elements nested deeper than the bound
    ManyAttributes, // an element the reader reports with more than kMaxAttributes attributes
    TooMuchText,    // more than the cap once entities and declared defaults are spelt out
    NoDocument,     // the document refused what the check passed
};

// A few words for an operator's log.
const char* Describe(Refusal why);

// The whole file when it is a regular file (a FIFO or device is never opened blocking) holding at most
// maxBytes; nothing otherwise.
std::optional<QByteArray> ReadCapped(const QString& path, qint64 maxBytes);
// The document of a text, read the way the check read it, or nothing: a text above maxBytes, one whose
// document type declares elements or attributes or uses parameter entities (none of the files read here
// needs a document type, and the reader's handling of those declarations takes time by the square of
// their number, then by their number at every start tag), one with an error of the reader, elements
// nested deeper than maxDepth, an element with more than kMaxAttributes attributes, or more than maxBytes
// characters of names, values and text once entities and declared default attributes are spelt out.
// why, when given, gets the reason.
std::optional<QDomDocument> Parse(const QByteArray& text, qint64 maxBytes, int maxDepth,
                                  Refusal* why = nullptr);
// ReadCapped, then Parse.
std::optional<QDomDocument> Load(const QString& path, qint64 maxBytes, int maxDepth, Refusal* why = nullptr);
// The first child element of each name, from one walk over the children.
QHash<QString, QDomElement> ChildrenByName(const QDomElement& parent);

} // namespace XmlGuard
