/*
 * Plays frames to one client at a time and records the whole frames it sends. Incoming bytes
 * gather in a buffer; each complete frame is recorded, then triggers its scripted replies, then
 * onFrame. Output played with no client connected is queued and flushed to the next one. The
 * record and the script carry over from one connection to the next.
 */
#include "support/ScriptedServer.h"

#include "support/FrameBuilder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

ScriptedServer::ScriptedServer() {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &ScriptedServer::onConnection);
}

void ScriptedServer::onConnection() {
    while (QTcpSocket* s = server_.nextPendingConnection()) {
        ++connections_;
        if (client_) client_->abort();
        client_ = s;
        // Half a frame left by the previous client must not be joined to the new client's bytes.
        in_.clear();
        connect(s, &QTcpSocket::readyRead, this, &ScriptedServer::onData);
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        if (!pendingOut_.isEmpty()) {
            s->write(pendingOut_);
            pendingOut_.clear();
        }
    }
}

void ScriptedServer::onData() {
    if (!client_) return;
    in_ += client_->readAll();
    while (in_.size() >= kFrameSize) {
        const Frame f = FrameBuilder::FromBytes(in_, 0);
        in_.remove(0, kFrameSize);
        received_.push_back(f);
        // Only byte 3 is matched, so a script key has to lie within 0 to 255. Several entries for
        // one command play in the order When added them.
        auto [a, b] = script_.equal_range(f[3]);
        for (auto it = a; it != b; ++it)
            Play(it->second);
        if (onFrame) onFrame(f);
    }
}

void ScriptedServer::Play(const Frame& f) {
    PlayBytes(FrameBuilder::Bytes(f));
}

void ScriptedServer::Play(const std::vector<Frame>& frames) {
    PlayBytes(FrameBuilder::Bytes(frames));
}

void ScriptedServer::PlayBytes(const QByteArray& b) {
    if (client_ && client_->state() == QAbstractSocket::ConnectedState)
        client_->write(b);
    else
        pendingOut_ += b;
}

void ScriptedServer::When(int cmd, std::vector<Frame> replies) {
    script_.emplace(cmd, std::move(replies));
}

int ScriptedServer::CountOf(int cmd) const {
    int n = 0;
    for (const Frame& f : received_)
        n += f[3] == cmd;
    return n;
}

void ScriptedServer::DropClient() {
    if (client_) client_->disconnectFromHost();
}

bool WaitUntil(const std::function<bool()>& pred, int timeoutMs) {
    QElapsedTimer t;
    t.start();
    while (!pred()) {
        // One last check, as the condition may have come true since the loop tested it.
        if (t.elapsed() > timeoutMs) return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}
