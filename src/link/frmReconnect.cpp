#include "link/frmReconnect.h"

namespace {
bool g_loaded = false;
}

namespace frmReconnect {
// The reconnect attempts are not built yet: loading only marks the window as loaded.
void LoadHidden() {
    g_loaded = true;
}
bool Loaded() {
    return g_loaded;
}
void Unload() {
    g_loaded = false;
}
} // namespace frmReconnect
