#pragma once
// The HTTP download control: one GET of an http or https address, the body streamed into a file, with
// a size cap and a time-out; the completion arrives on the UI loop.
#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;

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
    // transfer already runs. The file is created or truncated; on failure it may hold a partial body.
    bool Get(const QUrl& url, const QString& filePath, qint64 maxBytes, int timeoutMs, Done done);
    // Ends a running transfer without its completion.
    void Cancel();
    bool Running() const { return reply_ != nullptr; }

    static bool Fetchable(const QUrl& url);

  private:
    void onReadyRead();
    void onFinished();
    void finish(Result r);
    void release();

    QNetworkAccessManager* nam_;
    QNetworkReply* reply_ = nullptr;
    QFile* file_ = nullptr;
    qint64 max_ = 0;
    qint64 written_ = 0;
    bool tooBig_ = false;
    Done done_;
};
