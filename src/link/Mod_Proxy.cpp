#include "link/Mod_Proxy.h"
#include "platform/Gbk.h"

#include "link/Api.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Winsock.h"

#include <QCoreApplication>
#include <QStringEncoder>
#include <vector>

int16_t ProxyDone = -1;
uint8_t ProxyRing[kProxyRingSize];
int32_t ProxyWrite = 0, ProxyRead = 0;
int16_t ProxyStep = 0;

namespace {

const QString kMethodFailed = QStringLiteral("请求代理失败！");
const QString kAuthFailed = QStringLiteral("代理服务器用户验证失败！");
const QString kConnectFailed = QStringLiteral("通过代理连接主站失败！");
const QString kProxyUnreachable = QStringLiteral("连接代理服务器失败！");

void fail(const QString& text, Winsock& ws) {
    ProxyStep = 0;
    MsgBox::Show(text, QCoreApplication::applicationName());
    ws.Close();
}

int32_t available() {
    return (ProxyWrite - ProxyRead + kProxyRingSize) % kProxyRingSize;
}

uint8_t at(const uint8_t* buf, int32_t i) {
    return buf[(ProxyRead + i) % kProxyRingSize];
}

// Code page 936 bytes of a credential, at most 255 (the start-up refuses longer ones).
QByteArray credential(const QString& s) {
    QByteArray b = Gbk::Encode(s);
    if (b.size() > 255) b.truncate(255);
    return b;
}

// One part of a dotted IPv4 address; a missing or non-numeric part, or one outside 0..255, is 0.
uint8_t addressPart(const QStringList& parts, int i) {
    if (i >= parts.size()) return 0;
    bool ok = false;
    const int v = parts[i].trimmed().toInt(&ok, 10);
    return ok && v >= 0 && v <= 255 ? static_cast<uint8_t>(v) : 0;
}

// Length of a complete CONNECT reply, 0 while it is incomplete, -1 when its address type is unknown.
int32_t connectReplyLength(const uint8_t* buf) {
    const int32_t n = available();
    if (n < 4) return 0;
    int32_t len;
    switch (at(buf, 3)) {
    case 1:
        len = 4 + 4 + 2;
        break;
    case 4:
        len = 4 + 16 + 2;
        break;
    case 3:
        if (n < 5) return 0;
        len = 4 + 1 + at(buf, 4) + 2;
        break;
    default:
        return -1;
    }
    return n >= len ? len : 0;
}

void succeed(const uint8_t* buf, int32_t replyLen, Winsock& ws) {
    MainForm& f = MainForm::instance();
    // Bytes that came right behind the reply are the game server's: they belong to the frame ring.
    std::vector<uint8_t> rest;
    for (int32_t i = replyLen; i < available(); ++i)
        rest.push_back(at(buf, i));
    ProxyDone = -1;
    if (!rest.empty()) {
        AppendRecvBytes(rest.data(), static_cast<int>(rest.size()));
        DataArrived = true;
        RecvIdleTicks = 0;
    }
    Api::SendToHall(kHallLoggedIn);
    if (f.Sysmsg.Has(0)) {
        f.Sysmsg[0]->clear();
        f.Sysmsg[0]->addItem(QStringLiteral("连接代理服务器成功！"));
    }
    ws.SendData(LoginFrame.data(), kFrameSize);
    f.TimerBong.setEnabled(true);
}

} // namespace

namespace Mod_Proxy {

void ResetProxyBuf() {
    ProxyWrite = 0;
    ProxyRead = 0;
}

void ProxyConnect(Winsock& ws, bool reconnect) {
    // A connect request that arrives during the wait (a hall message, a reconnect timer) is the one already
    // under way; starting a second handshake would send its greeting into the finished first one.
    static bool waiting = false;
    if (waiting) return;
    struct Waiting {
        Waiting() { waiting = true; }
        ~Waiting() { waiting = false; }
    };
    if (reconnect)
        DropPartialRecvFrame();
    else
        ResetNetBuffers();
    ProxyDone = 0;
    ws.RemoteHost = ProxyHost.host;
    ws.RemotePort = ProxyHost.port;
    ws.Connect();
    // The wait ends when the proxy is reached, refuses, or takes too long; it never hangs.
    const int64_t deadline = Clock::TickMs() + kProxyConnectMs;
    {
        const Waiting guard;
        while (ws.State() != Winsock::sckConnected) {
            const int st = ws.State();
            const bool refused =
                st == Winsock::sckClosed || st == Winsock::sckError || st == Winsock::sckClosing;
            if (refused || Clock::TickMs() >= deadline) {
                ws.Close();
                if (!reconnect) MsgBox::Show(kProxyUnreachable, QCoreApplication::applicationName());
                return;
            }
            Clock::WaitSec(0.01);
        }
    }
    LoginSent = -1;
    ProxyStep = 0;
    ResetProxyBuf();
    ProxyStep = 1;
    ProxySend(ProxyStep, ws);
    LinkUp = true;
    WatchdogTicks = 0;
}

void ProxySend(int16_t& step, Winsock& ws) {
    QByteArray req;
    switch (step) {
    case 1:
        req = QByteArray("\x05\x02\x00\x02", 4);
        break;
    case 3: {
        const QByteArray user = credential(ProxyAuth.user);
        const QByteArray pass = credential(ProxyAuth.password);
        req.append('\x01');
        req.append(static_cast<char>(user.size()));
        req.append(user);
        req.append(static_cast<char>(pass.size()));
        req.append(pass);
        break;
    }
    case 5: {
        const QStringList parts = GameServer.host.split(QLatin1Char('.'));
        req = QByteArray("\x05\x01\x00\x01", 4);
        for (int i = 0; i < 4; ++i)
            req.append(static_cast<char>(addressPart(parts, i)));
        const uint16_t port = static_cast<uint16_t>(GameServer.port);
        req.append(static_cast<char>(port >> 8));
        req.append(static_cast<char>(port & 0xFF));
        break;
    }
    default:
        return;
    }
    ++step;
    // The reply lands at position 0.
    ResetProxyBuf();
    ws.SendData(req);
    req.fill('\0'); // the credentials do not stay in memory longer than needed
}

void ProxyRecv(int16_t& step, uint8_t* buf, Winsock& ws) {
    switch (step) {
    case 2:
        if (available() < 2) return;
        if (at(buf, 0) == 5 && (at(buf, 1) == 2 || at(buf, 1) == 0)) {
            step = at(buf, 1) == 2 ? 3 : 5;
            ProxySend(step, ws);
        } else {
            fail(kMethodFailed, ws);
        }
        return;
    case 4:
        if (available() < 2) return;
        if (at(buf, 0) == 1 && at(buf, 1) == 0) {
            step = 5;
            ProxySend(step, ws);
        } else {
            fail(kAuthFailed, ws);
        }
        return;
    case 6: {
        const int32_t len = connectReplyLength(buf);
        if (len == 0) return;
        if (len > 0 && at(buf, 0) == 5 && at(buf, 1) == 0) {
            step = 0;
            succeed(buf, len, ws);
        } else {
            fail(kConnectFailed, ws);
        }
        return;
    }
    default:
        return;
    }
}

void ProxyClosed(Winsock& ws) {
    switch (ProxyStep) {
    case 2:
        fail(kMethodFailed, ws);
        break;
    case 4:
        fail(kAuthFailed, ws);
        break;
    case 6:
        fail(kConnectFailed, ws);
        break;
    default:
        break;
    }
    ProxyStep = 0;
}

} // namespace Mod_Proxy
