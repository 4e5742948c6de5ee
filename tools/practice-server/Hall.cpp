#include "Hall.h"

#include "platform/WindowLink.h"

HallStandIn::HallStandIn(const QString& caption, QObject* parent) : QObject(parent), caption_(caption) {
    window_ = std::make_unique<WindowLink::Window>(
        caption, [this](uint32_t msg, int32_t w, int32_t l) { return Handle(msg, w, l); });
}

HallStandIn::~HallStandIn() = default;

bool HallStandIn::listening() const {
    return window_ && window_->listening();
}

int32_t HallStandIn::Handle(uint32_t msg, int32_t wParam, int32_t) {
    last_ = msg;
    if (msg == kSysCommand) {
        // The hall has no window of its own to show; it keeps the state the client asked for.
        if (wParam == kRestore) minimised_ = false;
        if (wParam == kMinimise) minimised_ = true;
    } else if (msg == kLoggedIn) {
        ++loggedIn_;
    }
    return 0;
}
