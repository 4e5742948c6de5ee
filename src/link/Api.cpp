#include "link/Api.h"

#include <QCoreApplication>
#include <cstdlib>

// Minimal link until the hall window link is built: no hall, nothing posted.
void RestoreHall() {}
void MinimizeHall() {}
void RestoreHallAndEnd() {
    RestoreHall();
    std::_Exit(1);
}
namespace Api {
void SendToHall(uint32_t) {}
} // namespace Api
