#include "platform/WebBrowser.h"

#include "platform/WebWire.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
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
#include <cstring>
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
// The running helpers' process groups, for the table's exit (the table has two panels).
constexpr int kHelperSlots = 8;
std::atomic<pid_t> g_helperGroups[kHelperSlots];
qint64 g_framesDecoded = 0;
// A helper draws one panel: the panel's number on the wire.
constexpr quint32 kPanel = 1;

template <class... T> QByteArray Fields(const T&... v) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    (s << ... << v);
    return out;
}

// The exit of the table runs no destructors: its helpers, stopped or not, end with it here.
void EndHelpersAtExit() {
    for (std::atomic<pid_t>& slot : g_helperGroups)
        if (const pid_t group = slot.load()) {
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

// A figure in kB of a /proc file of "name: value kB" lines, added to kb; false when it is not there.
bool Field(const std::string& text, const char* name, qint64& kb) {
    const size_t at = text.find(name);
    if (at == std::string::npos) return false;
    kb += std::atoll(text.c_str() + at + std::strlen(name));
    return true;
}

// Anonymous and shared memory resident in a process (the engine keeps decoded pictures in shared
// memory). A page shared with another process counts in both: cheap to read, never less than its share.
qint64 Resident(pid_t pid) {
    std::string text;
    qint64 kb = 0;
    if (ReadProc("/proc/" + std::to_string(pid) + "/status", text)) {
        Field(text, "\nRssAnon:", kb);
        Field(text, "\nRssShmem:", kb);
    }
    return kb << 10;
}

// The same with a page shared between processes in proportion, so over the helper's tree each counts
// once. The kernel walks the whole address space for it: read only when the cheap figure is too high.
qint64 Proportional(pid_t pid) {
    std::string text;
    qint64 kb = 0;
    if (ReadProc("/proc/" + std::to_string(pid) + "/smaps_rollup", text) && Field(text, "\nPss_Anon:", kb) &&
        Field(text, "\nPss_Shmem:", kb))
        return kb << 10;
    return Resident(pid);
}

} // namespace

// A panel's page helper and the socket pair to it. Each panel has its own, so whatever a page makes its
// helper do or hold (stores, workers, blobs, the drawing of its effects) is counted in that helper's
// processes alone and ends with them: a page never costs the other panel its page.
class WebHelperLink : public QObject {
  public:
    explicit WebHelperLink(WebBrowser* panel) : QObject(panel), panel_(panel) {
        links_.append(this);
        // The watch rides on the wake-ups the table has anyway (its main tick wakes it at least once a
        // second); only when nothing wakes the table does a timer of its own.
        watchBackup_.setSingleShot(true);
        watchBackup_.setInterval(1500);
        connect(&watchBackup_, &QTimer::timeout, this, &WebHelperLink::sample);
    }
    ~WebHelperLink() override {
        links_.removeOne(this);
        // Closing the socket is the helper's signal to end; it gets a moment to close its engine.
        stop(1000);
    }
    static void EndAll() {
        const QList<QPointer<WebHelperLink>> all(links_.begin(), links_.end());
        for (const QPointer<WebHelperLink>& link : all)
            if (link) link->End();
    }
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
        static const bool atExit = std::at_quick_exit(EndHelpersAtExit) == 0;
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
        slot_ = -1;
        for (int i = 0; i < kHelperSlots && slot_ < 0; ++i) {
            pid_t none = 0;
            if (g_helperGroups[i].compare_exchange_strong(none, pid_)) slot_ = i;
        }
        spoken_ = false;
        ready_ = false;
        rate_.start();
        rateMessages_ = 0;
        rateBytes_ = 0;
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
        connect(proc_, &QProcess::finished, this, [slot = slot_, pid = pid_] { Unslot(slot, pid); });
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

    void Send(Kind kind, const QByteArray& fields = {}) {
        if (sock_) sock_->write(WebWire::Pack(kind, kPanel, fields));
    }

    // The helper died, hangs, speaks nonsense or takes too much: it goes, and its panel's page with it.
    void Drop() {
        if (!proc_) return;
        stop(0);
        if (panel_->active_) panel_->helperLost();
    }

    // Ends the helper without a word to the panel: its page is simply gone.
    void End() {
        stop(0);
        panel_->forget();
    }

  private:
    static void Unslot(int slot, pid_t pid) {
        if (slot >= 0) g_helperGroups[slot].compare_exchange_strong(pid, 0);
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
            Unslot(std::exchange(slot_, -1), group);
        }
    }

    // Processor time and memory of the helper with everything under it. Pages that loop or allocate
    // without end (in a hidden panel too) cost the table's player a core or the machine's memory. All of
    // it is this panel's page's doing, wherever in the helper's processes it shows: the helper goes.
    void sample() {
        samplePosted_ = false;
        if (!proc_) return;
        watchBackup_.start();
        const qint64 elapsedMs = sampled_.restart();
        static const long tick = ::sysconf(_SC_CLK_TCK) > 0 ? ::sysconf(_SC_CLK_TCK) : 100;
        QHash<pid_t, qint64> ticks;
        qint64 cpuMs = 0, memory = 0;
        std::string text;
        for (pid_t pid : ProcessTree(pid_)) {
            const std::string dir = "/proc/" + std::to_string(pid);
            if (!ReadProc(dir + "/stat", text)) continue;
            const std::vector<std::string> f = StatFields(text);
            if (f.size() < 13) continue;
            const qint64 t = std::atoll(f[11].c_str()) + std::atoll(f[12].c_str());
            ticks.insert(pid, t);
            cpuMs += std::max<qint64>(0, t - lastTicks_.value(pid, 0)) * 1000 / tick;
            memory += Resident(pid);
        }
        if (memory > g_limits.memoryBytes) {
            memory = 0;
            for (auto it = ticks.cbegin(); it != ticks.cend(); ++it)
                memory += Proportional(it.key());
        }
        lastTicks_ = ticks;
        used_.push_back({elapsedMs, cpuMs});
        qint64 covered = 0, used = 0;
        for (const auto& s : used_) {
            covered += s.first;
            used += s.second;
        }
        while (used_.size() > 1 && covered - used_.front().first >= g_limits.cpuWindowMs) {
            covered -= used_.front().first;
            used -= used_.front().second;
            used_.pop_front();
        }
        const qint64 allowedMs = std::max<qint64>(covered, g_limits.cpuWindowMs) * g_limits.cpuPercent / 100;
        if (used > allowedMs || memory > g_limits.memoryBytes) Drop();
    }

    void read() {
        const QByteArray got = sock_->readAll();
        buf_ += got;
        std::vector<WebWire::Message> in;
        if (!WebWire::Take(buf_, in)) {
            Drop();
            return;
        }
        // A helper that floods the table with messages, however well formed, takes the table's time.
        if (rate_.elapsed() >= 1000) {
            rate_.restart();
            rateMessages_ = rateBytes_ = 0;
        }
        rateMessages_ += qint64(in.size());
        rateBytes_ += got.size();
        if (rateMessages_ > g_limits.messagesPerSecond || rateBytes_ > g_limits.bytesPerSecond) {
            Drop();
            return;
        }
        const int generation = generation_;
        for (const WebWire::Message& m : in) {
            // The panel's handler may have ended the helper meanwhile.
            if (generation != generation_) return;
            if (!spoken_) {
                // The cold start is over: the silence and the load deadline count from here.
                spoken_ = true;
                panel_->helperUp();
                if (generation != generation_) return;
            }
            if (m.panel == 0) {
                // The engine comes up once.
                if (m.kind == Kind::Ready && m.fields.isEmpty() && !std::exchange(ready_, true)) continue;
                Drop();
                return;
            }
            if (m.panel == kPanel && !panel_->received(quint8(m.kind), m.fields, m.size)) {
                Drop();
                return;
            }
        }
    }

    static inline QList<WebHelperLink*> links_;
    WebBrowser* panel_;
    QProcess* proc_ = nullptr;
    pid_t pid_ = 0;
    int slot_ = -1; // in g_helperGroups
    QLocalSocket* sock_ = nullptr;
    QByteArray buf_;
    int generation_ = 0;
    bool spoken_ = false;
    bool ready_ = false;
    QElapsedTimer rate_;
    qint64 rateMessages_ = 0, rateBytes_ = 0;
    QTimer watchBackup_;
    bool samplePosted_ = false;
    QElapsedTimer sampled_;
    QHash<pid_t, qint64> lastTicks_;
    // Milliseconds sampled, processor milliseconds the tree used meanwhile.
    std::deque<std::pair<qint64, qint64>> used_;
};

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent) {
    // Hovering links shows their look in the page.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    link_ = new WebHelperLink(this);
    silence_ = new QTimer(this);
    silence_->setSingleShot(true);
    connect(silence_, &QTimer::timeout, this, [this] { link_->Drop(); });
    // A page that never finishes loading (a script that loops before the load) takes a core for nothing.
    loadDeadline_ = new QTimer(this);
    loadDeadline_->setSingleShot(true);
    connect(loadDeadline_, &QTimer::timeout, this, &WebBrowser::deadline);
}

WebBrowser::~WebBrowser() {
    // The helper ends before the panel it talks to.
    delete std::exchange(link_, nullptr);
}

void WebBrowser::SetEngineEnabled(bool on) {
    g_engine = on;
}

void WebBrowser::SetHelper(const QString& program) {
    g_program = program;
    WebHelperLink::EndAll();
}

void WebBrowser::SetLimits(const Limits& limits) {
    g_limits = limits;
}

qint64 WebBrowser::FramesDecoded() {
    return g_framesDecoded;
}

qint64 WebBrowser::HelperPid() const {
    return link_->Pid();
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
    if (!link_->Ensure()) {
        fail();
        return;
    }
    active_ = true;
    loading_ = true;
    domReady_ = false;
    link_->Send(Kind::Navigate, Fields(url, AllowedHost, qint32(width()), qint32(height()), isVisible()));
    // A helper that has not spoken yet is still starting its engine, which a slow machine takes long for.
    if (link_->Spoken()) {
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

bool WebBrowser::received(quint8 kind, const QByteArray& fields, qsizetype size) {
    silence_->stop();
    QDataStream in(fields);
    switch (Kind(kind)) {
    case Kind::Frame: {
        qint32 w = 0, h = 0;
        quint32 bytes = 0;
        in >> w >> h >> bytes;
        if (in.status() != QDataStream::Ok || w <= 0 || h <= 0 || w > WebWire::kMaxSide ||
            h > WebWire::kMaxSide || bytes != quint32(w) * quint32(h) * 4 ||
            size != WebWire::kFrameHeader + qsizetype(bytes))
            return false;
        // Only the newest picture is drawn; one that a later frame replaced was never copied.
        if (!active_ || fields.size() != size) return true;
        pendingFrame_ = fields;
        update();
        return true;
    }
    case Kind::Started:
        // Also a page's own navigation has to end in a load.
        if (!loading_) domReady_ = false;
        loading_ = true;
        if (!loadDeadline_->isActive()) loadDeadline_->start(g_limits.loadMs);
        return true;
    case Kind::Loaded: {
        bool ok = false;
        qint32 status = 0;
        in >> ok >> status;
        if (in.status() != QDataStream::Ok) return false;
        // A load the table stopped at its deadline has been answered already.
        if (!loading_) return true;
        loading_ = false;
        loadDeadline_->stop();
        if (ok && status < 400)
            loaded(true, status);
        else
            failPage();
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
        if (active_) failPage();
        return true;
    }
    case Kind::DomReady:
        if (!fields.isEmpty()) return false;
        domReady_ = loading_;
        return true;
    default:
        return false;
    }
}

// A page that did not load in time fails, unless its document is there and only a picture or another
// part of it is still on its way: then it stops waiting and stays.
void WebBrowser::deadline() {
    if (!active_) return;
    if (domReady_) {
        loading_ = false;
        link_->Send(Kind::StopLoad);
        loaded(true, 0);
        return;
    }
    failPage();
}

void WebBrowser::failPage() {
    link_->End();
    loaded(false, 0);
}

void WebBrowser::forget() {
    active_ = false;
    loading_ = false;
    domReady_ = false;
    silence_->stop();
    loadDeadline_->stop();
    frame_ = QImage();
    pendingFrame_.clear();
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

void WebBrowser::takeFrame() const {
    if (pendingFrame_.isEmpty()) return;
    QDataStream in(pendingFrame_);
    qint32 w = 0, h = 0;
    in >> w >> h;
    frame_ = QImage(reinterpret_cast<const uchar*>(pendingFrame_.constData() + WebWire::kFrameHeader), w, h,
                    w * 4, QImage::Format_RGB32)
                 .copy();
    pendingFrame_.clear();
    ++g_framesDecoded;
}

QImage WebBrowser::Frame() const {
    takeFrame();
    return frame_;
}

void WebBrowser::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A blank page until the first pixels come, as a browser shows one.
    p.fillRect(rect(), Qt::white);
    takeFrame();
    if (!frame_.isNull()) p.drawImage(0, 0, frame_);
}

void WebBrowser::resizeEvent(QResizeEvent*) {
    if (active_) link_->Send(Kind::Resize, Fields(qint32(width()), qint32(height())));
}

// A panel out of sight has its page hidden in the helper: the engine throttles it and no frames come.
// A panel shown only now and then ends its helper instead when it is hidden itself (not only its
// window).
void WebBrowser::showEvent(QShowEvent*) {
    if (active_) link_->Send(Kind::Shown, Fields(true));
}

void WebBrowser::hideEvent(QHideEvent*) {
    if (onlyWhileShown_ && isHidden())
        link_->End();
    else if (active_)
        link_->Send(Kind::Shown, Fields(false));
}

void WebBrowser::forwardMouse(QMouseEvent* e) {
    e->accept();
    if (!active_) return;
    link_->Send(Kind::Mouse, Fields(qint32(e->type()), e->position().x(), e->position().y(),
                                    qint32(e->button()), qint32(e->buttons()), qint32(e->modifiers())));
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
    link_->Send(Kind::Wheel,
                Fields(e->position().x(), e->position().y(), qint32(e->angleDelta().x()),
                       qint32(e->angleDelta().y()), qint32(e->buttons()), qint32(e->modifiers())));
}

void WebBrowser::contextMenuEvent(QContextMenuEvent* e) {
    // The page's own request comes back from the helper; the table shows no menu of its own here.
    e->accept();
}
