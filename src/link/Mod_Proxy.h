#pragma once
// SOCKS5 connector: the seam the start-up, the hall link and the data event use.
#include <cstdint>

class Winsock;

extern int16_t ProxyDone; // -1 once the handshake is over (or no proxy is used)
constexpr int kProxyRingSize = 1024;
extern uint8_t ProxyRing[kProxyRingSize];
extern int32_t ProxyWrite, ProxyRead;
extern int16_t ProxyStep;

namespace Mod_Proxy {
// Connects the socket to the proxy and starts the handshake.
void ProxyConnect(Winsock& sock);
// Works on the bytes that arrived in ProxyRing.
void ProxyRecv(int16_t& step, uint8_t* ring, Winsock& sock);
} // namespace Mod_Proxy
