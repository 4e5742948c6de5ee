#pragma once
// Web page panel. The page runs in a helper program (tesmor-web beside the table), started at the first
// navigation of any panel and shared by all of them, so the table itself loads no browser engine: the
// helper sends the page's pixels, the panel paints them and hands the player's mouse back. Only http and
// https addresses on the allowed host are opened, by the program and by the page itself; pages get no
// file access, open no windows and show no context menu. A helper that cannot start, dies, stays mute,
// speaks nonsense or too much, or takes more processor time or memory than an advert ever needs is a
// page that failed to load: it ends, with every page it drew. A page that does not load in time, or whose
// renderer takes too much, fails alone: it goes, and the helper draws the other panel on.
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
    QImage Frame() const;
    // Frames turned into pictures so far, by every panel (a panel takes the newest at its paint).
    static qint64 FramesDecoded();

    // Tests that do not look at pages keep the browser engine from starting.
    static void SetEngineEnabled(bool on);
    // The helper program (empty: tesmor-web beside the running program). A running helper ends; the next
    // navigation starts anew.
    static void SetHelper(const QString& program);

    // What the helper may take before its pages count as failed.
    struct Limits {
        int startMs = 30000;    // from its start to its first message (the engine's cold start)
        int silentMs = 5000;    // silence after a navigation, once it has spoken
        int loadMs = 10000;     // from a navigation (or a page's own) to the page loaded or parsed
        int cpuPercent = 50;    // of one core, the helper with its renderers, ...
        int cpuWindowMs = 8000; // ... over this long
        // Their anonymous and shared memory together, a page shared between them counted once.
        qint64 memoryBytes = qint64(512) << 20;
        int messagesPerSecond = 1000;             // from the helper: two panels' frames and events ...
        qint64 bytesPerSecond = qint64(64) << 20; // ... are a small part of either
    };
    static void SetLimits(const Limits& limits);
    static Limits DefaultLimits() { return {}; }
    // The running helper's process id (0: none).
    static qint64 HelperPid();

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
    // This panel's page broke a bound: it goes in the helper and counts as not loaded.
    void failPage();
    void loaded(bool ok, int httpStatus);
    void takeFrame() const;
    void noteActivity(quint8 kind);
    quint32 id_ = 0;
    bool active_ = false;   // navigated since the helper started
    bool loading_ = false;  // a page is on its way, its deadline waits for the helper's first message
    bool domReady_ = false; // the page on its way has been parsed: a late picture does not fail it
    bool closing_ = false;  // the helper closes a failed page: its last messages are for nobody
    qint64 renderer_ = 0;   // the page's renderer process, as the helper reported it
    quint64 activity_ = 0;  // when its page last did something, in the order of all panels' activity
    QTimer* silence_ = nullptr;
    QTimer* loadDeadline_ = nullptr;
    mutable QImage frame_;
    mutable QByteArray pendingFrame_; // the newest frame's fields, decoded when painted or asked for
    QString pageUrl_;
};
