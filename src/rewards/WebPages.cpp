/*
 * Builds the addresses of the member and exchange pages from the configured host and opens them
 * through Desktop. HostBase checks the setting, Page appends an encoded path, and an empty result
 * stands for failure at both steps.
 */
#include "rewards/WebPages.h"

#include "link/LinkState.h"
#include "match/Mod_Md5.h"
#include "platform/Desktop.h"
#include "platform/Settings.h"

#include <QStringEncoder>

namespace WebPages {

QString VipPageUrl;

namespace {

QByteArray gbk(const QString& s) {
    QStringEncoder enc("GBK");
    return enc.encode(s);
}

// Shared with the web server; a deployment sets its own.
QString salt() {
    return Settings::Get(QStringLiteral("WebSalt"), QStringLiteral("tesmorvq"));
}

} // namespace

QString HostBase() {
    QString v = Settings::Get(QStringLiteral("WebHost"), QStringLiteral("www.tesmor.com")).trimmed();
    if (!v.contains(QLatin1String("://"))) v = QStringLiteral("http://") + v;
    const QUrl u(v, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return QString();
    if (!u.userInfo().isEmpty() || u.hasQuery() || u.hasFragment() ||
        (!u.path().isEmpty() && u.path() != "/"))
        return QString();
    return u.adjusted(QUrl::RemovePath).toString(QUrl::FullyEncoded);
}

QUrl Page(const QByteArray& encodedPathAndQuery) {
    const QString base = HostBase();
    if (base.isEmpty()) return QUrl();
    return QUrl::fromEncoded(base.toLatin1() + encodedPathAndQuery, QUrl::StrictMode);
}

QUrl MemberPage(const QString& user, const QString& ticket) {
    // The digest covers the raw user and ticket followed by the salt, in that order;
    // percent-encoding is applied only to the query values.
    const QString sig = Mod_Md5::MD5String(user + ticket + salt());
    return Page("/chongzhi/member.php?l=" + gbk(user).toPercentEncoding() +
                "&z=" + gbk(ticket).toPercentEncoding() + "&m=" + sig.toLatin1());
}

void OpenMemberPage() {
    // An address already present is used as it is. A newly built one is kept for later calls, but
    // an invalid one is not, so the next call tries again.
    if (VipPageUrl.trimmed().isEmpty()) {
        const QUrl u = MemberPage(CmdLineUser, UserTicket);
        if (u.isValid()) VipPageUrl = u.toString(QUrl::FullyEncoded);
    }
    if (!VipPageUrl.isEmpty())
        Desktop::OpenWebPage(QUrl::fromEncoded(VipPageUrl.toLatin1(), QUrl::StrictMode));
}

void OpenExchangePage() {
    Desktop::OpenWebPage(Page("/duihuan"));
}

} // namespace WebPages
