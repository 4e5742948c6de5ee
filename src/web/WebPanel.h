#pragma once
// One advert panel inside the page helper: an off-screen browser view whose pixels go to the table when
// they change, and which takes the player's mouse from the table.
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWebEngineView>
#include <functional>

#include "platform/WebWire.h"

class QQuickWindow;
class QWebEngineProfile;

class WebPanel : public QObject {
  public:
    using Sender = std::function<void(WebWire::Kind, const QByteArray&)>;
    WebPanel(QWebEngineProfile* profile, Sender send);
    ~WebPanel() override;

    void Navigate(const QString& url, const QString& host, int w, int h, bool shown);
    void Resize(int w, int h);
    // A hidden page is hidden to the engine too, which then throttles it; it sends no frames.
    void SetShown(bool shown);
    void Mouse(int type, QPointF pos, int button, int buttons, int modifiers);
    void Wheel(QPointF pos, QPoint angle, int buttons, int modifiers);
    // The page keeps what it shows and stops waiting for the rest (a picture that never comes).
    void StopLoad();
    QString host;

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void hook();
    void sendFrame();
    QWidget* target();
    Sender send_;
    QWebEngineView* view_;
    QPointer<QQuickWindow> hooked_;
    QTimer frameTimer_;
    QImage last_;
    bool grabbing_ = false;
    bool shown_ = false;
    bool rendererGone_ = false; // until the next navigation
    QPointF pointer_{-1, -1};
    // Whether the document the table asked for has been parsed, asked of the page until it has.
    void askReady();
    QTimer readyPoll_;
    double navigatedAt_ = 0; // ms since the epoch, as the page's own time origin counts
};
