#pragma once
// Window messages between programs. Every top-level window that takes messages from another program
// listens on a local socket whose name is derived from its caption; others find it by caption, post to it
// (no wait) or send to it (wait for the answer, with a time-out). The sockets live in a per-user directory
// that only its owner may enter, and every connection is checked to come from the same user.
//
// Record on the wire (little-endian): kind (0 post, 1 send), message number, wParam, lParam, each 32 bits;
// a send is answered with one 32-bit result.
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace WindowLink {

using Handler = std::function<int32_t(uint32_t msg, int32_t wParam, int32_t lParam)>;

// A window that takes messages under its caption.
class Window : public QObject {
    Q_OBJECT
  public:
    Window(const QString& caption, Handler handler, QObject* parent = nullptr);
    ~Window() override;

    // Re-registers under a new caption; false when it cannot listen there.
    bool setCaption(const QString& caption);
    QString caption() const { return caption_; }
    bool listening() const;
    void setHandler(Handler h) { handler_ = std::move(h); }
    int32_t deliver(uint32_t msg, int32_t w, int32_t l);

  private:
    void onConnection();
    void onData(QLocalSocket* s);
    void stop();

    QString caption_;
    Handler handler_;
    QLocalServer* server_ = nullptr;
};

// Looks up the window whose caption equals caption exactly; a blank caption is never found.
bool Find(const QString& caption);
// Posts a message; false when no such window exists.
bool Post(const QString& caption, uint32_t msg, int32_t wParam = 0, int32_t lParam = 0);
// Sends a message and waits for its result; nothing when the window is missing or does not answer in time.
std::optional<int32_t> Send(const QString& caption, uint32_t msg, int32_t wParam = 0, int32_t lParam = 0,
                            int timeoutMs = 5000);

// The per-user socket directory (TESMOR_LINK_DIR names another, for tests) and the socket of a caption.
QString Directory();
QString SocketPath(const QString& caption);

} // namespace WindowLink
