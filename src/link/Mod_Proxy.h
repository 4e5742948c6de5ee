#pragma once
// SOCKS5 connector (RFC 1928 with RFC 1929 user/password) on the socket control that otherwise connects
// directly. While the handshake runs, the data event hands every byte to ProxyRing instead of the frame
// receive ring.
#include <cstdint>

class Winsock;

extern int16_t ProxyDone; // 0 while a handshake runs; -1 once it is over (or no proxy is used)
constexpr int kProxyRingSize = 1024;
extern uint8_t ProxyRing[kProxyRingSize];
extern int32_t ProxyWrite, ProxyRead;
// 1 greeting to send, 2 method reply awaited, 3 credentials to send, 4 authentication reply awaited,
// 5 CONNECT to send, 6 CONNECT reply awaited; 0 right after connecting.
extern int16_t ProxyStep;
// How long the TCP connection to the proxy may take.
constexpr int kProxyConnectMs = 10000;

namespace Mod_Proxy {
void ResetProxyBuf();
// Connects the socket to the proxy and starts the handshake. A reconnect keeps the frames still queued
// in both rings and is not told by a message box that the proxy could not be reached (its own attempts
// and failure notice cover that).
void ProxyConnect(Winsock& ws, bool reconnect = false);
// Builds and sends the request of step 1, 3 or 5 and moves step on to 2, 4 or 6.
void ProxySend(int16_t& step, Winsock& ws);
// Judges the proxy's reply of step 2, 4 or 6 once it is complete and goes on or gives up.
void ProxyRecv(int16_t& step, uint8_t* buf, Winsock& ws);
// The proxy closed the connection in the middle of the handshake.
void ProxyClosed(Winsock& ws);
} // namespace Mod_Proxy
