#pragma once
// What an advert panel of the table and its page helper (tesmor-web) say to each other over the socket pair
// the table hands the helper as descriptor 3. A message is its length (32 bits, big-endian), then its kind,
// the panel it is about and its fields, all written with QDataStream.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace WebWire {

enum class Kind : quint8 {
    // table to helper
    Navigate = 1, // url, allowed host, width, height, shown
    Resize,       // width, height
    Mouse,        // event type, x, y, button, buttons, modifiers
    Wheel,        // x, y, angle delta x, angle delta y, buttons, modifiers
    Shown,        // shown: a hidden panel's page is hidden in the helper too and sends no frames
    StopLoad,     // the page stops loading what it still waits for and stays
    // helper to table
    Frame = 64,  // width, height, RGB32 pixels
    Started,     // the page began to load
    Loaded,      // ok, HTTP status (0 when none)
    Url,         // the address the page shows now
    ContextMenu, // the page asked for its context menu (never shown)
    Ready,       // panel 0: the browser engine is up (the helper's first message)
    Ended,       // the page's renderer ended: termination status, exit code
    DomReady,    // the document the table asked for has been parsed
};

constexpr int kSocketFd = 3;
// Panels are small; a frame larger than this is a broken stream.
constexpr int kMaxSide = 4096;
constexpr quint32 kMaxMessage = kMaxSide * kMaxSide * 4 + 64;

// A frame's fields begin with its width, height and the pixels' byte count.
constexpr int kFrameHeader = 12;

struct Message {
    Kind kind;
    quint32 panel;
    QByteArray fields;
    qsizetype size = 0; // of the fields on the wire: more than fields.size() for a frame passed over
};

QByteArray Pack(Kind kind, quint32 panel, const QByteArray& fields = {});
// Moves the complete messages at the front of buf to out; false when the stream is malformed. Of a
// panel's frames only the last in buf is copied whole: the earlier ones keep their header alone.
bool Take(QByteArray& buf, std::vector<Message>& out);

// Only http and https addresses on the host (case-insensitive), without user names, are opened.
bool AddressAllowed(const QString& url, const QString& host);

} // namespace WebWire
