#pragma once
// Web page panel: a real browser view, created on first navigation. Only http and https addresses on the
// allowed host are opened, by the program and by the page itself; pages get no file access, open no
// windows and show no context menu.
#include <QString>
#include <QWidget>
#include <functional>

class QWebEngineView;

class WebBrowser : public QWidget {
    Q_OBJECT
  public:
    explicit WebBrowser(QWidget* parent = nullptr);
    ~WebBrowser() override;

    // Opens the page when its address is allowed; anything else is ignored.
    void Navigate(const QString& url);
    // The address of the last navigation that was allowed.
    QString LocationURL;
    // Host (case-insensitive) that pages may come from; empty allows none.
    QString AllowedHost;
    bool IsAllowed(const QString& url) const;

    // Events of the page: loaded, failed to load (HTTP error status or no answer), a download finished.
    std::function<void()> onDocumentComplete;
    std::function<void()> onNavigateError;
    std::function<void()> onDownloadComplete;
    // The page asks to open its context menu; the answer false keeps it closed.
    std::function<bool()> onContextMenu;

    QWebEngineView* View() const { return view_; }
    // Tests that do not look at pages keep the browser engine from starting.
    static void SetEngineEnabled(bool on);

  private:
    void createView();
    void loaded(bool ok, int httpStatus);
    QWebEngineView* view_ = nullptr;
};
