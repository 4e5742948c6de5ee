/*
 * Replaces the relay socket in video tests. A test fills in ids and states, lets the video code
 * run, and then compares the recorded calls, which are kept in the order they were made.
 */
#pragma once
// A video relay socket double: slot ids and states set by the test, every call recorded as text.
#include "video/VCapShow.h"

#include <string>
#include <vector>

// The relay/peer socket, recording its calls.
struct RecordingSocket : P2PSocket {
    // Indexed by slot number directly, so entry 0 is never handed out: slots outside 1 to 3 read
    // as an empty name and state 0.
    QString ids[4];
    int16_t states[4] = {};
    std::vector<std::string> calls;
    QString UserID(int16_t slot) override { return slot >= 1 && slot <= 3 ? ids[slot] : QString(); }
    int16_t UserState(int16_t slot) override { return slot >= 1 && slot <= 3 ? states[slot] : 0; }
    int16_t UserCount() override { return 3; }
    void Login(const QString& name) override { calls.push_back("Login " + name.toStdString()); }
    void Logout() override { calls.push_back("Logout"); }
    void RequestUser(int16_t slot, const QString& name) override {
        calls.push_back("Request " + std::to_string(slot) + " " + name.toStdString());
    }
    void DropUser(int16_t slot) override { calls.push_back("Drop " + std::to_string(slot)); }
    void SendFormat(int16_t slot, int32_t) override { calls.push_back("Format " + std::to_string(slot)); }
    void SendOption(int16_t slot, int16_t) override { calls.push_back("Option " + std::to_string(slot)); }
    void SendFrame(int16_t slot, const QByteArray& f) override {
        calls.push_back("Frame " + std::to_string(slot) + (f.isEmpty() ? " empty" : ""));
    }
    // Compares whole strings, so frames without data are left out: "Frame 2 empty" does not count
    // for slot 2.
    int FramesTo(int slot) const {
        int n = 0;
        const std::string want = "Frame " + std::to_string(slot);
        for (const auto& c : calls)
            n += c == want;
        return n;
    }
};
