// tesmor-web: the page helper of one of the table's advert panels. It draws the panel's page off screen and
// trades pixels and mouse events with the table over the socket it inherits as descriptor 3; it ends when
// the table does, or when the table ends it with the panel's failed page.
#include "WebPanel.h"
#include "platform/WebWire.h"

#include <QApplication>
#include <QDataStream>
#include <QLocalSocket>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <memory>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

using WebWire::Kind;

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// A script run as each document of a page and of its frames is made.
QWebEngineScript AtCreation(const QString& name, QWebEngineScript::ScriptWorldId world,
                            const QString& source) {
    QWebEngineScript script;
    script.setName(name);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(source);
    return script;
}

// A worker's stores are not asked of the cookie filter, and an advert needs no worker. Their names are
// gone before the page's own scripts run, in the documents our scripts reach (WorkerPolicy below closes
// the others).
QWebEngineScript NoWorkers() {
    return AtCreation(QStringLiteral("no-workers"), QWebEngineScript::MainWorld,
                      QStringLiteral("(function () {"
                                     "  function remove(on, name) {"
                                     "    try { Object.defineProperty(on, name, { value: undefined, "
                                     "configurable: false }); } catch (e) {}"
                                     "  }"
                                     "  remove(window, 'Worker');"
                                     "  remove(window, 'SharedWorker');"
                                     "  remove(Navigator.prototype, 'serviceWorker');"
                                     "})();"));
}

// The removed names stay writable, and a new frame's first document runs none of our scripts: it hands
// its own workers out. A policy the page cannot take back refuses workers in its document and in every
// document made from it, whichever window the constructor comes from. It goes in before the page's first
// script (the observer runs before the parser runs one). A document with no place for it, neither HTML
// nor XHTML, is stopped, but only once its first script has run (an SVG advert's keeps its worker): what
// it stores is its own helper's, which ends with the failed page.
QWebEngineScript WorkerPolicy() {
    return AtCreation(
        QStringLiteral("worker-policy"), QWebEngineScript::ApplicationWorld,
        QStringLiteral("(function () {"
                       "  var xhtml = 'http://www.w3.org/1999/xhtml';"
                       "  function guard() {"
                       "    var root = document.documentElement;"
                       "    if (!root) return false;"
                       "    if (!document.head) {"
                       "      if (document instanceof HTMLDocument) return false;"
                       "      if (root.namespaceURI != xhtml || root.localName != 'html') {"
                       "        window.stop();"
                       "        return true;"
                       "      }"
                       "      root.insertBefore(document.createElementNS(xhtml, 'head'), root.firstChild);"
                       "    }"
                       "    var m = document.createElementNS(xhtml, 'meta');"
                       "    m.httpEquiv = 'Content-Security-Policy';"
                       "    m.content = \"worker-src 'none'\";"
                       "    document.head.insertBefore(m, document.head.firstChild);"
                       "    return true;"
                       "  }"
                       "  if (guard()) return;"
                       "  new MutationObserver(function (r, o) {"
                       "    if (guard()) o.disconnect();"
                       "  }).observe(document, { childList: true, subtree: true });"
                       "})();"));
}

class Host : public QObject {
  public:
    explicit Host(QLocalSocket* sock) : sock_(sock) {
        // Off the record: nothing of the pages is kept on disk.
        profile_ = new QWebEngineProfile(this);
        profile_->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        profile_->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        QWebEngineSettings* s = profile_->settings();
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
        s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
        // Off the record, what a page stores (cookies, local storage, records, cache entries) lives in the
        // helper's own memory as long as the helper runs, after the page has gone too. The engine asks
        // this filter for each of them, of the page and of its frames: an advert is a picture with a link
        // and keeps nothing.
        profile_->cookieStore()->setCookieFilter(
            [](const QWebEngineCookieStore::FilterRequest&) { return false; });
        profile_->scripts()->insert(NoWorkers());
        profile_->scripts()->insert(WorkerPolicy());
        connect(sock_, &QLocalSocket::readyRead, this, &Host::read);
        // The table is gone (or closed its end): so is the helper.
        connect(sock_, &QLocalSocket::disconnected, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        // The engine runs now: from here on the table counts the helper's silences.
        sock_->write(WebWire::Pack(Kind::Ready, 0));
    }
    ~Host() override {
        // The pages go before their profile.
        panels_.clear();
    }

  private:
    void read() {
        buf_ += sock_->readAll();
        std::vector<WebWire::Message> in;
        if (!WebWire::Take(buf_, in)) {
            QCoreApplication::quit();
            return;
        }
        for (const WebWire::Message& m : in)
            handle(m);
    }

    void handle(const WebWire::Message& m) {
        QDataStream in(m.fields);
        WebPanel* panel = nullptr;
        if (auto it = panels_.find(m.panel); it != panels_.end()) panel = it->second.get();
        switch (m.kind) {
        case Kind::Navigate: {
            QString url, host;
            qint32 w = 0, h = 0;
            bool shown = false;
            in >> url >> host >> w >> h >> shown;
            if (in.status() != QDataStream::Ok) return;
            if (!panel) {
                const quint32 id = m.panel;
                auto made = std::make_unique<WebPanel>(profile_, [this, id](Kind k, const QByteArray& f) {
                    sock_->write(WebWire::Pack(k, id, f));
                });
                panel = made.get();
                panels_[id] = std::move(made);
            }
            panel->Navigate(url, host, w, h, shown);
            return;
        }
        case Kind::Shown: {
            bool shown = false;
            in >> shown;
            if (panel && in.status() == QDataStream::Ok) panel->SetShown(shown);
            return;
        }
        case Kind::StopLoad:
            if (panel) panel->StopLoad();
            return;
        case Kind::Resize: {
            qint32 w = 0, h = 0;
            in >> w >> h;
            if (panel && in.status() == QDataStream::Ok) panel->Resize(w, h);
            return;
        }
        case Kind::Mouse: {
            qint32 type = 0, button = 0, buttons = 0, mods = 0;
            double x = 0, y = 0;
            in >> type >> x >> y >> button >> buttons >> mods;
            if (panel && in.status() == QDataStream::Ok) panel->Mouse(type, {x, y}, button, buttons, mods);
            return;
        }
        case Kind::Wheel: {
            double x = 0, y = 0;
            qint32 dx = 0, dy = 0, buttons = 0, mods = 0;
            in >> x >> y >> dx >> dy >> buttons >> mods;
            if (panel && in.status() == QDataStream::Ok) panel->Wheel({x, y}, {dx, dy}, buttons, mods);
            return;
        }
        default:
            return;
        }
    }

    QLocalSocket* sock_;
    QWebEngineProfile* profile_;
    QByteArray buf_;
    std::map<quint32, std::unique_ptr<WebPanel>> panels_;
};

} // namespace

#if defined(__SANITIZE_ADDRESS__)
// The browser engine frees some of its own objects with another size than they were made with (its
// allocator does not mind): a sanitised helper would end at the first page it leaves. The sanitiser's
// quarantine would keep what a left page held (256 MB by default) in the helper's memory, where the
// table's bound counts it against the helper: a small one gives it back as the engine's own allocator does.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "new_delete_type_mismatch=0:quarantine_size_mb=8:thread_local_quarantine_size_kb=64";
}
#endif

int main(int argc, char** argv) {
    qInstallMessageHandler(quiet);
    // Ends with the table even when the table is killed, also when stopped (the table sets this before
    // the helper starts as well, so no end of the table slips between).
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // Only the table's end of the socket pair; anything else is no table to talk to.
    int type = 0;
    socklen_t len = sizeof type;
    if (::getsockopt(WebWire::kSocketFd, SOL_SOCKET, SO_TYPE, &type, &len) != 0 || type != SOCK_STREAM)
        return 2;
    ::fcntl(WebWire::kSocketFd, F_SETFD, FD_CLOEXEC);
    // As in the table: the engine runs as root only when the one who runs it switched its sandbox off.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) return 3;
    // Drawn off screen and in software: no window, no display connection, no GL driver.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    QApplication app(argc, argv);
    // A closed page is no reason to end: only the table's end is.
    app.setQuitOnLastWindowClosed(false);
    auto* sock = new QLocalSocket(&app);
    if (!sock->setSocketDescriptor(WebWire::kSocketFd)) return 2;
    Host host(sock);
    return app.exec();
}
