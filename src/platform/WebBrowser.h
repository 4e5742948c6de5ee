#pragma once
// Web page panel. The page runs in a helper program (tesmor-web beside the table), started at the first
// navigation of any panel and shared by all of them, so the table itself loads no browser engine: the
// helper sends the page's pixels, the panel paints them and hands the player's mouse back. Only http and
// https addresses on the allowed host are opened, by the program and by the page itself; pages get no
// file access, open no windows and show no context menu. A helper that cannot start, dies or stays mute
// is a page that failed to load.
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

class QTimer;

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

    // The address the page shows now and its last pixels, as the helper reported them.
    QString PageURL() const { return pageUrl_; }
    QImage Frame() const { return frame_; }

    // Tests that do not look at pages keep the browser engine from starting.
    static void SetEngineEnabled(bool on);
    // The helper program (empty: tesmor-web beside the running program), and how long it may stay silent
    // after a navigation before it counts as hung. A running helper ends; the next navigation starts anew.
    static void SetHelper(const QString& program, int silentMs = 5000);

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

  private:
    friend class WebHelperLink;
    void forwardMouse(QMouseEvent*);
    void received(quint8 kind, const QByteArray& fields);
    void forget();
    void helperLost();
    void loaded(bool ok, int httpStatus);
    quint32 id_ = 0;
    bool active_ = false; // navigated since the helper started
    QTimer* silence_ = nullptr;
    QImage frame_;
    QString pageUrl_;
};
