#include "platform/WebBrowser.h"

#include <QUrl>

void WebBrowser::Navigate(const QString& url) {
    const QUrl u(url);
    if (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https")) return;
    LocationURL = url;
}
