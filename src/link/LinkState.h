#pragma once
// Global state of start-up, the server link and the main tick. Flags are 16-bit: -1 true, 0 false.
// The dispatcher and the other subsystems set and read it directly.
#include "link/Frame.h"

#include <QString>
#include <cstdint>

// ---- Command line and start-up ------------------------------------------------------------------------
struct HostPort {
    QString host;
    int32_t port = 0; // a TCP port, 0 to 65535
};
struct ProxyAuthRec {
    QString user;
    QString password; // never shown or written anywhere
    uint8_t userLen = 0;
    uint8_t passwordLen = 0;
};

extern int16_t WatchMode;
extern int16_t CustomLobby;
extern int16_t RobotMode;
extern int16_t TurnTime;
extern QString HallTitle;
extern QString CustomCaption;
extern QString CmdLineUser;
extern QString UserTicket; // never shown or written anywhere
extern HostPort GameServer;
extern int16_t ProxyType; // 0 direct, 5 SOCKS5
extern HostPort ProxyHost;
extern ProxyAuthRec ProxyAuth;
extern int16_t Prop_swicth;
extern int16_t PropArg15;
extern int16_t FirstReadyPending;
extern int16_t AdFailed;
extern QString RoomTitle;    // caption of the room label Location
extern int LocationFontSize; // its font size after the title rule (0: the design size)
extern int16_t InDeskInit;
extern int16_t Reconnected;
extern int16_t StayChosen;
extern int16_t LeaveRequested; // the player chose to leave through the exit dialog
extern int32_t HallHwnd;       // the hall window from the last lookup (0 none)
extern int16_t JuNum;
// -1 from an accepted reconnect reply during a hand until that hand's table picture (its command 4) or
// result: the picture lays the same hand again, so its command 4 is no new hand.
extern int16_t RejoinHand;
extern int16_t VideoOn;
extern int16_t VideoStarted;

// ---- Main tick ------------------------------------------------------------------------------------------
extern int32_t LoginTicks, BlinkTicks, WatchdogTicks, BubbleTicks;
extern int32_t DBQS_Num;
extern int16_t DBQS_flag;
extern int16_t RecvBusy;
extern bool NeedLogin;
extern int16_t LoginSent;
extern bool LinkUp;
extern int16_t LoggedIn;
extern int16_t g_bCanRecon;
extern int16_t HoldSend1, HoldSend2;
extern Frame PendingSend1, PendingSend2;
extern int16_t HandResultPending;

extern int16_t TimeLeft;
extern bool CountdownOn;
extern bool HandEndOn;
extern float CountdownStamp, HandEndStamp;
extern int16_t MyTurn;
extern int16_t ClaimPhase;
extern int16_t TimeoutCount;
extern int16_t TimeoutLimit;
extern int16_t BossKey;
extern int16_t BossTurnTime; // the turn time in force when the boss key hid the table
extern int16_t KouOffered;

extern bool BlinkOn;
extern int16_t BlinkPrevImg;
extern int16_t BlinkCount;
extern int16_t ChatBlinkCount;
extern int16_t BubbleOn;
extern int16_t BubbleSeat;
extern int16_t VipAnimOn;
extern int16_t VipFrame[4], VipFrameMax[4];
extern int16_t ChatMaySend;

extern int16_t ShuffleAllowed, ShuffleAsk, ShuffleShown, ShuffleStep;
extern QString ShuffleCaption[4];
extern QString ShuffleAdUrl;

// Set by the chat box while it has the keyboard focus.
extern int16_t ChatHasFocus;

// Hall messages.
constexpr uint32_t kHallLoginWait = 0x16;  // to the hall: login under way; from the hall: connect now
constexpr uint32_t kHallLoggedIn = 0x303;  // to the hall: logged in; from the hall: state query
constexpr uint32_t kHallIdle = 0x400;      // to the hall: idle; from the hall: leave the table
constexpr uint32_t kHallPlaying = 0x465;   // both ways: a hand is being played / are you playing
constexpr uint32_t kHallLoginSent = 0x466; // to the hall: login sent, reply awaited
constexpr uint32_t kHallWallLaid = 0x467;  // to the hall: the wall of a new hand is laid

// Puts every variable of this header back to its start value (tests, and nothing else).
void ResetLinkState();

// ---- Read and written by the server command handlers ------------------------------------------------------
extern bool FourSecOn;   // the main tick's 4-second check runs
extern int16_t HandSeen; // 1 once a hand started since the login reply
