#pragma once
// Opening a web page in the desktop's browser (the shell's "Open" of an address). Only http and https
// addresses are handed on; tests switch the desktop off and read what would have opened.
#include <QList>
#include <QUrl>

namespace Desktop {

// Hands the address to the desktop; false (and nothing opens) unless it is an http or https address
// with a host.
bool OpenWebPage(const QUrl& url);

// Tests: while recording, addresses are kept in Opened instead of reaching the desktop.
void SetRecording(bool on);
extern QList<QUrl> Opened;

} // namespace Desktop
