#pragma once
// Player details of the four seats, filled from the server's command-20 frames.
#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>

struct DetailRec {
    QString username; // nickname shown at the seat and on the settlement sheet
    QString face;     // avatar code: a letter ("w" = female) and an avatar number 1 to 10
    uint8_t sex = 0;  // 0 female, 1 male; other values kept as received
    QString area;
    double score = 0;
    double memberLevel = 0;
    double gold = 0;
    double value104 = 0; // kept as received, read by nobody
    QString title;
    double value128 = 0;
    double value136 = 0;
    double roomInfo = 0; // the bet code derives the room level from it
    // Counts are sent as 32 unsigned bits.
    uint32_t logins = 0;
    uint32_t drops = 0;
    uint32_t wins = 0;
    uint32_t losses = 0;
    QString uid;
    QString rank;
    QString voice1;        // dialect code of the voice files, "00" or "27"
    QString voice2;        // voice pack code, "10" to "50"
    uint8_t voiceSex = 0;  // 2 female, 3 male; not from the frame
    int16_t watchFlag = 0; // not from the frame
    double userNo = 0;
    int16_t vip = 0; // 0 to 255 as received; 1 to 6 show a badge
};

// Indexed by relative seat (0 = the local or watched player).
extern DetailRec Detail[4];

// Fills Dinfo from a command-20 frame (reads bytes 16 to 233 only). Every field but voiceSex and
// watchFlag is rewritten; the record is written in one step, so a caller never sees half a player.
void ParseUserDetail(DetailRec& Dinfo, const uint8_t* frame, size_t size);
template <size_t N> void ParseUserDetail(DetailRec& Dinfo, const std::array<uint8_t, N>& frame) {
    ParseUserDetail(Dinfo, frame.data(), N);
}
