#include "platform/WebBrowser.h"

#include "platform/WebWire.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QHash>
#include <QLocalSocket>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWheelEvent>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

using WebWire::Kind;

namespace {

bool g_engine = true;
QString g_program;
WebBrowser::Limits g_limits;
// The running helper's process group, for the table's exit.
std::atomic<pid_t> g_helperGroup{0};

template <class... T> QByteArray Fields(const T&... v) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    (s << ... << v);
    return out;
}

// The exit of the table runs no destructors: its helper, stopped or not, ends with it here.
void EndHelperAtExit() {
    if (const pid_t group = g_helperGroup.load()) {
        ::kill(-group, SIGKILL);
        ::kill(group, SIGKILL);
    }
}

// Reads a small file of /proc whole; false when it cannot be opened.
bool ReadProc(const std::string& path, std::string& out) {
    out.clear();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        out.append(buf, size_t(n));
    ::close(fd);
    return true;
}

// The fields of /proc/PID/stat after the command name, which may hold spaces and parentheses itself.
std::vector<std::string> StatFields(const std::string& stat) {
    std::vector<std::string> f;
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return f;
    size_t at = close + 1;
    while (at < stat.size()) {
        while (at < stat.size() && stat[at] == ' ')
            ++at;
        const size_t end = stat.find(' ', at);
        if (at < stat.size()) f.push_back(stat.substr(at, end == std::string::npos ? end : end - at));
        at = end == std::string::npos ? stat.size() : end;
    }
    return f;
}

std::vector<pid_t> Numbers(const std::string& text) {
    std::vector<pid_t> out;
    const char* p = text.c_str();
    while (*p) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p) {
            ++p;
            continue;
        }
        if (v > 0) out.push_back(pid_t(v));
        p = end;
    }
    return out;
}

std::vector<pid_t> Entries(const std::string& dir) {
    std::vector<pid_t> out;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (const dirent* e = ::readdir(d))
            if (const long v = std::strtol(e->d_name, nullptr, 10); v > 0) out.push_back(pid_t(v));
        ::closedir(d);
    }
    return out;
}

// The helper and every process under it: its engine's zygotes and their renderers. The kernel lists each
// thread's children; without that list every process's parent is looked up.
std::vector<pid_t> ProcessTree(pid_t root) {
    std::vector<pid_t> tree{root};
    std::string text;
    const std::string rootDir = "/proc/" + std::to_string(root);
    if (ReadProc(rootDir + "/task/" + std::to_string(root) + "/children", text)) {
        for (size_t i = 0; i < tree.size() && tree.size() < 4096; ++i) {
            const std::string dir = "/proc/" + std::to_string(tree[i]) + "/task";
            for (pid_t tid : Entries(dir))
                if (ReadProc(dir + "/" + std::to_string(tid) + "/children", text))
                    for (pid_t child : Numbers(text))
                        tree.push_back(child);
        }
        return tree;
    }
    QHash<pid_t, std::vector<pid_t>> children;
    for (pid_t pid : Entries("/proc")) {
        if (!ReadProc("/proc/" + std::to_string(pid) + "/stat", text)) continue;
        const std::vector<std::string> f = StatFields(text);
        if (f.size() > 1) children[pid_t(std::atol(f[1].c_str()))].push_back(pid);
    }
    for (size_t i = 0; i < tree.size() && tree.size() < 4096; ++i)
        for (pid_t child : children.value(tree[i]))
            tree.push_back(child);
    return tree;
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
    // The helper has said something since it started: its engine is up.
    bool Spoken() const { return spoken_; }
    qint64 Pid() const { return proc_ ? pid_ : 0; }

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
        // loses both ends at exec. The helper leads a process group of its own, so everything its engine
        // starts ends with it, and it dies with the table, also when stopped.
        const int child = sv[1];
        const pid_t table = ::getpid();
        proc_->setChildProcessModifier([child, table] {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != table) ::_exit(1);
            if (child == WebWire::kSocketFd)
                ::fcntl(child, F_SETFD, 0);
            else
                ::dup2(child, WebWire::kSocketFd);
        });
        static const bool atExit = std::at_quick_exit(EndHelperAtExit) == 0;
        (void)atExit;
        proc_->start();
        const bool started = proc_->waitForStarted(5000);
        ::close(sv[1]);
        if (!started) {
            ::close(sv[0]);
            proc_->kill();
            delete proc_;
            proc_ = nullptr;
            return false;
        }
        pid_ = pid_t(proc_->processId());
        g_helperGroup = pid_;
        spoken_ = false;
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
        // Once the helper is collected its number may be anyone's: the exit no longer kills that group.
        connect(proc_, &QProcess::finished, this, [] { g_helperGroup = 0; });
        used_.clear();
        lastTicks_.clear();
        sampled_.start();
        watchBackup_.start();
        if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) {
            connect(d, &QAbstractEventDispatcher::aboutToBlock, this, &WebHelperLink::wokeUp,
                    Qt::UniqueConnection);
            connect(d, &QAbstractEventDispatcher::awake, this, &WebHelperLink::wokeUp, Qt::UniqueConnection);
        }
        return true;
    }

    void Send(Kind kind, quint32 panel, const QByteArray& fields = {}) {
        if (sock_) sock_->write(WebWire::Pack(kind, panel, fields));
    }

    // The helper died, hangs, speaks nonsense or takes too much: it goes, and every panel with a page
    // hears of it.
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
    explicit WebHelperLink(QObject* parent) : QObject(parent) {
        // The watch rides on the wake-ups the table has anyway (its main tick wakes it at least once a
        // second); only when nothing wakes the table does a timer of its own.
        watchBackup_.setSingleShot(true);
        watchBackup_.setInterval(1500);
        connect(&watchBackup_, &QTimer::timeout, this, &WebHelperLink::sample);
    }

    // The table's event loop woke or is about to sleep: once a second the helper is looked at, as an
    // event of its own (a drop does not belong inside the event loop's own step).
    void wokeUp() {
        if (!proc_ || samplePosted_ || sampled_.elapsed() < 900) return;
        samplePosted_ = true;
        QMetaObject::invokeMethod(this, &WebHelperLink::sample, Qt::QueuedConnection);
    }

    void stop(int graceMs) {
        QProcess* proc = std::exchange(proc_, nullptr);
        QLocalSocket* sock = std::exchange(sock_, nullptr);
        buf_.clear();
        ++generation_;
        watchBackup_.stop();
        if (QAbstractEventDispatcher* d = QAbstractEventDispatcher::instance()) d->disconnect(this);
        if (sock) {
            sock->disconnect(this);
            sock->abort();
            sock->deleteLater();
        }
        if (proc) {
            proc->disconnect(this);
            const pid_t group = std::exchange(pid_, 0);
            if (graceMs <= 0 || !proc->waitForFinished(graceMs)) {
                // The group goes while its leader still holds the number (a helper that ended by itself
                // leaves nothing: its engine's processes end with their link to it).
                if (group > 0 && proc->state() != QProcess::NotRunning) ::kill(-group, SIGKILL);
                proc->kill();
            }
            proc->waitForFinished(1000);
            proc->deleteLater();
        }
        g_helperGroup = 0;
    }

    // Processor time and private memory of the helper with everything under it. Pages that loop or
    // allocate without end (in a hidden panel too) cost the table's player a core or the machine's memory.
    void sample() {
        samplePosted_ = false;
        if (!proc_) return;
        watchBackup_.start();
        const qint64 elapsedMs = sampled_.restart();
        static const long tick = ::sysconf(_SC_CLK_TCK) > 0 ? ::sysconf(_SC_CLK_TCK) : 100;
        static const long page = ::sysconf(_SC_PAGESIZE) > 0 ? ::sysconf(_SC_PAGESIZE) : 4096;
        QHash<pid_t, qint64> ticks;
        qint64 used = 0, memory = 0;
        std::string text;
        for (pid_t pid : ProcessTree(pid_)) {
            const std::string dir = "/proc/" + std::to_string(pid);
            if (!ReadProc(dir + "/stat", text)) continue;
            const std::vector<std::string> f = StatFields(text);
            if (f.size() < 13) continue;
            const qint64 t = std::atoll(f[11].c_str()) + std::atoll(f[12].c_str());
            ticks.insert(pid, t);
            used += std::max<qint64>(0, t - lastTicks_.value(pid, 0));
            if (ReadProc(dir + "/statm", text)) {
                const std::vector<pid_t> m = Numbers(text);
                // Resident less what files and shared memory hold: the process's own.
                if (m.size() >= 3 && m[1] > m[2]) memory += qint64(m[1] - m[2]) * page;
            }
        }
        lastTicks_ = ticks;
        used_.push_back({elapsedMs, used * 1000 / tick});
        qint64 covered = 0, cpuMs = 0;
        for (const auto& [ms, cpu] : used_) {
            covered += ms;
            cpuMs += cpu;
        }
        while (used_.size() > 1 && covered - used_.front().first >= g_limits.cpuWindowMs) {
            covered -= used_.front().first;
            cpuMs -= used_.front().second;
            used_.pop_front();
        }
        const qint64 allowedMs = std::max<qint64>(covered, g_limits.cpuWindowMs) * g_limits.cpuPercent / 100;
        if (cpuMs > allowedMs || memory > g_limits.memoryBytes) Drop();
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
            if (!spoken_) {
                // The cold start is over: the silences and load deadlines count from here.
                spoken_ = true;
                const QList<WebBrowser*> waiting = panels_.values();
                for (WebBrowser* b : waiting)
                    b->helperUp();
            }
            if (m.panel == 0) {
                if (m.kind == Kind::Ready && m.fields.isEmpty()) continue;
                Drop();
                return;
            }
            WebBrowser* b = panels_.value(m.panel);
            if (b && !b->received(quint8(m.kind), m.fields)) {
                Drop();
                return;
            }
        }
    }

    static inline QPointer<WebHelperLink> link_;
    QProcess* proc_ = nullptr;
    pid_t pid_ = 0;
    QLocalSocket* sock_ = nullptr;
    QByteArray buf_;
    QHash<quint32, WebBrowser*> panels_;
    quint32 lastId_ = 0;
    int generation_ = 0;
    bool spoken_ = false;
    QTimer watchBackup_;
    bool samplePosted_ = false;
    QElapsedTimer sampled_;
    QHash<pid_t, qint64> lastTicks_;
    std::deque<std::pair<qint64, qint64>> used_; // milliseconds sampled, processor milliseconds used
};

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent) {
    // Hovering links shows their look in the page.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    silence_ = new QTimer(this);
    silence_->setSingleShot(true);
    connect(silence_, &QTimer::timeout, this, [] { WebHelperLink::Instance()->Drop(); });
    // A page that never finishes loading (a script that loops before the load) takes a core for nothing.
    loadDeadline_ = new QTimer(this);
    loadDeadline_->setSingleShot(true);
    connect(loadDeadline_, &QTimer::timeout, this, [] { WebHelperLink::Instance()->Drop(); });
}

WebBrowser::~WebBrowser() {
    if (WebHelperLink* link = WebHelperLink::Existing()) link->Remove(id_);
}

void WebBrowser::SetEngineEnabled(bool on) {
    g_engine = on;
}

void WebBrowser::SetHelper(const QString& program) {
    g_program = program;
    if (WebHelperLink* link = WebHelperLink::Existing()) link->End();
}

void WebBrowser::SetLimits(const Limits& limits) {
    g_limits = limits;
}

qint64 WebBrowser::HelperPid() {
    WebHelperLink* link = WebHelperLink::Existing();
    return link ? link->Pid() : 0;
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
    loading_ = true;
    link->Send(Kind::Navigate, id_, Fields(url, AllowedHost, qint32(width()), qint32(height()), isVisible()));
    // A helper that has not spoken yet is still starting its engine, which a slow machine takes long for.
    if (link->Spoken()) {
        silence_->start(g_limits.silentMs);
        loadDeadline_->start(g_limits.loadMs);
    } else {
        silence_->start(g_limits.startMs);
        loadDeadline_->stop();
    }
}

void WebBrowser::helperUp() {
    if (!active_) return;
    if (silence_->isActive()) silence_->start(g_limits.silentMs);
    if (loading_) loadDeadline_->start(g_limits.loadMs);
}

bool WebBrowser::received(quint8 kind, const QByteArray& fields) {
    silence_->stop();
    QDataStream in(fields);
    switch (Kind(kind)) {
    case Kind::Frame: {
        qint32 w = 0, h = 0;
        QByteArray px;
        in >> w >> h >> px;
        if (in.status() != QDataStream::Ok || w <= 0 || h <= 0 || w > WebWire::kMaxSide ||
            h > WebWire::kMaxSide || px.size() != qsizetype(w) * h * 4)
            return false;
        frame_ =
            QImage(reinterpret_cast<const uchar*>(px.constData()), w, h, w * 4, QImage::Format_RGB32).copy();
        update();
        return true;
    }
    case Kind::Started:
        // Also a page's own navigation has to end in a load.
        loading_ = true;
        if (!loadDeadline_->isActive()) loadDeadline_->start(g_limits.loadMs);
        return true;
    case Kind::Loaded: {
        bool ok = false;
        qint32 status = 0;
        in >> ok >> status;
        if (in.status() != QDataStream::Ok) return false;
        loading_ = false;
        loadDeadline_->stop();
        loaded(ok, status);
        return true;
    }
    case Kind::Url: {
        QString url;
        in >> url;
        if (in.status() != QDataStream::Ok) return false;
        pageUrl_ = url;
        return true;
    }
    case Kind::ContextMenu:
        if (onContextMenu) onContextMenu();
        return true;
    case Kind::Ended: {
        // The renderer died (out of memory, killed, crashed): the page is gone, its last picture with it.
        qint32 status = 0, code = 0;
        in >> status >> code;
        if (in.status() != QDataStream::Ok) return false;
        helperLost();
        return true;
    }
    default:
        return false;
    }
}

void WebBrowser::forget() {
    active_ = false;
    loading_ = false;
    silence_->stop();
    loadDeadline_->stop();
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

// A panel out of sight has its page hidden in the helper: the engine throttles it and no frames come.
void WebBrowser::showEvent(QShowEvent*) {
    if (active_) WebHelperLink::Instance()->Send(Kind::Shown, id_, Fields(true));
}

void WebBrowser::hideEvent(QHideEvent*) {
    if (active_) WebHelperLink::Instance()->Send(Kind::Shown, id_, Fields(false));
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
