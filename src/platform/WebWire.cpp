#include "platform/WebWire.h"

#include <QDataStream>
#include <QIODevice>
#include <QUrl>
#include <QtEndian>

namespace WebWire {

QByteArray Pack(Kind kind, quint32 panel, const QByteArray& fields) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << quint32(0) << quint8(kind) << panel;
    out.append(fields);
    qToBigEndian(quint32(out.size() - 4), out.data());
    return out;
}

bool Take(QByteArray& buf, std::vector<Message>& out) {
    qsizetype at = 0;
    while (buf.size() - at >= 4) {
        const quint32 len = qFromBigEndian<quint32>(buf.constData() + at);
        if (len < 5 || len > kMaxMessage) return false;
        if (buf.size() - at - 4 < qsizetype(len)) break;
        const char* p = buf.constData() + at + 4;
        out.push_back({Kind(quint8(p[0])), qFromBigEndian<quint32>(p + 1), QByteArray(p + 5, len - 5)});
        at += 4 + len;
    }
    buf.remove(0, at);
    return true;
}

bool AddressAllowed(const QString& url, const QString& host) {
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || host.isEmpty()) return false;
    if (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https")) return false;
    return u.userInfo().isEmpty() && u.host().compare(host, Qt::CaseInsensitive) == 0;
}

} // namespace WebWire
