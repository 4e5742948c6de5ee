#pragma once
// The HTTP download control: one GET of an http or https address, the body streamed into a file, with
// a size cap, an idle time-out and an overall deadline; the completion arrives on the UI loop.
#include "platform/SafeFile.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

class Downloader : public QObject {
    Q_OBJECT
  public:
    struct Result {
        bool ok = false;  // a whole body arrived with status 200 and within the cap
        int status = 0;   // the HTTP status, 0 when none arrived
        qint64 bytes = 0; // bytes written to the file
        QString error;    // why it failed
    };
    using Done = std::function<void(const Result&)>;

    explicit Downloader(QObject* parent = nullptr);
    ~Downloader() override;

    // Starts the transfer; false (and no completion) when the address is not http or https or a
    // transfer already runs. timeoutMs counts silence only. The body goes into a new file of the
    // target's folder (created exclusively) that replaces whatever stands at filePath once the body is
    // whole, so nothing there, a link included, is ever written through; on failure filePath is left as
    // it was. A redirect may only stay on the address's host.
    bool Get(const QUrl& url, const QString& filePath, qint64 maxBytes, int timeoutMs, Done done);
    // The same into the entry name of folder: the body's file is made, renamed and, on failure, removed
    // through the folder as it was opened, whatever stands at its path meanwhile.
    bool Get(const QUrl& url, const SafeFile::Folder& folder, const QString& name, qint64 maxBytes,
             int timeoutMs, Done done);
    // The most a transfer may take from Get to its end, however the server paces it (0: no limit);
    // applies to the transfers started after it.
    void SetDeadline(int ms) { deadlineMs_ = ms; }
    static constexpr int kDefaultDeadlineMs = 120000;
    // Why the last Get said false.
    const QString& Refusal() const { return refusal_; }
    // Ends a running transfer without its completion.
    void Cancel();
    bool Running() const { return reply_ != nullptr; }

    static bool Fetchable(const QUrl& url);

  private:
    void onReadyRead();
    void onFinished();
    void onRedirected(const QUrl& to);
    void onDeadline();
    void finish(Result r);
    void release();

    QNetworkAccessManager* nam_;
    QNetworkReply* reply_ = nullptr;
    SafeFile::Folder folder_; // the target's folder, held until the end
    int file_ = -1;           // the body's file in it
    QString fileName_;
    QString target_;
    QUrl origin_;
    QTimer* deadline_;
    int deadlineMs_ = kDefaultDeadlineMs;
    qint64 max_ = 0;
    qint64 written_ = 0;
    bool tooBig_ = false;
    Done done_;
    QString refusal_;
};
