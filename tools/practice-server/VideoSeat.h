#pragma once
// --video: the practice server starts tesmor-relay beside itself and one computer seat logs in to it,
// asks for the client's player and sends it a moving test pattern as its camera.
#include "Server.h"
#include "video/RelaySocket.h"

#include <QObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

class VideoSeat : public QObject {
    Q_OBJECT
  public:
    struct Options {
        QString relayPath; // empty: tesmor-relay beside this program
        quint16 port = 8888;
        QString clientName;
        QByteArray clientTicket;
        QString seatName; // the computer seat's player name
    };
    // The seat after the client's sends the video.
    static Options VideoOptions(const PracticeServer::Options& server, const QByteArray& ticket,
                                quint16 port);

    explicit VideoSeat(const Options& o, QObject* parent = nullptr);
    ~VideoSeat() override;

    // Starts the relay and logs the seat in. False with a reason when the relay cannot run.
    bool Start(QString* error);
    quint16 port() const { return opt_.port; }
    // Frames sent to the client so far.
    int framesSent() const { return socket_.FramesSent; }

  private:
    void OnTick();

    Options opt_;
    QTemporaryDir dir_;
    QProcess relay_;
    RelaySocket socket_;
    QByteArray seatTicket_;
    QTimer tick_;
    uint32_t frame_ = 0;
};
