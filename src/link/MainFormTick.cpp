// The main tick and the two small timers of the table window.
#include "ai/AI.h"
#include "claims/Operate.h"
#include "dispatch/MsgDecode.h"
#include "dispatch/UserDetail.h"
#include "link/Api.h"
#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/Mod_Proxy.h"
#include "link/TextNumber.h"
#include "link/frmReconnect.h"
#include "match/MatchPanels.h"
#include "match/Mod_Match.h"
#include "platform/Clock.h"
#include "platform/Process.h"
#include "platform/WindowLink.h"
#include "rewards/Mod_Jadetask.h"
#include "rewards/Mod_Prop.h"
#include "rewards/Mod_prize_chip.h"
#include "table/Image_Resource.h"
#include "table/Mod_Resource.h"
#include "table/Mod_Sound.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"
#include "ui/table/Toolbar.h"

#include <cmath>

// Out-values of the props plug-in's score fetch: four names, four scores, two prize texts per seat
// (PropPrizeText(i, seat) at index i * 4 + seat).
QStringList PropScoreName;
std::vector<double> PropScore(4, 0.0);
QStringList PropPrizeText;

namespace {

// Checked helpers: a control that is not there is skipped.
template <class T> T* element(const ControlArray<T>& a, int i) {
    return a.Has(i) ? a[i] : nullptr;
}
void setShown(QWidget* w, bool on) {
    if (w) w->setVisible(on);
}
void showPicture(ResImage* ctl, const QString& id) {
    if (ctl) Image_Resource::LoadResPicture(id, ctl);
}

// The seconds label of the clock: green above 5, red from 5 down.
void showSeconds(MainForm& f) {
    if (!f.Number) return;
    f.Number->setText(QString::number(TimeLeft));
    QPalette pal = f.Number->palette();
    pal.setColor(QPalette::WindowText, TimeLeft > 5 ? QColor(0, 255, 0) : QColor(255, 0, 0));
    f.Number->setPalette(pal);
}

void hideClock(MainForm& f) {
    setShown(f.Time_Img, false);
    setShown(f.Number, false);
}

// Refused, unreachable or closed again: a connect that will not complete.
bool connectFailed(int state) {
    return state != Winsock::sckConnecting && state != Winsock::sckResolvingHost &&
           state != Winsock::sckConnected;
}

// Received bytes that the receive pump has still to take (in the ring, behind it or in the socket).
bool DataArrivedPending(MainForm& f) {
    return RecvQueued() >= kFrameSize || RecvBacklog() > 0 || f.Winsock1.BytesAvailable() > 0;
}

bool stepDue(float stamp, float now) {
    const float d = now - stamp;
    return d >= 1.0f || d < 0.0f;
}

void showSettlement() {
    if (ChestPending)
        Mod_Prop::Prop_ShowHero();
    else
        Operate::ShowScoreSheet();
}

// One props item fetched from the plug-in.
void propItem(MainForm& f) {
    QByteArray pic;
    QString text;
    std::vector<uint8_t> frame;
    int kind = -1;
    std::vector<int32_t> rect, fmt;
    PropDllObj->GetSendBuff(pic, text, frame, kind, rect, fmt);
    switch (kind) {
    case 0:
        if (!text.isEmpty()) Mod_Prop::Prop_SysMsg(text);
        break;
    case 1:
        if (!text.isEmpty() && rect.size() == 4) Mod_Prop::Prop_ShowTip(text, rect, fmt);
        break;
    case 2:
        // The plug-in may send only its own props commands.
        if (frame.size() == kFrameSize && frame[2] == 0 && frame[3] >= 44 && frame[3] <= 46) {
            Frame fr;
            std::copy(frame.begin(), frame.end(), fr.begin());
            SendRawFrame(fr);
        }
        break;
    case 3: {
        const double s = std::nearbyint(Val(text));
        if (s >= 1 && s <= 3) {
            int16_t seat = static_cast<int16_t>(s);
            f.Tou_Click(seat);
        }
        break;
    }
    case 4: {
        const double k = std::nearbyint(Val(text));
        // The plug-in may press only F1 to F6 and Esc.
        if ((k >= 112 && k <= 117) || k == 27) {
            int16_t code = static_cast<int16_t>(k), shift = 0;
            f.Pic1_KeyDown(code, shift);
        }
        break;
    }
    case 5: {
        const double s = std::nearbyint(Val(text));
        if (s >= 0 && s <= 3) {
            int16_t seat = static_cast<int16_t>(s), b = 0, sh = 0;
            float x = 0, y = 0;
            f.Tou_MouseMove(seat, b, sh, x, y);
        }
        break;
    }
    default:
        break;
    }
}

// Step 12; false when the plug-in turned out to be shut down and the rest of the tick is skipped.
bool propsStep(MainForm& f) {
    if (!PropSendOn) return true;
    if (Prop_GameDllState > 0 && PropDllObj) {
        const double n = std::nearbyint(PropDllObj->CheckSendBuff());
        for (int i = 0; i < n; ++i) {
            if (Prop_GameDllState <= 0 || !PropDllObj) return false;
            propItem(f);
        }
    }
    if (PropScorePending) {
        if (Prop_GameDllState > 0 && PropDllObj && PropScoreReady) {
            if (PropDllObj->GetScoreInfo(PropScoreName, PropScore, PropPrizeText) == 1) {
                PropScoreReady = PropScorePending = ChestPicked = 0;
                if (Prop_GameDllState == 2) {
                    Mod_Prop::PlayBaoXiang();
                } else {
                    showSettlement();
                    if (Prop_GameDllState > 0 && PropDllObj) PropDllObj->InitShowNext(false);
                }
            }
        } else if (Prop_GameDllState > 0 && PropDllObj) {
            PropScorePending = 0;
            showSettlement();
            if (Prop_GameDllState > 0 && PropDllObj) PropDllObj->InitShowNext(false);
        } else {
            PropScorePending = 0;
            showSettlement();
            return false;
        }
    }
    if (ChestRoundOn) Mod_Prop::ChestCountdown();
    Mod_Prop::Prop_FaultSettled();
    return true;
}

// While asleep the tick runs only this often: a safety net for work that starts without a wake.
constexpr int kIdleWakeMs = 1000;

// Nothing for any step of the tick to do until something wakes it: no frame to send or decode, no
// login, countdown, blink, bubble, animation, emoticon or plug-in poll running.
bool tickIdle(MainForm& f) {
    return !SendPending && !NeedLogin && !DataArrivedPending(f) && DeferredFrameCount() == 0 && !BlinkOn &&
           !CountdownOn && !HandEndOn && !BubbleOn && !PropSendOn && !PropScorePending && !ChestRoundOn &&
           !DBQS_flag && !VipAnimOn && !MyPrizeAnimOn && !PoolRollOn && !JadeStep1On && !JadeStep2On &&
           !JadeStep3On && ProxyDone;
}

} // namespace

void MainForm::TimerBong_Timer() {
    TimerBong.setEnabled(false);

    ++SendTicks;
    ++RecvIdleTicks;
    ++LoginTicks;
    ++BlinkTicks;
    ++WatchdogTicks;
    ++BubbleTicks;

    Mod_Match::RefreshMatchShow();
    if (MyPrizeAnimOn) Mod_prize_chip::RollMyPrize();
    if (JadeStep1On) Mod_Jadetask::JadeAnimStep1();
    if (JadeStep2On) Mod_Jadetask::JadeAnimStep2();
    if (JadeStep3On) Mod_Jadetask::JadeAnimFinish();
    ++DBQS_Num;
    if (PoolRollOn) Mod_prize_chip::RollPrizePool();

    // Send pump: at most one frame per tick. Frames queued while the link was down wait until the
    // reconnect frame has gone out, and nothing goes to a proxy in the middle of its handshake.
    const bool reconnectPending = NeedLogin && LoginFrame[3] == 28;
    if (SendTicks >= 1 && SendPending && !reconnectPending && ProxyDone) {
        Frame f;
        if (Winsock1.State() == Winsock::sckConnected && TakeSendFrame(f)) {
            const int v = f[8] * 256 + f[9]; // unsigned, so no frame content can dodge the hold test
            const int q = v / 8;
            if (f[3] == 45 && HoldSend1 && q == 129) {
                HoldSend1 = 0;
                PendingSend1 = f;
            } else if (f[3] == 45 && InGame == 0 && HoldSend2 && q == 386) {
                HoldSend2 = 0;
                PendingSend2 = f;
            } else {
                Winsock1.SendData(f.data(), kFrameSize);
            }
        } else {
            SendPending = false;
        }
        SendTicks = 0;
    }
    if (SendTicks >= 1) SendTicks = 0;

    // Receive pump: one frame per tick once the data has settled for two ticks. A player's leaving that
    // arrives while the hand's results are still coming is held by the dispatcher alone; the frames
    // behind it go on, and it is dispatched in a tick without a frame once the results have been shown.
    bool dispatched = false;
    if (RecvIdleTicks >= 2 && DataArrived) {
        if (RecvQueued() >= kFrameSize) {
            RecvBusy = -1;
            Jiema(RecvBuf);
            MsgDecode(Rinfo);
            dispatched = true;
            // What the frame raised goes under an open match panel before it is painted.
            Mod_Match::KeepPanelsOnTop();
            if (ProxyDone) TakeSocketBytes(); // the frame made room: bytes that waited in the socket follow
        }
        if (RecvQueued() < kFrameSize) {
            RecvBusy = 0;
            RecvIdleTicks = 0;
        } else {
            RecvIdleTicks = 1;
        }
    }
    if (RecvIdleTicks >= 2) RecvIdleTicks = 0;
    if (!dispatched) MsgDecodeDeferred();

    // Login frame, straight to the socket, once connected and with nothing undecoded waiting.
    if (LoginTicks >= 4 && NeedLogin && RecvWrite == RecvRead) {
        Api::SendToHall(kHallLoginWait);
        if (Winsock1.State() == Winsock::sckConnected) {
            LoginSent = -1;
            LoginFrame[260] = EchoToken[0];
            LoginFrame[261] = EchoToken[1];
            Winsock1.SendData(LoginFrame.data(), kFrameSize);
            LinkUp = true;
            WatchdogTicks = 0;
            NeedLogin = false;
        } else if (!g_bCanRecon && connectFailed(Winsock1.State())) {
            StartupLinkLost();
        }
        LoginTicks = 0;
        if (Prop_GameDllState > 0 && PropDllObj) PropDllObj->rec_state(3, true);
    }
    if (LoginTicks >= 4) LoginTicks = 0;

    // Blinking of the last discard and the chat button (the pictures are the table's).
    if (BlinkTicks >= 8 && BlinkOn) {
        if (BlinkCount > 0) {
            --BlinkCount;
            if (BlinkPrevImg > -1 && BlinkPrevImg != BlinkImg)
                setShown(element(MJ_Image, BlinkPrevImg), true);
            if (ResImage* t = element(MJ_Image, BlinkImg)) t->setVisible(t->isHidden());
            BlinkPrevImg = BlinkImg;
        } else {
            setShown(element(MJ_Image, BlinkImg), true);
        }
        if (ChatBlinkCount > 0) {
            --ChatBlinkCount;
            showPicture(element(AnNiu, 1), ResAnNiu[ChatBlinkCount % 2 == 0 ? 3 : 2]);
        } else {
            showPicture(element(AnNiu, 1), ResAnNiu[2]);
        }
        BlinkTicks = 0;
    }
    if (BlinkTicks >= 8) BlinkTicks = 0;

    // The time of day is read only while a countdown runs.
    const bool countdowns = LoggedIn && (CountdownOn || HandEndOn);
    const float now = countdowns ? static_cast<float>(Clock::SecondsOfDay()) : 0.0f;

    // Decision countdown, one step per second of the time of day.
    if (countdowns && CountdownOn && stepDue(CountdownStamp, now)) {
        CountdownStamp = now;
        if (TimeLeft > 0) {
            --TimeLeft;
            if (TimeLeft <= 5 && SoundOn == -1) {
                Mod_Sound::PlaySound(WavFile[6], 0, 0);
                Mod_Sound::SetVolume(3000);
            }
            showSeconds(*this);
        }
        if (TimeLeft <= 0 && MyTurn) {
            if (ClaimPhase < 2) {
                ClaimPhase = 3;
                if (!BossKey) {
                    ++TimeoutCount;
                    if (TimeoutLimit > 0 && TimeoutCount >= TimeoutLimit) {
                        if (Prop_GameDllState > 0 && PropDllObj) PropDllObj->SetKeyDown(112);
                        int16_t key = 112, shift = 0;
                        Pic1_KeyDown(key, shift);
                    }
                }
                hideClock(*this);
                TimeLeft = TurnTime;
                CountdownOn = false;
                if (!RobotMode || KouPaiDone)
                    AI::TimeoutAction();
                else
                    AI::AutoPlay();
            }
        } else if (TimeLeft <= 0) {
            hideClock(*this);
            TimeLeft = TurnTime;
            CountdownOn = false;
        }
    }

    // End-of-hand (or koupai) countdown.
    if (countdowns && HandEndOn && stepDue(HandEndStamp, now)) {
        // Whole seconds from the count's start, so the late ticks of a busy second do not add up.
        const float late = now - HandEndStamp - 1.0f;
        HandEndStamp = late >= 0.0f && late < 1.0f ? HandEndStamp + 1.0f : now;
        const bool ranOut = TimeLeft <= 0;
        if (TimeLeft > 0) {
            --TimeLeft;
            showSeconds(*this);
        }
        // The ready comes on the second the clock reaches 0, as the count promised; the koupai offer keeps
        // its answer for the step after.
        if (ranOut || (TimeLeft <= 0 && !KouOffered)) {
            hideClock(*this);
            if (KouOffered) {
                SendKouPaiNo();
                setShown(element(imgKoupai, 0), false);
                setShown(element(imgKoupai, 1), false);
                KouOffered = 0;
                HandEndOn = false;
            }
            // The automatic ready is the start/continue button's own.
            if (HandEndOn) Toolbar::MakeReady(*this);
        }
    }

    // Link watchdog. A link that closed right behind the login reply was logged in: the reply is judged
    // once it is decoded, not taken for a link that never was.
    const bool replyUndecoded = LoginSent && !g_bCanRecon && RecvQueued() >= kFrameSize;
    if (WatchdogTicks >= 1 && LinkUp && !replyUndecoded) {
        if (Winsock1.State() != Winsock::sckConnected) {
            if (Prop_GameDllState > 0 && PropDllObj) PropDllObj->rec_state(3, false);
            if (!WindowLink::Find(HallTitle)) Process::End(0);
            if (g_bCanRecon) {
                LoggedIn = 0;
                LinkUp = false;
                WatchdogTicks = 0;
                ClaimInputLive(false); // no press is taken until the reconnect is accepted
                frmReconnect::LoadHidden();
            } else if (LoginSent) {
                StartupLinkLost(); // closed before the login reply
            }
        }
        WatchdogTicks = 0;
    }
    if (WatchdogTicks >= 1) WatchdogTicks = 0;

    // Speech bubble: hidden after 2 s (the bubble pictures are the table's).
    if (BubbleTicks >= 40 && BubbleOn) {
        setShown(element(Speak, BubbleSeat), false);
        setShown(element(tsSpeak, BubbleSeat), false);
        BubbleTicks = 0;
    }
    if (BubbleTicks >= 40) BubbleTicks = 0;

    // The tick always switches itself back on, also when the props plug-in turned out to be gone.
    if (propsStep(*this)) {
        if (DBQS_flag && DBQS_Num >= 60) {
            for (int i = 0; i <= 3; ++i)
                Image_Resource::ClearAnimation(element(ucAni_BBQS, i));
            DBQS_flag = 0;
            DBQS_Num = 0;
        }
        if (DBQS_Num >= 60) DBQS_Num = 0;

        // VIP badges: level L alternates between pictures 899 + 4L and 897 + 4L every 500 ms.
        if (VipAnimOn) {
            for (int i = 0; i <= 3; ++i) {
                ResImage* badge = element(img_vip, i);
                if (!badge || badge->isHidden()) continue;
                if (++VipFrame[i] != 10) continue;
                VipFrameMax[i] = static_cast<int16_t>(((VipFrameMax[i] + 1) % 4) + 1);
                const int level = Detail[i].vip;
                if (level >= 1 && level <= 6) {
                    badge->show();
                    Image_Resource::LoadResPicture(896 + 4 * level + VipFrameMax[i], QStringLiteral("GIF"),
                                                   badge);
                    badge->raise();
                } else {
                    badge->hide();
                }
                VipFrame[i] = 0;
            }
        }
    }

    TimerBong.setEnabled(true);
    if (tickIdle(*this)) TimerBong.Sleep(kIdleWakeMs);
}

void MainForm::TimerChat_Timer() {
    TimerChat.setEnabled(false);
    ChatMaySend = -1;
}

void MainForm::TimerKeepAlive_Timer() {
    MsgHead h;
    h.cmd = 24;
    h.seat = custom[0].seat;
    Bianma(h);
}
