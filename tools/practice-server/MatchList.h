#pragma once
// The other matches of the practice match list: they only fill the list (more than one page of it) and
// take sign-ups; no round of them is ever played.
#include "Wire.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace PracticeMatches {
struct Listed {
    uint32_t id;
    const char* name;
    int startIn; // seconds after the login
    int seconds; // length of a round
};
const std::vector<Listed>& Others();
// Their definitions for the configuration file, numbered <m2 …> on.
QByteArray ConfigEntries();
// Appends them to a command 82 frame whose byte 16 counts the matches already in it.
void AddListedMatches(Wire::Frame& f, uint32_t loginSecs);
// The answer to a sign-up for one of them (status 1 while its round has not begun); false for another id.
bool SignUpListed(uint32_t id, uint32_t loginSecs, Wire::Frame& answer);
// The listed match whose sign-up the server withdraws a little later, so that the client's withdrawal
// path (command 73, status 1) can be seen: the last one, on the list's second page.
constexpr uint32_t kWithdrawnId = 7;
constexpr int64_t kWithdrawAfterMs = 8000;
// The withdrawal notice for a sign-up to kWithdrawnId.
Wire::Frame Withdrawal(uint32_t loginSecs);
} // namespace PracticeMatches
