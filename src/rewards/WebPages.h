#pragma once
// The game centre's web pages: addresses on the web host of the settings, opened in the desktop's
// browser. The host setting is a bare host name (pages open over http) or an http:// or https://
// address of the host alone; anything else opens nothing.
#include <QString>
#include <QUrl>

namespace WebPages {

// The member page address, built by the first click of either member-page button; kept for the process.
extern QString VipPageUrl;

// "WebHost" of the settings as scheme and host (and port), empty when the setting is not such an address.
QString HostBase();
// The page at that path (with its query already percent-encoded) on the web host; invalid when the
// host setting is unusable.
QUrl Page(const QByteArray& encodedPathAndQuery);
// The signed member page for that account and ticket: values percent-encoded (code page 936 bytes),
// signed with the MD5 of account, ticket and the salt of the settings.
QUrl MemberPage(const QString& user, const QString& ticket);
// Builds VipPageUrl from the command line's account and ticket when it is still empty, then opens it.
void OpenMemberPage();
// The exchange page "/duihuan".
void OpenExchangePage();

} // namespace WebPages
