/*
 * Streams one HTTP body at a time into a staging file and renames it over the target once it is
 * whole. Get makes the file before the request starts; the reply's signals then fill it, judge
 * redirects and end the transfer. Each ending that reports a result goes through finish, which
 * settles the file, calls release and then runs the callback. A non-null reply_ marks a running
 * transfer, and the handlers return early once release has cleared it.
 */
#include "platform/Downloader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// The last system call's error in words (a full disk, a read-only folder).
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

Downloader::Downloader(QObject* parent)
    : QObject(parent), nam_(new QNetworkAccessManager(this)), deadline_(new QTimer(this)) {
    deadline_->setSingleShot(true);
    connect(deadline_, &QTimer::timeout, this, &Downloader::onDeadline);
}

Downloader::~Downloader() {
    Cancel();
}

bool Downloader::Fetchable(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool Downloader::Get(const QUrl& url, const QString& filePath, qint64 maxBytes, int timeoutMs, Done done) {
    const QFileInfo info(filePath);
    return Get(url, SafeFile::Folder::At(info.absolutePath()), info.fileName(), maxBytes, timeoutMs,
               std::move(done));
}

bool Downloader::Get(const QUrl& url, const SafeFile::Folder& folder, const QString& name, qint64 maxBytes,
                     int timeoutMs, Done done) {
    if (reply_) {
        refusal_ = QStringLiteral("a transfer runs");
        return false;
    }
    if (!Fetchable(url) || name.isEmpty()) {
        refusal_ = QStringLiteral("not an http or https address of a file");
        return false;
    }
    SafeFile::Folder own = folder.Duplicate();
    // A fresh name of the target's folder, opened with O_EXCL: it cannot be anything that stood there.
    const int fd = own.CreateFresh(QStringLiteral(".dl-"), 0600, &fileName_);
    if (fd < 0) {
        refusal_ = QStringLiteral("cannot make a file in %1: %2").arg(folder.Path(), systemError());
        return false;
    }
    folder_ = std::move(own);
    file_ = fd;
    target_ = name;
    origin_ = url;
    max_ = maxBytes;
    written_ = 0;
    tooBig_ = false;
    done_ = std::move(done);
    QNetworkRequest req(url);
    // Each redirect is judged by onRedirected.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    req.setTransferTimeout(timeoutMs);
    reply_ = nam_->get(req);
    connect(reply_, &QNetworkReply::readyRead, this, &Downloader::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &Downloader::onFinished);
    connect(reply_, &QNetworkReply::redirected, this, &Downloader::onRedirected);
    if (deadlineMs_ > 0) deadline_->start(deadlineMs_);
    return true;
}

void Downloader::Cancel() {
    release();
    done_ = nullptr;
}

void Downloader::release() {
    deadline_->stop();
    if (QNetworkReply* r = reply_) {
        // Cleared and disconnected before the abort, because abort emits finished at once and
        // would otherwise re-enter onFinished.
        reply_ = nullptr;
        r->disconnect(this);
        r->abort();
        // release can run inside one of the reply's own signals, so the deletion is left to the
        // event loop.
        r->deleteLater();
    }
    if (file_ >= 0) {
        // The staging file goes, unless it was moved into place.
        ::close(file_);
        file_ = -1;
        folder_.Remove(fileName_);
    }
    folder_ = SafeFile::Folder();
}

// A redirect may stay on the address's host, on http or https, and never step down from https: the
// address names the host the body comes from.
void Downloader::onRedirected(const QUrl& to) {
    if (!reply_) return;
    // The target may be relative, so it is resolved against the current address; host and scheme
    // are then compared with the first address, not with the previous hop.
    const QUrl next = reply_->url().resolved(to);
    const bool down = origin_.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
                      next.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) != 0;
    if (!Fetchable(next) || down || next.host().compare(origin_.host(), Qt::CaseInsensitive) != 0) {
        Result r;
        r.error = QStringLiteral("redirected to %1").arg(next.toDisplayString(QUrl::RemoveUserInfo));
        finish(r);
        return;
    }
    // Under the user-verified policy the reply waits for this signal before it follows the
    // redirect.
    emit reply_->redirectAllowed();
}

void Downloader::onDeadline() {
    if (!reply_) return;
    Result r;
    r.status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.bytes = written_;
    r.error = QStringLiteral("not complete after %1 ms").arg(deadlineMs_);
    finish(r);
}

void Downloader::onReadyRead() {
    if (!reply_ || file_ < 0 || tooBig_) return;
    const QByteArray piece = reply_->readAll();
    // Checked before writing, so the file stays within the cap: with max_ 100 and 90 written, a
    // piece of 10 passes, while one of 11 ends the transfer and none of it is written.
    if (written_ + piece.size() > max_) {
        // Past the cap: the transfer ends here, whatever the server means to send.
        tooBig_ = true;
        // abort emits finished, so onFinished reports the oversize; tooBig_ has to be set by then.
        reply_->abort();
        return;
    }
    if (!SafeFile::WriteAll(file_, piece)) {
        Result r;
        r.error = QStringLiteral("cannot write %1: %2").arg(fileName_, systemError());
        finish(r);
        return;
    }
    written_ += piece.size();
}

void Downloader::onFinished() {
    if (!reply_) return;
    // Data may still be buffered when finished arrives; this last read can itself pass the cap or
    // fail to write.
    if (!tooBig_ && reply_->error() == QNetworkReply::NoError) onReadyRead();
    if (!reply_) return; // a write failure finished it already
    Result r;
    r.status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.bytes = written_;
    // The order matters: a 404 also sets a network error but is reported by its status, while
    // status 0 means no response came and the error string has to serve.
    if (tooBig_)
        r.error = QStringLiteral("body larger than %1 bytes").arg(max_);
    else if (reply_->error() != QNetworkReply::NoError && r.status == 0)
        r.error = reply_->errorString();
    else if (r.status != 200)
        r.error = QStringLiteral("status %1").arg(r.status);
    else if (!Fetchable(reply_->url()))
        r.error = QStringLiteral("redirected away from http");
    else
        r.ok = reply_->error() == QNetworkReply::NoError;
    // A connection lost in the middle of a 200 body lands here: ok is false and no branch above
    // gave a reason.
    if (!r.ok && r.error.isEmpty()) r.error = reply_->errorString();
    finish(r);
}

void Downloader::finish(Result r) {
    // Taken out first and called last, after release: the callback then finds no transfer running
    // and may start another Get.
    Done done = std::move(done_);
    if (r.ok && file_ >= 0) {
        // rename(2) replaces the name itself, never what a link there points to.
        const bool closed = ::close(file_) == 0;
        // With file_ at -1, release neither closes it again nor removes the staging name.
        file_ = -1;
        if (!closed || !folder_.Rename(fileName_, target_)) {
            // Read before Remove, which may change errno.
            const QString why = systemError();
            folder_.Remove(fileName_);
            r.ok = false;
            r.error = QStringLiteral("cannot write %1: %2").arg(target_, why);
        }
    }
    release();
    if (done) done(r);
}
