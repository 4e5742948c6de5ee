#include "platform/WebBrowser.h"

#include <QContextMenuEvent>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <unistd.h>

namespace {

bool g_engine = true;

// A page that opens only allowed addresses and never a new window.
class AdvertPage : public QWebEnginePage {
  public:
    AdvertPage(QWebEngineProfile* profile, WebBrowser* owner, QObject* parent)
        : QWebEnginePage(profile, parent), owner_(owner) {}

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override {
        return owner_->IsAllowed(url.toString());
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

  private:
    WebBrowser* owner_;
};

} // namespace

WebBrowser::~WebBrowser() {
    // The page goes before its profile.
    delete view_;
}

void WebBrowser::SetEngineEnabled(bool on) {
    g_engine = on;
}

WebBrowser::WebBrowser(QWidget* parent) : QWidget(parent) {
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
}

bool WebBrowser::IsAllowed(const QString& url) const {
    const QUrl u(url, QUrl::StrictMode);
    if (!u.isValid() || AllowedHost.isEmpty()) return false;
    if (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https")) return false;
    return u.userInfo().isEmpty() && u.host().compare(AllowedHost, Qt::CaseInsensitive) == 0;
}

void WebBrowser::Navigate(const QString& url) {
    if (!IsAllowed(url)) return;
    LocationURL = url;
    if (!g_engine) return;
    // The browser engine will not run as root with its sandbox on; the sandbox is switched off only by
    // the one who runs the program, never here. Without an engine the page counts as not loaded.
    if (!view_ && geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
        loaded(false, 0);
        return;
    }
    if (!view_) createView();
    view_->load(QUrl(url));
}

void WebBrowser::createView() {
    // Off the record: nothing of the pages is kept on disk.
    auto* profile = new QWebEngineProfile(this);
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    QWebEngineSettings* s = profile->settings();
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, false);
    s->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);

    view_ = new QWebEngineView(this);
    auto* page = new AdvertPage(profile, this, view_);
    view_->setPage(page);
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint&) {
        if (onContextMenu) onContextMenu();
    });
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
            loaded(true,
                   info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain ? info.errorCode() : 0);
        else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus)
            loaded(false,
                   info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain ? info.errorCode() : 0);
    });
    layout()->addWidget(view_);
}

void WebBrowser::loaded(bool ok, int httpStatus) {
    if (ok && httpStatus < 400) {
        if (onDocumentComplete) onDocumentComplete();
    } else {
        if (onNavigateError) onNavigateError();
    }
    if (onDownloadComplete) onDownloadComplete();
}
