#pragma once
// Web page panel. The page runs in a helper program (tesmor-web beside the table), one for each panel,
// started at the panel's first navigation, so the table itself loads no browser engine: the helper sends
// the page's pixels, the panel paints them and hands the player's mouse back. Only http and https
// addresses on the allowed host are opened, by the program and by the page itself; pages get no file
// access, open no windows and show no context menu. A page that fails to load (an error status, no load
// in time, its renderer ended) ends its helper, and so does a helper that cannot start, dies, stays mute,
// speaks nonsense or too much, or whose processes take more processor time or memory than an advert ever
// needs: whatever a page makes its helper hold, it costs its own panel alone.
#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>

class QTimer;
class WebHelperLink;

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
    QImage Frame() const;
    // Frames turned into pictures so far, by every panel (a panel takes the newest at its paint).
    static qint64 FramesDecoded();

    // A panel shown only now and then: hiding it ends its helper, the next navigation starts a new one.
    // Otherwise a hidden panel's page stays, hidden in its helper too.
    void SetHelperOnlyWhileShown(bool on) { onlyWhileShown_ = on; }

    // Tests that do not look at pages keep the browser engine from starting.
    static void SetEngineEnabled(bool on);
    // The helper program (empty: tesmor-web beside the running program). Running helpers end; the next
    // navigation of each panel starts anew.
    static void SetHelper(const QString& program);

    // What the helper may take before its pages count as failed.
    struct Limits {
        int startMs = 30000;    // from its start to its first message (the engine's cold start)
        int silentMs = 5000;    // silence after a navigation, once it has spoken
        int loadMs = 10000;     // from a navigation (or a page's own) to the page loaded or parsed
        int cpuPercent = 50;    // of one core, a panel's helper with its engine's processes, ...
        int cpuWindowMs = 8000; // ... over this long
        // Their anonymous and shared memory together, a page shared between them counted once.
        qint64 memoryBytes = qint64(512) << 20;
        int messagesPerSecond = 1000;             // from a helper: a panel's frames and events ...
        qint64 bytesPerSecond = qint64(64) << 20; // ... are a small part of either
    };
    static void SetLimits(const Limits& limits);
    static Limits DefaultLimits() { return {}; }
    // The process id of this panel's running helper (0: none).
    qint64 HelperPid() const;

  protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

  private:
    friend class WebHelperLink;
    void forwardMouse(QMouseEvent*);
    // False when the message does not hold what its kind says.
    bool received(quint8 kind, const QByteArray& fields, qsizetype size);
    void helperUp();
    void forget();
    void helperLost();
    void deadline();
    // The page failed: its helper ends with whatever the page left in it, and the load counts as failed.
    void failPage();
    void loaded(bool ok, int httpStatus);
    void takeFrame() const;
    WebHelperLink* link_ = nullptr;
    bool onlyWhileShown_ = false;
    bool active_ = false;   // navigated since the helper started
    bool loading_ = false;  // a page is on its way, its deadline waits for the helper's first message
    bool domReady_ = false; // the page on its way has been parsed: a late picture does not fail it
    QTimer* silence_ = nullptr;
    QTimer* loadDeadline_ = nullptr;
    mutable QImage frame_;
    mutable QByteArray pendingFrame_; // the newest frame's fields, decoded when painted or asked for
    QString pageUrl_;
};
