#pragma once
// The socket control: one TCP client connection with the members the client uses.
// State numbers: 0 closed, 4 resolving, 6 connecting, 7 connected, 8 the peer closed, 9 error.
// Data and close events arrive on the UI thread.
//
// Tests that need no real connection switch the control to its fake mode: State is then what the test
// sets, SendData records the bytes and FakeReceive raises the data event.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <cstdint>
#include <functional>

class Winsock : public QObject {
    Q_OBJECT
  public:
    static constexpr int sckClosed = 0;
    static constexpr int sckResolvingHost = 4;
    static constexpr int sckConnecting = 6;
    static constexpr int sckConnected = 7;
    static constexpr int sckClosing = 8;
    static constexpr int sckError = 9;

    explicit Winsock(QObject* parent = nullptr);

    QString RemoteHost;
    int32_t RemotePort = 0;

    // Starts connecting to RemoteHost:RemotePort and returns at once.
    void Connect();
    int State() const;
    // Sends the bytes unchanged; nothing is sent unless connected.
    void SendData(const QByteArray& bytes);
    void SendData(const uint8_t* data, int size);
    // Takes every byte received so far, or at most maxBytes of them (the rest stays for a later call).
    QByteArray GetData();
    QByteArray GetData(int64_t maxBytes);
    // Bytes received and not yet taken.
    int64_t BytesAvailable() const;
    // The socket buffers at most this many received bytes; beyond them the system's buffer and TCP's
    // flow control hold the peer until the client takes bytes again.
    static constexpr int64_t kReadBufferSize = 64 * 1024;
    void Close();

    std::function<void(int64_t)> onDataArrival;
    std::function<void()> onClose;
    // A connect or link error (refused, unreachable, reset); a close by the peer is onClose.
    std::function<void()> onError;

    // Fake mode for tests.
    void SetFake(bool on);
    bool IsFake() const { return fake_; }
    void SetFakeState(int state) { fakeState_ = state; }
    void FakeReceive(const QByteArray& bytes);
    // Bytes "sent" in fake mode since the last TakeFakeSent.
    QByteArray TakeFakeSent();
    int FakeConnects() const { return fakeConnects_; }

  private:
    QTcpSocket socket_;
    bool peerClosed_ = false;
    bool selfClosed_ = false;
    bool error_ = false;
    bool fake_ = false;
    int fakeState_ = sckClosed;
    int fakeConnects_ = 0;
    QByteArray fakeIn_;
    QByteArray fakeSent_;
};
