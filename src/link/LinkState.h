#pragma once
// Link and main-tick state that the server command handlers read and write.
#include "link/Frame.h"

#include <QString>
#include <cstdint>


extern int16_t TurnTime; // seconds of the decision countdown
extern int16_t TimeLeft; // seconds left on the countdown shown in Number
extern bool CountdownOn; // the decision countdown runs
extern int32_t CountdownTicks;
extern int16_t MyTurn; // -1 when the running countdown is the local player's
extern bool HandEndOn; // the end-of-hand / koupai countdown runs
extern int32_t HandEndTicks;
extern int16_t KouOffered; // -1 while the koupai choice is shown
extern int16_t TimeoutLimit;
extern int16_t TimeoutCount;
extern int16_t BossKey;
extern int16_t LoggedIn;
extern int16_t LoginSent;
extern int16_t g_bCanRecon;
extern int16_t Reconnected;
extern bool FourSecOn;
extern int16_t RobotMode;
extern int16_t HoldSend1, HoldSend2;
extern Frame PendingSend1, PendingSend2;
extern int16_t HandResultPending;
extern int16_t HandSeen;
extern int16_t BubbleOn;
extern int32_t BubbleTicks;
extern int16_t BubbleSeat;
extern bool BlinkOn;
extern int32_t BlinkTicks;

