/*
 * Stands in for the hall on the window link: the window's callback appends each message to a list
 * and answers 0, and the counting methods scan that list. The callback holds a pointer to this
 * object, which therefore owns the window.
 */
#include "support/FakeHall.h"

namespace {
constexpr uint32_t WM_SYSCOMMAND = 0x112;
}

FakeHall::FakeHall(const QString& caption) : caption_(caption) {
    window_ = std::make_unique<WindowLink::Window>(caption, [this](uint32_t m, int32_t w, int32_t l) {
        received_.push_back({m, w, l});
        return 0;
    });
}

FakeHall::~FakeHall() = default;

bool FakeHall::listening() const {
    return window_ && window_->listening();
}

int FakeHall::CountOf(uint32_t msg) const {
    int n = 0;
    for (const Message& m : received_)
        n += m.msg == msg;
    return n;
}

int FakeHall::Restores() const {
    int n = 0;
    for (const Message& m : received_)
        n += m.msg == WM_SYSCOMMAND && m.wParam == 0xF120;
    return n;
}

int FakeHall::Minimises() const {
    int n = 0;
    for (const Message& m : received_)
        n += m.msg == WM_SYSCOMMAND && m.wParam == 0xF020;
    return n;
}

void FakeHall::Close() {
    // Only the window goes; recorded messages stay and can still be counted, and listening() turns
    // false.
    window_.reset();
}

bool FakeHall::PostToClient(const QString& clientCaption, uint32_t msg) {
    return WindowLink::Post(clientCaption, msg, 0, 0);
}
