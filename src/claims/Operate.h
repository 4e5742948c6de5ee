#pragma once
// Claims and settlement: what the main tick calls.

#include <QString>
#include <cstdint>

struct ScoreIcon {
    QString name;
    QString PicIndex; // decimal index into ResAvatar
};

extern ScoreIcon ScoreIcons[4];
extern double SeatTotal[4];   // running totals of the seats over the hands
extern int16_t QiangGangSeat; // relative seat of a robbed kong, -1 none
extern int16_t DiceDouble;
extern QString WealthText;
extern int16_t gangMask; // option bits of the last prompt that offered a kong

// Claim kinds of command 7. 32 is the concealed kong and 64 the kong added to an own pung.
constexpr int16_t kClaimPass = 1;
constexpr int16_t kClaimChow = 4;
constexpr int16_t kClaimPung = 8;
constexpr int16_t kClaimKong = 16;
constexpr int16_t kClaimConcealedKong = 32;
constexpr int16_t kClaimAddedKong = 64;
constexpr int16_t kClaimWin = 128;

extern int16_t ChiOptions[6]; // local chow options as pairs of hand slots; 0 and 1 the one sent

namespace Operate {
void ShowScoreSheet();
// Shows a server-confirmed claim: kind 4 chow, 8 pung, 16/32/64 kongs, 128 win.
void ChiPengGangHu(int16_t kind, uint8_t seat, int16_t (&tiles)[3], int16_t flag);

// Claim senders: write the meld into the local meld slots and queue command 7. An argument that names
// no hand slot of the claim sends nothing.
void SendChi(int16_t a, int16_t b);
void SendPeng(int16_t t);
// The kong button (and the computer player): lists the kong options; one (or any, once the time ran out)
// is sent at once, several are shown to choose from.
void ChooseGang();
// The computer player's test before a kong: true when the only kong on offer is the single wild tile.
int16_t FindGangPai();
} // namespace Operate

// Records the shown sheet in the hand-record file.
void SaveScoreRecord(int16_t juNum);
// Declines the koupai offer (command 8, Value(3) = 0).
void SendKouPaiNo();
