#include "link/frmExit.h"

// Least form until the exit dialog lands: it is never open.
namespace frmExit {
bool Visible() {
    return false;
}
void Unload() {}
} // namespace frmExit
