#include "WebPanel.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QMouseEvent>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWheelEvent>

using WebWire::Kind;

namespace {

template <class... T> QByteArray Fields(const T&... v) {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    (s << ... << v);
    return out;
}

int Side(int v) {
    return qBound(1, v, WebWire::kMaxSide);
}

// A page that opens only addresses of its panel's host and never a new window. Nobody sees a dialog
// of the page, so the page answers its own: a shown one would hold the page until the table gives up on
// the helper.
class AdvertPage : public QWebEnginePage {
  public:
    AdvertPage(QWebEngineProfile* profile, WebPanel* owner, QObject* parent)
        : QWebEnginePage(profile, parent), owner_(owner) {}

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        return WebWire::AddressAllowed(url.toString(), owner_->host);
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptAlert(const QUrl&, const QString&) override {}
    // The engine asks its leave-this-page question through here too: the page is always left, as the
    // table asked for another; any other question is declined.
    bool javaScriptConfirm(const QUrl&, const QString& msg) override {
        return msg ==
               QCoreApplication::translate(
                   "QWebEnginePage",
                   "Are you sure you want to leave this page? Changes that you made may not be saved.");
    }
    bool javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*) override { return false; }
    QStringList chooseFiles(FileSelectionMode, const QStringList&, const QStringList&) override { return {}; }

  private:
    WebPanel* owner_;
};

} // namespace

WebPanel::WebPanel(QWebEngineProfile* profile, Sender send)
    : send_(std::move(send)), view_(new QWebEngineView) {
    auto* page = new AdvertPage(profile, this, view_);
    view_->setPage(page);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this, [this] { send_(Kind::ContextMenu, {}); });
    connect(page, &QWebEnginePage::loadStarted, this, [this] { send_(Kind::Started, {}); });
    connect(page, &QWebEnginePage::urlChanged, this,
            [this](const QUrl& u) { send_(Kind::Url, Fields(u.toString())); });
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                // The view would go on drawing the dead page: no picture follows this report, as the
                // table has let the page go.
                rendererGone_ = true;
                frameTimer_.stop();
                send_(Kind::Ended, Fields(qint32(status), qint32(code)));
            });
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus) {
            navigatedAt_ = 0;
            readyPoll_.stop();
        }
        const bool ok = info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
        if (!ok && info.status() != QWebEngineLoadingInfo::LoadFailedStatus) return;
        const qint32 status =
            info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain ? info.errorCode() : 0;
        send_(Kind::Loaded, Fields(ok, status));
    });
    // At most one frame per 33 ms, however often the page draws.
    frameTimer_.setSingleShot(true);
    frameTimer_.setInterval(33);
    connect(&frameTimer_, &QTimer::timeout, this, &WebPanel::sendFrame);
    readyPoll_.setSingleShot(true);
    readyPoll_.setInterval(200);
    connect(&readyPoll_, &QTimer::timeout, this, &WebPanel::askReady);
    // The engine swaps the view's drawing surface when a page moves to another renderer.
    view_->installEventFilter(this);
}

WebPanel::~WebPanel() {
    // The page goes before the profile that the helper owns, and says nothing more on its way.
    view_->page()->disconnect(this);
    delete view_;
}

bool WebPanel::eventFilter(QObject* watched, QEvent* e) {
    if (watched == view_ && (e->type() == QEvent::ChildAdded || e->type() == QEvent::ChildPolished))
        QTimer::singleShot(0, this, &WebPanel::hook);
    return false;
}

QWidget* WebPanel::target() {
    return view_->focusProxy() ? view_->focusProxy() : view_;
}

void WebPanel::hook() {
    auto* qw = qobject_cast<QQuickWidget*>(view_->focusProxy());
    QQuickWindow* w = qw ? qw->quickWindow() : nullptr;
    if (!w || w == hooked_) return;
    hooked_ = w;
    connect(w, &QQuickWindow::afterRendering, this, [this] {
        if (shown_ && !rendererGone_ && !grabbing_ && !frameTimer_.isActive()) frameTimer_.start();
    });
    if (shown_) frameTimer_.start();
}

void WebPanel::sendFrame() {
    if (!shown_ || rendererGone_) return;
    auto* qw = qobject_cast<QQuickWidget*>(view_->focusProxy());
    grabbing_ = true;
    const QImage grabbed = qw ? qw->grabFramebuffer() : view_->grab().toImage();
    grabbing_ = false;
    if (grabbed.isNull()) return;
    const QImage img = grabbed.convertToFormat(QImage::Format_RGB32);
    if (img.width() > WebWire::kMaxSide || img.height() > WebWire::kMaxSide || img == last_) return;
    last_ = img;
    send_(Kind::Frame, Fields(qint32(img.width()), qint32(img.height()),
                              QByteArray(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes())));
}

void WebPanel::Navigate(const QString& url, const QString& allowedHost, int w, int h, bool shown) {
    host = allowedHost;
    // The table checked the address; the page checks it again against the same host.
    const bool opens = WebWire::AddressAllowed(url, host);
    // The page that opens gets a renderer of its own: its pictures go to the table again.
    if (opens) rendererGone_ = false;
    Resize(w, h);
    SetShown(shown);
    if (!opens) return;
    navigatedAt_ = double(QDateTime::currentMSecsSinceEpoch());
    view_->load(QUrl(url));
    readyPoll_.start();
}

void WebPanel::StopLoad() {
    navigatedAt_ = 0;
    readyPoll_.stop();
    view_->stop();
}

// Asked in a world of its own, so the page's scripts neither see nor answer it. Only the asked page's own
// document counts: the one that was there before the navigation began earlier than it, and the empty one
// the engine shows a new page until the first answer comes is no address of the panel's host.
void WebPanel::askReady() {
    view_->page()->runJavaScript(
        QStringLiteral("document.readyState != 'loading' ? [performance.timeOrigin, location.href] : []"),
        QWebEngineScript::ApplicationWorld, [this](const QVariant& v) {
            if (navigatedAt_ <= 0) return;
            const QVariantList doc = v.toList();
            if (doc.size() != 2 || doc[0].toDouble() < navigatedAt_ ||
                !WebWire::AddressAllowed(doc[1].toString(), host)) {
                readyPoll_.start();
                return;
            }
            navigatedAt_ = 0;
            send_(Kind::DomReady, {});
        });
}

void WebPanel::SetShown(bool shown) {
    shown_ = shown;
    if (!shown) {
        frameTimer_.stop();
        view_->hide();
        return;
    }
    if (!view_->isVisible()) view_->show();
    hook();
    // The table may have painted another page meanwhile: the picture goes again.
    last_ = QImage();
    frameTimer_.start();
}

void WebPanel::Resize(int w, int h) {
    view_->resize(Side(w), Side(h));
}

void WebPanel::Mouse(int type, QPointF pos, int button, int buttons, int modifiers) {
    const auto t = QEvent::Type(type);
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease &&
        t != QEvent::MouseButtonDblClick && t != QEvent::MouseMove)
        return;
    QMouseEvent e(t, pos, view_->mapToGlobal(pos), Qt::MouseButton(button), Qt::MouseButtons(buttons),
                  Qt::KeyboardModifiers(modifiers));
    QCoreApplication::sendEvent(target(), &e);
    pointer_ = pos;
}

void WebPanel::Wheel(QPointF pos, QPoint angle, int buttons, int modifiers) {
    // The engine turns the wheel over the element under the last pointer position.
    if (pos != pointer_) Mouse(QEvent::MouseMove, pos, Qt::NoButton, buttons, modifiers);
    QWheelEvent e(pos, view_->mapToGlobal(pos), QPoint(), angle, Qt::MouseButtons(buttons),
                  Qt::KeyboardModifiers(modifiers), Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target(), &e);
}
