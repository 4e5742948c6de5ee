/*
 * Holds the shared state of start-up, link and main tick as plain globals, which other code reads
 * and writes directly. ResetLinkState repeats the start values by hand, so a changed initialiser
 * needs the same change there. Most flags are 16-bit with -1 for true, but a few, such as LinkUp
 * and NeedLogin, are bool.
 */
#include "link/LinkState.h"

int16_t WatchMode = 0;
int16_t CustomLobby = 0;
int16_t RobotMode = 0;
int16_t TurnTime = 8;
QString HallTitle;
QString CustomCaption;
QString CmdLineUser;
QString UserTicket;
HostPort GameServer;
int16_t ProxyType = 0;
HostPort ProxyHost;
ProxyAuthRec ProxyAuth;
int16_t Prop_swicth = 0;
int16_t PropArg15 = 0;
// Starts true, unlike most flags here, so the reset sets it to -1 rather than 0.
int16_t FirstReadyPending = -1;
int16_t AdFailed = 0;
QString RoomTitle;
int LocationFontSize = 0;
int16_t InDeskInit = 0;
int16_t Reconnected = 0;
int16_t StayChosen = 0;
int16_t LeaveRequested = 0;
int32_t HallHwnd = 0;
int16_t JuNum = 0;
int16_t RejoinHand = 0;
int16_t VideoOn = 0;
int16_t VideoStarted = 0;

int32_t LoginTicks = 0, BlinkTicks = 0, WatchdogTicks = 0, BubbleTicks = 0;
int32_t DBQS_Num = 0;
// An emoticon being shown sets this to -1 and restarts DBQS_Num at 0.
int16_t DBQS_flag = 0;
int16_t RecvBusy = 0;
bool NeedLogin = false;
int16_t LoginSent = 0;
bool LinkUp = false;
int16_t LoggedIn = 0;
int16_t g_bCanRecon = 0;
int16_t HoldSend1 = 0, HoldSend2 = 0;
Frame PendingSend1{}, PendingSend2{};
int16_t HandResultPending = 0;

int16_t TimeLeft = 0;
bool CountdownOn = false;
bool HandEndOn = false;
float CountdownStamp = 0, HandEndStamp = 0;
int16_t MyTurn = 0;
int16_t ClaimPhase = 0;
int16_t TimeoutCount = 0;
int16_t TimeoutLimit = 0;
int16_t BossKey = 0;
int16_t BossTurnTime = 8;
int16_t KouOffered = 0;

bool BlinkOn = false;
int16_t BlinkPrevImg = -1;
int16_t BlinkCount = 0;
// Set to 8 when a chat line or a valid emoticon arrives from a relative seat above 0, so the local
// seat's own do not start it.
int16_t ChatBlinkCount = 0;
int16_t BubbleOn = 0;
int16_t BubbleSeat = 0;
int16_t VipAnimOn = 0;
int16_t VipFrame[4] = {0, 0, 0, 0}, VipFrameMax[4] = {0, 0, 0, 0};
int16_t ChatMaySend = -1;

int16_t ShuffleAllowed = 0, ShuffleAsk = 0, ShuffleShown = 0, ShuffleStep = 0;
QString ShuffleCaption[4];
QString ShuffleAdUrl;

void ResetLinkState() {
    WatchMode = CustomLobby = RobotMode = 0;
    TurnTime = 8;
    // A blank title also turns the hall functions into no-ops, so after a reset nothing is posted
    // to a hall window.
    HallTitle.clear();
    CustomCaption.clear();
    CmdLineUser.clear();
    UserTicket.clear();
    GameServer = {};
    ProxyType = 0;
    ProxyHost = {};
    // Empties the user name and password together with their stored lengths, so the two cannot
    // disagree.
    ProxyAuth = {};
    Prop_swicth = PropArg15 = 0;
    FirstReadyPending = -1;
    AdFailed = 0;
    RoomTitle.clear();
    LocationFontSize = 0;
    InDeskInit = Reconnected = StayChosen = JuNum = RejoinHand = VideoOn = VideoStarted = LeaveRequested = 0;
    HallHwnd = 0;
    LoginTicks = BlinkTicks = WatchdogTicks = BubbleTicks = DBQS_Num = 0;
    DBQS_flag = RecvBusy = 0;
    NeedLogin = LinkUp = false;
    LoginSent = LoggedIn = g_bCanRecon = HoldSend1 = HoldSend2 = HandResultPending = 0;
    PendingSend1 = {};
    PendingSend2 = {};
    TimeLeft = 0;
    CountdownOn = HandEndOn = false;
    CountdownStamp = HandEndStamp = 0;
    MyTurn = ClaimPhase = TimeoutCount = TimeoutLimit = BossKey = KouOffered = 0;
    BossTurnTime = 8;
    BlinkOn = false;
    BlinkPrevImg = -1;
    BlinkCount = ChatBlinkCount = BubbleOn = BubbleSeat = VipAnimOn = 0;
    for (int i = 0; i < 4; ++i)
        VipFrame[i] = VipFrameMax[i] = 0;
    ChatMaySend = -1;
    ShuffleAllowed = ShuffleAsk = ShuffleShown = ShuffleStep = 0;
    for (QString& s : ShuffleCaption)
        s.clear();
    ShuffleAdUrl.clear();
}

bool FourSecOn = false;
int16_t HandSeen = 0;
