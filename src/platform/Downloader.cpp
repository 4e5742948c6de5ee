#include "platform/Downloader.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

Downloader::Downloader(QObject* parent) : QObject(parent), nam_(new QNetworkAccessManager(this)) {}

Downloader::~Downloader() {
    Cancel();
}

bool Downloader::Fetchable(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

bool Downloader::Get(const QUrl& url, const QString& filePath, qint64 maxBytes, int timeoutMs, Done done) {
    if (reply_ || !Fetchable(url)) return false;
    auto* file = new QFile(filePath, this);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        delete file;
        return false;
    }
    file_ = file;
    max_ = maxBytes;
    written_ = 0;
    tooBig_ = false;
    done_ = std::move(done);
    QNetworkRequest req(url);
    // Redirects may only stay on http/https and never step down from https.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setTransferTimeout(timeoutMs);
    reply_ = nam_->get(req);
    connect(reply_, &QNetworkReply::readyRead, this, &Downloader::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &Downloader::onFinished);
    return true;
}

void Downloader::Cancel() {
    release();
    done_ = nullptr;
}

void Downloader::release() {
    if (QNetworkReply* r = reply_) {
        reply_ = nullptr;
        r->disconnect(this);
        r->abort();
        r->deleteLater();
    }
    if (file_) {
        file_->close();
        delete file_;
        file_ = nullptr;
    }
}

void Downloader::onReadyRead() {
    if (!reply_ || !file_ || tooBig_) return;
    const QByteArray piece = reply_->readAll();
    if (written_ + piece.size() > max_) {
        // Past the cap: the transfer ends here, whatever the server means to send.
        tooBig_ = true;
        reply_->abort();
        return;
    }
    if (file_->write(piece) != piece.size()) {
        Result r;
        r.error = QStringLiteral("cannot write %1").arg(file_->fileName());
        finish(r);
        return;
    }
    written_ += piece.size();
}

void Downloader::onFinished() {
    if (!reply_) return;
    if (!tooBig_ && reply_->error() == QNetworkReply::NoError) onReadyRead();
    if (!reply_) return; // a write failure finished it already
    Result r;
    r.status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.bytes = written_;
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
    if (!r.ok && r.error.isEmpty()) r.error = reply_->errorString();
    finish(r);
}

void Downloader::finish(Result r) {
    Done done = std::move(done_);
    release();
    if (done) done(r);
}
