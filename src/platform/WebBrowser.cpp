#include "platform/WebBrowser.h"

#include "platform/WebWire.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QHash>
#include <QLocalSocket>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWheelEvent>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

using WebWire::Kind;

namespace {

bool g_engine = true;
QString g_program;
int g_silentMs = 5000;

template <class... T> QByteArray Fields(const T&... v) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    (s << ... << v);
    return out;
}

} // namespace

// The table's one page helper and the socket pair to it; every panel of the table talks through it.
class WebHelperLink : public QObject {
  public:
    static WebHelperLink* Existing() { return link_; }
    static WebHelperLink* Instance() {
        if (!link_) link_ = new WebHelperLink(QCoreApplication::instance());
        return link_;
    }
    quint32 Add(WebBrowser* b) {
        panels_.insert(++lastId_, b);
        return lastId_;
    }
    void Remove(quint32 id) { panels_.remove(id); }

    // Starts the helper when none runs; false when it cannot start.
    bool Ensure() {
        if (proc_) return true;
        int sv[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) return false;
        proc_ = new QProcess(this);
        proc_->setProgram(g_program.isEmpty()
                              ? QCoreApplication::applicationDirPath() + QStringLiteral("/tesmor-web")
                              : g_program);
        // The helper writes nothing anyone reads; the table writes no log either.
        proc_->setStandardInputFile(QProcess::nullDevice());
        proc_->setStandardOutputFile(QProcess::nullDevice());
        proc_->setStandardErrorFile(QProcess::nullDevice());
        // Only the helper gets the other end, as a fixed descriptor; every other child of the table
        // loses both ends at exec.
        const int child = sv[1];
        proc_->setChildProcessModifier([child] {
            if (child == WebWire::kSocketFd)
                ::fcntl(child, F_SETFD, 0);
            else
                ::dup2(child, WebWire::kSocketFd);
        });
        proc_->start();
        const bool started = proc_->waitForStarted(g_silentMs);
        ::close(sv[1]);
        if (!started) {
            ::close(sv[0]);
            proc_->kill();
            delete proc_;
            proc_ = nullptr;
            return false;
        }
        sock_ = new QLocalSocket(this);
        sock_->setSocketDescriptor(sv[0]);
        // Queued, and only for this helper: a report of an earlier one must not end its successor.
        const int generation = ++generation_;
        const auto lost = [this, generation] {
            if (generation == generation_) Drop();
        };
        connect(sock_, &QLocalSocket::readyRead, this, &WebHelperLink::read);
        connect(sock_, &QLocalSocket::disconnected, this, lost, Qt::QueuedConnection);
        connect(proc_, &QProcess::finished, this, lost, Qt::QueuedConnection);
        return true;
    }

    void Send(Kind kind, quint32 panel, const QByteArray& fields = {}) {
        if (sock_) sock_->write(WebWire::Pack(kind, panel, fields));
    }

    // The helper died, hangs or speaks nonsense: it goes, and every panel with a page hears of it.
    void Drop() {
        if (!proc_) return;
        stop(0);
        QList<QPointer<WebBrowser>> lost;
        for (WebBrowser* b : std::as_const(panels_))
            if (b->active_) lost.append(b);
        for (const QPointer<WebBrowser>& b : lost)
            if (b) b->helperLost();
    }

    // Ends the helper without a word to the panels: their pages are simply gone.
    void End() {
        stop(0);
        for (WebBrowser* b : std::as_const(panels_))
            b->forget();
    }

    ~WebHelperLink() override {
        // Closing the socket is the helper's signal to end; it gets a moment to close its engine.
        stop(1000);
    }

  private:
    explicit WebHelperLink(QObject* parent) : QObject(parent) {}

    void stop(int graceMs) {
        QProcess* proc = std::exchange(proc_, nullptr);
        QLocalSocket* sock = std::exchange(sock_, nullptr);
        buf_.clear();
        ++generation_;
        if (sock) {
            sock->disconnect(this);
            sock->abort();
            sock->deleteLater();
        }
        if (proc) {
            proc->disconnect(this);
            if (graceMs <= 0 || !proc->waitForFinished(graceMs)) proc->kill();
            proc->waitForFinished(1000);
            proc->deleteLater();
        }
    }

    void read() {
        buf_ += sock_->readAll();
        std::vector<WebWire::Message> in;
        if (!WebWire::Take(buf_, in)) {
            Drop();
            return;
        }
        const int generation = generation_;
        for (const WebWire::Message& m : in) {
            // A panel's handler may have dropped the helper meanwhile.
            if (generation != generation_) return;
            if (WebBrowser* b = panels_.value(m.panel)) b->received(quint8(m.kind), m.fields);
        }
    }

    static inline QPointer<WebHelperLink> link_;
    QProcess* proc_ = nullptr;
    QLocalSocket* sock_ = nullptr;
    QByteArray buf_;
    QHash<quint32, WebBrowser*> panels_;
    quint32 lastId_ = 0;
    int generation_ = 0;
};

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent) {
    // Hovering links shows their look in the page.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    silence_ = new QTimer(this);
    silence_->setSingleShot(true);
    connect(silence_, &QTimer::timeout, this, [] { WebHelperLink::Instance()->Drop(); });
}

WebBrowser::~WebBrowser() {
    if (WebHelperLink* link = WebHelperLink::Existing()) link->Remove(id_);
}

void WebBrowser::SetEngineEnabled(bool on) {
    g_engine = on;
}

void WebBrowser::SetHelper(const QString& program, int silentMs) {
    g_program = program;
    g_silentMs = silentMs;
    if (WebHelperLink* link = WebHelperLink::Existing()) link->End();
}

bool WebBrowser::IsAllowed(const QString& url) const {
    return WebWire::AddressAllowed(url, AllowedHost);
}

void WebBrowser::Navigate(const QString& url) {
    if (!IsAllowed(url)) return;
    LocationURL = url;
    if (!g_engine) return;
    // The browser engine will not run as root with its sandbox on; the sandbox is switched off only by
    // the one who runs the program, never here. Without an engine the page counts as not loaded.
    // The failure comes after the caller has placed and shown the panel, as a page's own error would.
    const auto fail = [this] {
        QMetaObject::invokeMethod(
            this, [this] { loaded(false, 0); }, Qt::QueuedConnection);
    };
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        fail();
        return;
    }
    WebHelperLink* link = WebHelperLink::Instance();
    if (!id_) id_ = link->Add(this);
    if (!link->Ensure()) {
        fail();
        return;
    }
    active_ = true;
    link->Send(Kind::Navigate, id_, Fields(url, AllowedHost, qint32(width()), qint32(height())));
    silence_->start(g_silentMs);
}

void WebBrowser::received(quint8 kind, const QByteArray& fields) {
    silence_->stop();
    QDataStream in(fields);
    switch (Kind(kind)) {
    case Kind::Frame: {
        qint32 w = 0, h = 0;
        QByteArray px;
        in >> w >> h >> px;
        if (in.status() != QDataStream::Ok || w <= 0 || h <= 0 || w > WebWire::kMaxSide ||
            h > WebWire::kMaxSide || px.size() != qsizetype(w) * h * 4)
            return;
        frame_ =
            QImage(reinterpret_cast<const uchar*>(px.constData()), w, h, w * 4, QImage::Format_RGB32).copy();
        update();
        return;
    }
    case Kind::Loaded: {
        bool ok = false;
        qint32 status = 0;
        in >> ok >> status;
        if (in.status() == QDataStream::Ok) loaded(ok, status);
        return;
    }
    case Kind::Url:
        in >> pageUrl_;
        return;
    case Kind::ContextMenu:
        if (onContextMenu) onContextMenu();
        return;
    default:
        return;
    }
}

void WebBrowser::forget() {
    active_ = false;
    silence_->stop();
    frame_ = QImage();
    pageUrl_.clear();
    update();
}

void WebBrowser::helperLost() {
    forget();
    loaded(false, 0);
}

void WebBrowser::loaded(bool ok, int httpStatus) {
    if (ok && httpStatus < 400) {
        if (onDocumentComplete) onDocumentComplete();
    } else {
        if (onNavigateError) onNavigateError();
    }
    if (onDownloadComplete) onDownloadComplete();
}

void WebBrowser::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A blank page until the first pixels come, as a browser shows one.
    p.fillRect(rect(), Qt::white);
    if (!frame_.isNull()) p.drawImage(0, 0, frame_);
}

void WebBrowser::resizeEvent(QResizeEvent*) {
    if (active_)
        WebHelperLink::Instance()->Send(Kind::Resize, id_, Fields(qint32(width()), qint32(height())));
}

void WebBrowser::forwardMouse(QMouseEvent* e) {
    e->accept();
    if (!active_) return;
    WebHelperLink::Instance()->Send(Kind::Mouse, id_,
                                    Fields(qint32(e->type()), e->position().x(), e->position().y(),
                                           qint32(e->button()), qint32(e->buttons()),
                                           qint32(e->modifiers())));
}

void WebBrowser::mousePressEvent(QMouseEvent* e) {
    forwardMouse(e);
}
void WebBrowser::mouseReleaseEvent(QMouseEvent* e) {
    forwardMouse(e);
}
void WebBrowser::mouseDoubleClickEvent(QMouseEvent* e) {
    forwardMouse(e);
}
void WebBrowser::mouseMoveEvent(QMouseEvent* e) {
    forwardMouse(e);
}

void WebBrowser::wheelEvent(QWheelEvent* e) {
    e->accept();
    if (!active_) return;
    WebHelperLink::Instance()->Send(Kind::Wheel, id_,
                                    Fields(e->position().x(), e->position().y(), qint32(e->angleDelta().x()),
                                           qint32(e->angleDelta().y()), qint32(e->buttons()),
                                           qint32(e->modifiers())));
}

void WebBrowser::contextMenuEvent(QContextMenuEvent* e) {
    // The page's own request comes back from the helper; the table shows no menu of its own here.
    e->accept();
}
