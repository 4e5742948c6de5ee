#pragma once
// A scripted game server on loopback TCP: plays frames to the client and records what the client sends.
// Replies can be scripted per received command ("when the login frame arrives, play these frames").
#include "link/Frame.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <map>
#include <vector>

class ScriptedServer : public QObject {
    Q_OBJECT
  public:
    ScriptedServer();
    quint16 port() const { return server_.serverPort(); }

    // Frames or raw bytes to the connected client (kept until a client connects).
    void Play(const Frame& f);
    void Play(const std::vector<Frame>& frames);
    void PlayBytes(const QByteArray& b);
    // When a frame with this command arrives, play these frames (every time, in order).
    void When(int cmd, std::vector<Frame> replies);
    // Called for every whole frame received, after the scripted replies.
    std::function<void(const Frame&)> onFrame;

    const std::vector<Frame>& Received() const { return received_; }
    int CountOf(int cmd) const;
    int Connections() const { return connections_; }
    bool HasClient() const { return client_ != nullptr; }
    // Closes the client's connection from the server side.
    void DropClient();

  private:
    void onConnection();
    void onData();

    QTcpServer server_;
    QPointer<QTcpSocket> client_;
    QByteArray pendingOut_;
    QByteArray in_;
    std::vector<Frame> received_;
    std::multimap<int, std::vector<Frame>> script_;
    int connections_ = 0;
};

// Processes events (real time) until pred holds or the time-out passes; returns pred's last value.
bool WaitUntil(const std::function<bool()>& pred, int timeoutMs);
