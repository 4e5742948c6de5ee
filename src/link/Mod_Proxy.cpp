#include "link/Mod_Proxy.h"

int16_t ProxyDone = -1;
uint8_t ProxyRing[kProxyRingSize];
int32_t ProxyWrite = 0, ProxyRead = 0;
int16_t ProxyStep = 0;

namespace Mod_Proxy {
// The SOCKS5 exchange is not built yet: a proxy connection is never started.
void ProxyConnect(Winsock&) {}
void ProxyRecv(int16_t&, uint8_t*, Winsock&) {}
} // namespace Mod_Proxy
