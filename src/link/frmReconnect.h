#pragma once
// The reconnect window: the link watchdog loads it hidden; its load step starts the reconnect attempts.

namespace frmReconnect {
void LoadHidden();
bool Loaded();
void Unload();
} // namespace frmReconnect
