/*
 * Frames the byte stream between the table and a page helper, and decides which addresses may be
 * opened. Pack puts a length, a kind and a panel number before the fields; Take cuts received
 * bytes back into such messages. No state is kept here: an unfinished message waits in the
 * caller's buffer.
 */
#include "platform/WebWire.h"

#include <QDataStream>
#include <QHash>
#include <QIODevice>
#include <QUrl>
#include <QtEndian>
#include <algorithm>

namespace WebWire {

QByteArray Pack(Kind kind, quint32 panel, const QByteArray& fields) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << quint32(0) << quint8(kind) << panel;
    out.append(fields);
    // The length leaves out its own four bytes: 3 bytes of fields make 12 in all, so 8 replaces
    // the zero.
    qToBigEndian(quint32(out.size() - 4), out.data());
    return out;
}

bool Take(QByteArray& buf, std::vector<Message>& out) {
    struct Head {
        qsizetype at;
        quint32 len;
    };
    std::vector<Head> heads;
    bool ok = true;
    qsizetype at = 0;
    while (buf.size() - at >= 4) {
        const quint32 len = qFromBigEndian<quint32>(buf.constData() + at);
        // Kind and panel alone take 5 bytes. Messages ahead of a bad length are still handed out.
        if (len < 5 || len > kMaxMessage) {
            ok = false;
            break;
        }
        if (buf.size() - at - 4 < qsizetype(len)) break;
        heads.push_back({at, len});
        at += 4 + len;
    }
    // A frame that a later one of its panel replaces is never looked at: its pixels are not copied.
    std::vector<bool> replaced(heads.size(), false);
    QHash<quint32, size_t> lastFrame;
    for (size_t i = 0; i < heads.size(); ++i) {
        const char* p = buf.constData() + heads[i].at + 4;
        if (Kind(quint8(p[0])) != Kind::Frame) continue;
        const quint32 panel = qFromBigEndian<quint32>(p + 1);
        if (auto it = lastFrame.find(panel); it != lastFrame.end()) replaced[*it] = true;
        lastFrame.insert(panel, i);
    }
    for (size_t i = 0; i < heads.size(); ++i) {
        const char* p = buf.constData() + heads[i].at + 4;
        const qsizetype size = heads[i].len - 5;
        const qsizetype copied = replaced[i] ? std::min<qsizetype>(size, kFrameHeader) : size;
        // The full size goes along, so a receiver can tell a frame cut to its header from a whole
        // one.
        out.push_back({Kind(quint8(p[0])), qFromBigEndian<quint32>(p + 1), QByteArray(p + 5, copied), size});
    }
    buf.remove(0, at);
    return ok;
}

bool AddressAllowed(const QString& url, const QString& host) {
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || host.isEmpty()) return false;
    if (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https")) return false;
    // The whole host must match, so a subdomain is refused.
    return u.userInfo().isEmpty() && u.host().compare(host, Qt::CaseInsensitive) == 0;
}

} // namespace WebWire
