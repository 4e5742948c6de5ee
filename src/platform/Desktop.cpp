/*
 * Passes web addresses on to the desktop, or collects them in a list while recording.
 */
#include "platform/Desktop.h"

#include <QDesktopServices>

namespace Desktop {

QList<QUrl> Opened;

namespace {
bool g_recording = false;
}

void SetRecording(bool on) {
    g_recording = on;
    // Cleared on both switches, so Opened has to be read before recording is turned off.
    Opened.clear();
}

bool OpenWebPage(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    if (g_recording) {
        Opened.push_back(url);
        return true;
    }
    return QDesktopServices::openUrl(url);
}

} // namespace Desktop
