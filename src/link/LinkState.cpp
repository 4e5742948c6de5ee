#include "link/LinkState.h"

// Least form until the link's main tick lands: the variables alone.
int16_t TurnTime = 8;
int16_t TimeLeft = 0;
bool CountdownOn = false;
int32_t CountdownTicks = 0;
int16_t MyTurn = 0;
bool HandEndOn = false;
int32_t HandEndTicks = 0;
int16_t KouOffered = 0;
int16_t TimeoutLimit = 0;
int16_t TimeoutCount = 0;
int16_t BossKey = 0;
int16_t LoggedIn = 0;
int16_t LoginSent = 0;
int16_t g_bCanRecon = 0;
int16_t Reconnected = 0;
bool FourSecOn = false;
int16_t RobotMode = 0;
int16_t HoldSend1 = 0, HoldSend2 = 0;
Frame PendingSend1{}, PendingSend2{};
int16_t HandResultPending = 0;
int16_t HandSeen = 0;
int16_t BubbleOn = 0;
int32_t BubbleTicks = 0;
int16_t BubbleSeat = 0;
bool BlinkOn = false;
int32_t BlinkTicks = 0;
