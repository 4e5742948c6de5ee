#pragma once
// Claims of every seat (the claim share of Operate): the claim broadcast with its meld displays, the local
// player's claim senders and the chow and kong choosers.
#include "claims/KouPai.h"

#include <QString>
#include <cstdint>

// The settlement's state that the dispatcher fills (least forms until the settlement lands).
struct ScoreIcon {
    QString name;
    QString PicIndex; // decimal index into ResAvatar
};
extern ScoreIcon ScoreIcons[4];
extern double SeatTotal[4];   // running totals of the seats over the hands
extern int16_t QiangGangSeat; // relative seat of a robbed kong, -1 none
extern int16_t DiceDouble;
extern QString WealthText;
// Records the shown sheet in the hand-record file.
void SaveScoreRecord(int16_t juNum);

// Claim kinds of command 7. 32 is the concealed kong and 64 the kong added to an own pung.
constexpr int16_t kClaimPass = 1;
constexpr int16_t kClaimChow = 4;
constexpr int16_t kClaimPung = 8;
constexpr int16_t kClaimKong = 16;
constexpr int16_t kClaimConcealedKong = 32;
constexpr int16_t kClaimAddedKong = 64;
constexpr int16_t kClaimWin = 128;

extern int16_t gangMask;         // option bits of the last prompt for the local seat (the dispatcher sets it)
extern int16_t gangPaiValue[10]; // local kong options in the order found; entry 0 is the one sent
extern int16_t gangPaiKind[10];  // claim kind of each option
extern int16_t gangPaiIsTile[10]; // -1 when the option is a tile code rather than a hand slot
extern int16_t gangOptionCount;   // options listed by the last ChooseGang
extern int16_t gangByValue;       // -1: the added-kong option being sent is a tile code (a covered tile)
extern int16_t gangKouNum;        // covered tiles in the local kong being sent
extern int16_t ChiOptions[6];     // local chow options as pairs of hand slots; 0 and 1 the one sent

namespace Operate {

// The claim broadcast (command 7) of any seat: bubble and voice, melds, the win. A frame that does not fit
// the table (seat bit, slots, pictures) is dropped whole.
void ChiPengGangHu(int16_t kind, uint8_t seat, int16_t (&tiles)[3], int16_t flag);

// The local seat's confirmed chow and pung: meld pictures and the closing of the hand.
void ShowChi(int16_t a, int16_t b, int16_t (&tiles)[3]);
void ShowPeng(int16_t (&tiles)[3], int16_t& flag);
// The local seat's confirmed kongs. ShowBuGang shows the concealed kong (kind 32) and ShowAnGang the kong
// added to a pung (kind 64), whatever their names suggest.
void ShowMingGang(int16_t slot, int16_t (&tiles)[3]);
void ShowBuGang(int16_t tile, int16_t (&tiles)[3]);
void ShowAnGang(int16_t slot);

// Claim senders: write the meld into the local meld slots and queue command 7. An argument that names
// no hand slot of the claim sends nothing. SendBuGang sends the concealed kong (kind 32) and SendAnGang
// the kong added to a pung (kind 64), whatever their names suggest.
void SendChi(int16_t a, int16_t b);
void SendPeng(int16_t t);
void SendMingGang(int16_t x);
void SendBuGang(int16_t x);
void SendAnGang(int16_t x);
void SendHu();

// The chow button: finds the chows of discard t; one is sent at once, several are shown to choose from.
void ChooseChi(int16_t t);
// The kong button (and the computer player): lists the kong options; one (or any, once the time ran out)
// is sent at once, several are shown to choose from.
void ChooseGang();
// The computer player's test before a kong: true when the only kong on offer is the single wild tile.
int16_t FindGangPai();
// Sends kong option k of the last list with the sender of its kind; false when there is no such option.
bool SendGangOption(int k);

// The settlement sheet of a finished hand (the settlement's; least form until it lands).
void ShowScoreSheet();

} // namespace Operate
