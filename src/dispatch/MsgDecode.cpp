#include "dispatch/MsgDecode.h"

#include "ai/AI.h"
#include "ai/Side.h"
#include "chat/ChatState.h"
#include "claims/Operate.h"
#include "claims/OperateSettle.h"
#include "claims/Score.h"
#include "controls/inode_pic.h"
#include "dispatch/Arrival.h"
#include "dispatch/Departures.h"
#include "dispatch/FrameReader.h"
#include "dispatch/HandEnd.h"
#include "dispatch/KouPaiArms.h"
#include "dispatch/Snapshot.h"
#include "link/Api.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/SmallRoutines.h"
#include "link/frmExit.h"
#include "match/Mod_Match.h"
#include "platform/Clock.h"
#include "platform/MsgBox.h"
#include "platform/Process.h"
#include "platform/ResImage.h"
#include "platform/Settings.h"
#include "platform/Timer.h"
#include "platform/WebBrowser.h"
#include "rewards/Mod_Prop.h"
#include "rewards/Mod_prize_chip.h"
#include "table/Image_Resource.h"
#include "table/Mod_Resource.h"
#include "table/Mod_Sound.h"
#include "table/NewGame.h"
#include "table/Operate.h"
#include "table/SeatRec.h"
#include "ui/table/InputState.h"
#include "ui/table/TableWindows.h"
#include "ui/table/Toolbar.h"

#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <deque>
#include <initializer_list>
#include <limits>
#include <stdexcept>

int16_t DetailNum = 0;
int16_t SnapshotNum = 0;
int16_t PlayerCount = 0;
uint8_t DealerBit = 0;
int16_t DealerDice[2] = {0, 0};
QString ResultText;

QString WebSiteAddress() {
    return Settings::Get(QStringLiteral("WebSite"), QStringLiteral("www.tesmor.com"));
}
QString AdvertHost() {
    return Settings::Get(QStringLiteral("AdvertHost"), QStringLiteral("ad.tesmor.com"));
}

namespace {

struct HeldFrame {
    Frame msg;
    MsgHead head;
};
// Frames of players who left while the hand's results were still coming.
std::deque<HeldFrame> g_deferred;
// A table has four seats: more departures than that cannot be waiting for one hand's results.
constexpr size_t kMaxHeldDepartures = 4;

// The ticker's line of an accepted reconnect; it stands until the table plays on.
const QString& RejoinLine() {
    static const QString line = QStringLiteral("正在重连服务器，请等待...！");
    return line;
}
bool g_rejoinLineShown = false;

// The end-of-hand lines the sheets write: they ask for what the next deal has made pointless.
const QString& ContinueLine() {
    static const QString line = QStringLiteral("请点击【继续】按钮继续游戏！");
    return line;
}
const QString& StartsSoonLine() {
    static const QString line = QStringLiteral("游戏将在15秒内开始");
    return line;
}

// Takes these lines out of the ticker, leaving every other line; a newer line moves up into the older
// line's place, as the ticker fills them.
void DropTickerLines(std::initializer_list<QString> texts) {
    MainForm& f = MainForm::instance();
    for (int list = 0; list <= 1; ++list) {
        if (!f.Sysmsg.Has(list)) continue;
        QListWidget* l = f.Sysmsg[list];
        for (int i = l->count() - 1; i >= 0; --i)
            if (std::find(texts.begin(), texts.end(), l->item(i)->text()) != texts.end())
                delete l->takeItem(i);
    }
    if (f.Sysmsg.Has(0) && f.Sysmsg.Has(1) && f.Sysmsg[0]->count() == 0 && f.Sysmsg[1]->count() > 0)
        f.Sysmsg[0]->addItem(f.Sysmsg[1]->takeItem(0));
}

// Frames of the table itself (the hand, the seats, the table picture), not of the link, the chat, the
// props plug-in or a match.
bool TableFrame(int cmd) {
    return (cmd >= 1 && cmd <= 9) || (cmd >= 13 && cmd <= 17) || (cmd >= 20 && cmd <= 23) || cmd == 40 ||
           cmd == 41;
}

// The bytes that name the leaving player (byte 8 adjusts the first character of bytes 16 to 31).
bool sameLeaver(const Frame& a, const Frame& b) {
    return a[8] == b[8] && std::equal(a.begin() + 16, a.begin() + 32, b.begin() + 16);
}

// Puts the departure in Msg aside; a second departure of the same player, or one beyond the table's
// seats, is dropped.
void holdDeparture(const MsgHead& info) {
    if (g_deferred.size() >= kMaxHeldDepartures) return;
    for (const HeldFrame& h : g_deferred)
        if (sameLeaver(h.msg, Msg)) return;
    g_deferred.push_back({Msg, info});
}

constexpr QRgb kGreen = 0x00FF00;
constexpr QRgb kRed = 0xFF0000;

MainForm& F() {
    return MainForm::instance();
}

// A control of the window that was never created is a run-time failure, as indexing a missing one is.
template <class T> T& C(T* c) {
    if (!c) throw std::logic_error("control not loaded");
    return *c;
}

int Px(double v) {
    return static_cast<int>(std::nearbyint(v));
}

void Pic(ResImage* c, const QString& id) {
    if (c) Image_Resource::LoadResPicture(id, c);
}
void Pic(ResImage* c, int id) {
    if (c) Image_Resource::LoadResPicture(id, QStringLiteral("GIF"), c);
}
void Visible(QWidget* w, bool on) {
    if (w) w->setVisible(on);
}
void ForeColor(QLabel* l, QRgb rgb) {
    if (!l) return;
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(rgb));
    l->setPalette(p);
}
// The system-message lines under the table; a notice for a list that is not there is skipped.
void ClearLines(int list) {
    if (F().Sysmsg.Has(list)) F().Sysmsg[list]->clear();
}
void AddLine(int list, const QString& text, bool clearFirst) {
    if (clearFirst) ClearLines(list);
    if (F().Sysmsg.Has(list)) F().Sysmsg[list]->addItem(text);
}
QString PadRightText(const QString& s, int n) {
    return s.size() >= n ? s : s + QString(n - s.size(), QLatin1Char(' '));
}

int16_t Rel(uint8_t bit) {
    return static_cast<int16_t>(RelSeat(bit));
}
bool IsLocal(uint8_t bit) {
    return (bit & 15) == (custom[0].seat & 15);
}

// Tile code's cell in SeenTiles; false when the number does not fit the table.
bool SeenCell(int tile, int& suit, int& num) {
    suit = TileSuitIdx(tile);
    num = tile & 15;
    return num <= 9;
}

void SendHead(int16_t cmd, int16_t v0) {
    MsgHead h;
    h.cmd = cmd;
    h.seat = custom[0].seat;
    h.Value[0] = v0;
    Bianma(h);
}

void ShowCountdownAt(int x, int y) {
    MainForm& f = F();
    C(f.Time_Img).move(x, y);
    C(f.Number).move(Px(x + 48 * ScaleX), Px(y + 5 * ScaleY));
    C(f.Number).setText(QString::number(TimeLeft));
    ForeColor(f.Number, kGreen);
    C(f.Number).setVisible(true);
    C(f.Time_Img).setVisible(true);
    C(f.Time_Img).raise();
    C(f.Number).raise();
    CountdownOn = true;
    CountdownStamp = static_cast<float>(Clock::SecondsOfDay()); // the countdown restarts its second
}

// ---- The arms ----------------------------------------------------------------------------------------

// Command 1, deal. Reads: byte 6 seat bit; bytes 9, 11, 13, 15 (Value 0..3) up to four tile codes.
void OnFaPai(MsgHead& info) {
    isMyClickMJ = 0;
    if (custom[0].sum == 0) {
        if (Prop_GameDllState > 0)
            Mod_Prop::Prop_InitShowNext();
        else
            Mod_Prop::Prop_ClearFaulted();
    }
    QiangGangSeat = -1;
    DrawFromTail = 0;
    if (SoundOn) {
        Mod_Sound::PlaySound(WavFile[3], 0, 0);
        Mod_Sound::SetVolume(3000);
    }
    if (WatchMode == 0)
        Operate::MoPai(info.seat, 4, info.Value);
    else
        Side::ShowDraw(info.seat, 4, info.Value);
}

// Command 5, draw. Reads: byte 6 seat bit; bytes 9..15 (Value 0..3), the drawn tile among them.
void OnMoPai(MsgHead& info) {
    KouOfferLapsed();
    HandEndOn = false;
    HidePrompt();
    isMyClickMJ = 0;
    if (WatchMode == 0)
        Operate::MoPai(info.seat, 1, info.Value);
    else
        Side::ShowDraw(info.seat, 1, info.Value);
}

// Command 2, a seat's discard. Reads: byte 6 seat bit; byte 9 (Value 0) 3 = follows the dealer;
// byte 15 (Value 3) the tile code. A tile number above 9 is no tile: the frame is dropped.
void OnDaPai(MsgHead& info) {
    int suit = 0, num = 0;
    if (!SeenCell(info.Value[3], suit, num)) return;
    HidePrompt();
    if (SoundOn) Mod_Sound::PlaySound(WavFile[2], 0, 0);
    info.seat &= 15;
    if (WatchMode) {
        Side::ShowDiscard(info.seat, info.Value[3], lastOutImg);
        return;
    }
    Operate::DaPai(info.seat, info.Value[3], lastOutImg);
    if (info.Value[0] == 3) {
        const int rel = Rel(info.seat);
        if (rel > 0) {
            MainForm& f = F();
            Pic(f.tsSpeak[rel - 1], ResOutBubble[static_cast<size_t>(rel - 1)]);
            f.Speak[rel - 1]->setVisible(false);
            f.tsSpeak[rel - 1]->raise();
            f.tsSpeak[rel - 1]->setVisible(true);
            BubbleOn = -1;
            BubbleTicks = 0;
            BubbleSeat = static_cast<int16_t>(rel - 1);
        }
    }
    if (suit > 0 && num > 0) ++SeenTiles[suit][num];
}

// Command 3, identity of one seat. Reads nothing itself: the frame decoder has appended the name of
// bytes 16..31 to PlayerName(SeatIdx(byte 6)).
void OnPlayerName(MsgHead&) {
    ShuffleAllowed = 0;
    if (WatchMode == 0 && G_MatchType <= 1) {
        FourSecOn = false;
        F().TimerKeepAlive.setEnabled(false);
    }
    ++ID_num;
    WaitFirstDeal = -1;
    g_start_buy_flg = -1;
    if (ID_num == 4) {
        ID_num = 0;
        DetailNum = 0; // the identities and the details they bring are one count
        Toolbar::ShowReadyPicture();
        AnNiuOff[2] = -1;
        for (int i = 3; i >= 0; --i) {
            if (PlayerName[i] != custom[0].name) continue;
            for (int k = 0; k < 4; ++k) {
                custom[k].seat = static_cast<uint8_t>(Pow2(static_cast<int16_t>((i + 4 - k) % 4)));
                custom[k].name = PlayerName[SeatIdx(custom[k].seat)];
            }
            break;
        }
        if (Prop_GameDllState > 0 && PropDllObj)
            for (int16_t k = 1; k <= 3; ++k)
                PropDllObj->ClearUser(k);
    }
    sbox_flag = -1;
}

// Command 4, new hand. Reads: byte 6 the dealer's seat bit; bytes 9, 11 (Value 0, 1) the wall dice;
// bytes 13, 15 (Value 2, 3) the doubling dice; byte 18 dice doubling (0 off). A die above 6 does not
// fit the wall or the dice faces: the frame is dropped.
void OnNewHand(MsgHead& info) {
    for (int16_t v : info.Value)
        if (v < 0 || v > 6) return;
    MainForm& f = F();
    const uint8_t doubling = Msg[18];
    // Dealt: nobody is asked for 继续 or told the hand will start any more; chat and notices stay.
    DropTickerLines({ContinueLine(), StartsSoonLine()});

    struct Held {
        Frame& frame;
        int16_t& hold;
    };
    for (Held h : {Held{PendingSend1, HoldSend1}, Held{PendingSend2, HoldSend2}}) {
        if (h.frame[3] != 0 && h.hold == 0) {
            h.frame[6] = custom[0].seat;
            SendRawFrame(h.frame);
            h.frame[3] = 0;
        }
    }
    isMyClickMJ = 0;
    BossKey = 0;
    TimeoutCount = 0;
    KouPaiDone = 0;
    HoldSend1 = 0;
    HandResultPending = 0;
    HandSeen = 1;
    ShuffleAllowed = 0;
    PropResetPending = -1;
    if (frmExit::Visible()) frmExit::Unload();
    OtherLeft = 0;
    // The last hand's sheet, shown or still waiting, would lie over this one (a spectator never readies).
    EndSettlementSheet();
    if (WatchMode == -1) {
        NewGame::ResetDeskTiles();
        NewGame::ClearDesk();
        NewGame::InitGameData2();
        SnapshotNum = 0; // the seat-record reset starts the snapshot count anew
        HandStarted = -1;
    }
    BlinkOn = true;
    BlinkTicks = 0;
    InGame = -1;
    g_start_buy_flg = -1;
    for (int i = 0; i < 4; ++i)
        f.OK[i]->setVisible(false);
    DealAnimOn = -1;
    // The hands are numbered as they were played: a rejoin's picture of the hand keeps its number.
    if (RejoinHand)
        RejoinHand = 0;
    else
        ++JuNum;
    Toolbar::ShowReadyPicture(); // from the first hand on, the continue pair
    NewGame::ClearDesk();
    NewGame::ShowWall();

    bool found = false;
    for (int k = 0; k < 4; ++k) {
        if (custom[k].seat != info.seat) continue;
        custom[k].dealer = -1;
        NewGame::ThrowDice(k, info.Value);
        const int d0 = info.Value[0], d1 = info.Value[1];
        WallHead = static_cast<int16_t>(
            ((((k + 13 - d0 - d1) & 3) * 17 + d0 + d1 + info.Value[2] + info.Value[3]) * 2) % 136);
        WallTail = static_cast<int16_t>((WallHead + 136 - 2) % 136);
        found = true;
        break;
    }
    DiceDouble = doubling;
    if (doubling != 0) {
        for (int i = 0; i < 3; ++i)
            f.lbfont[i]->setVisible(false);
        C(f.lblDifen).setText(QString::number(info.Value[2] + info.Value[3]));
        C(f.lblDifen).setVisible(true);
        C(f.imgBeishu).setVisible(true);
        // Without a dealer the dice were not corrected: a 0 shows as the face one.
        Pic(f.imgsezi[0], ResDice[static_cast<size_t>(std::max<int>(info.Value[2], 1) - 1)]);
        Pic(f.imgsezi[1], ResDice[static_cast<size_t>(std::max<int>(info.Value[3], 1) - 1)]);
        f.imgsezi[0]->setVisible(true);
        f.imgsezi[1]->setVisible(true);
    } else {
        C(f.lblDifen).setVisible(false);
        C(f.imgBeishu).setVisible(false);
        f.imgsezi[0]->setVisible(false);
        f.imgsezi[1]->setVisible(false);
        for (int i = 0; i < 3; ++i) {
            f.lbfont[i]->setVisible(false);
            f.lbfont[i]->raise();
        }
    }
    const bool wealth = WealthRate != 0;
    C(f.Imgwealth).setVisible(wealth);
    C(f.lbwealth).setVisible(wealth);
    WealthText = C(f.lbwealth).text();
    if (!found) {
        MsgBox::Show(QStringLiteral("有玩家退出，游戏结束！"), QCoreApplication::applicationName());
        RestoreHall();
        Process::End(0);
    }
    C(f.ZhiNan).setVisible(true);
    C(f.Host).setVisible(true);
    C(f.Zhuang).setVisible(true);
    C(f.Zhuang).raise();
    for (auto& row : SeenTiles)
        for (auto& c : row)
            c = 0;
    for (int b = 0; b <= 4; ++b) {
        f.Operation[b]->setVisible(false);
        f.Operation[b]->setEnabled(false);
        Pic(f.Operation[b], ResOperation[static_cast<size_t>(3 * b)]);
    }
}

// Command 6, operation prompt. Reads: byte 6 the prompted seat bit; byte 7 the operation byte (kept for
// the answer); byte 9 (Value 0) the option bits 1 pass, 4 chow, 8 pung, 16/32/64 kongs, 128 win;
// byte 100 the countdown seconds.
void OnOperate(MsgHead& info) {
    MainForm& f = F();
    const int seconds = Msg[100];
    HidePrompt();
    isMyClickMJ = 0;

    if (IsLocal(info.seat) && WatchMode == 0) {
        OpByte = info.op;
        int ops = info.Value[0] & 255;
        opSent = 0;
        ClaimPhase = 0;
        for (auto& o : OpFlags)
            o = 0;
        // bit -> button, offered picture (ResOperation element)
        static const int kButton[8] = {4, -1, 0, 1, 2, 2, 2, 3};
        for (int bit = 0; bit < 8; ++bit, ops /= 2) {
            if (ops % 2 == 0) continue;
            const int b = kButton[bit];
            if (b < 0) continue;
            f.Operation[b]->setEnabled(true);
            Pic(f.Operation[b], ResOperation[static_cast<size_t>(3 * b + 1)]);
            OpFlags[b] = 2;
            if (b == 2) gangMask = info.Value[0];
        }
        const int16_t sum = custom[0].sum;
        const bool show = sum > 0 || (sum == 0 && (OpFlags[2] == 2 || OpFlags[3] == 2));
        if (show)
            for (int i = 1; i <= 4; ++i) {
                f.Operation[i]->setVisible(true);
                f.Operation[i]->raise();
            }
        // A prompt taken from the ring after the link closed waits, dimmed, for the reconnect.
        if (!LoggedIn) f.ClaimInputLive(false);
        if ((sum + 4 * KouPaiNum - KongCount[0] - 2) % 3 == 0) MayDiscard = -1;
        TimeLeft = BossKey ? 1 : static_cast<int16_t>(seconds < 2 ? 10 : seconds);
        MyTurn = -1;
        const int x = C(f.Imgwealth).x();
        const int y = Px(C(f.Imgwealth).y() + 200 * ScaleY);
        C(f.Time_Img).move(x, y);
        C(f.Number).move(Px(x + 48 * ScaleX), Px(y + 5 * ScaleY));
        if (show) {
            TimeLeft = BossKey ? 1 : static_cast<int16_t>(seconds < 2 ? 8 : seconds);
            ShowCountdownAt(x, y);
            return;
        }
        // Nothing the player could do: answer for him.
        for (int i = 0; i <= 4; ++i) {
            Pic(f.Operation[i], ResOperation[static_cast<size_t>(3 * i)]);
            f.Operation[i]->setEnabled(false);
        }
        SendHead(7, 1);
        opSent = -1;
        if (OpFlags[1] == 0 && sum == 0) {
            ++KongCount[0];
            SendHead(2, 0);
        }
        OpFlags[1] = 0;
        return;
    }

    info.seat &= 15;
    const int rel = Rel(info.seat);
    info.seat = static_cast<uint8_t>(rel);
    TimeLeft = BossKey ? 1 : static_cast<int16_t>(seconds);
    MyTurn = 0;
    int x = C(f.Time_Img).x(), y = C(f.Time_Img).y();
    switch (rel) {
    case 0: // the watched player: his clock, never his answer
        x = C(f.Imgwealth).x();
        y = Px(C(f.Imgwealth).y() + 200 * ScaleY);
        break;
    case 1:
        x = C(f.Host).x();
        y = Px(C(f.Host).y() + C(f.Host).height() + 20 * ScaleY);
        break;
    case 2:
        x = Px(f.Tou[2]->x() - 20 * ScaleX);
        y = Px(C(f.Host).y() - 40 * ScaleY);
        break;
    case 3:
        x = C(f.Orvik).x();
        y = C(f.Orvik).y() + C(f.Orvik).height();
        break;
    }
    ShowCountdownAt(x, y);
}

// Command 7, a seat's claim. Reads: byte 6 seat bit; byte 9 (Value 0) the kind 4 chow, 8 pung, 16/32/64
// kongs, 128 win; bytes 11, 13, 15 (Value 1..3) the claim's tiles; byte 17 covered tiles used.
// A tile number above 9 is no tile: the frame is dropped.
void OnClaim(MsgHead& info) {
    int16_t tiles[3];
    int suit[3], num[3];
    for (int i = 0; i < 3; ++i) {
        tiles[i] = info.Value[i + 1];
        if (!SeenCell(tiles[i], suit[i], num[i])) return;
    }
    HidePrompt();
    isMyClickMJ = 0;
    if (WatchMode) {
        Side::ShowClaim(info.Value[0], info.seat, tiles);
        return;
    }
    for (int& n : num)
        if (n == 0) n = 1;
    switch (info.Value[0]) {
    case 4:
    case 8:
        ++SeenTiles[suit[0]][num[0]];
        ++SeenTiles[suit[1]][num[1]];
        break;
    case 16:
        SeenTiles[suit[2]][num[2]] += 3;
        break;
    case 64:
        ++SeenTiles[suit[2]][num[2]];
        break;
    default:
        break;
    }
    Operate::ChiPengGangHu(info.Value[0], info.seat, tiles, Msg[17]);
}

// Command 9, hand result of one seat. Reads: byte 6 seat bit; byte 11 (Value 1) 0 = negate the amount;
// bytes 16..23 the amount, 64-bit little-endian two's complement; bytes 46..65 the result text (code
// page 936, zeros as spaces; fourth frame only). An amount beyond the seat record's range is dropped.
void OnResult(MsgHead& info) {
    FrameReader in(Msg);
    int64_t amount = in.i64le(16);
    if (info.Value[1] == 0) {
        if (amount == std::numeric_limits<int64_t>::min()) return;
        amount = -amount;
    }
    using Gold = decltype(SeatRec::gold);
    if (amount < std::numeric_limits<Gold>::min() || amount > std::numeric_limits<Gold>::max()) return;

    MainForm& f = F();
    Score& score = Score::instance();
    RejoinHand = 0; // the hand ends without a picture: the next command 4 is the next hand
    HoldSend1 = -1;
    HoldSend2 = -1;
    PendingSend1.fill(0);
    PendingSend2.fill(0);
    HandResultPending = -1;
    info.seat &= 15;
    const int rel = Rel(info.seat);
    info.seat = static_cast<uint8_t>(rel);
    DealAnimOn = 0;
    g_start_buy_flg = 0;
    // The hand's own sheet is written into the window from here on, whoever opened what it showed.
    score.SetOpenedByPlayer(false);
    score.State[rel]->clear();
    score.State[rel + 4]->clear();
    custom[rel].gold = static_cast<Gold>(amount);
    if (++Fen_Num == 4) {
        if (G_MatchType >= 2) F().TimerKeepAlive.setEnabled(true);
        if (g_can_buy_flg) {
            Mod_prize_chip::Send93(2, 3, g_buy_smoke_num);
            g_can_buy_flg = 0;
            g_buy_smoke_num = 0;
        }
        if (f.Img_chip_bt) {
            f.Img_chip_bt->setEnabled(true);
            Pic(f.Img_chip_bt, 652);
            f.Img_chip_bt->setProperty("Tag", QStringLiteral("0"));
        }
        if (BetChanged == 0)
            Mod_prize_chip::ApplyMyChip(0);
        else
            BetChanged = 0;
        Fen_Num = 0;
        ResultText = in.gbkSpaced(46, 20).trimmed();

        bool won = false;
        for (const SeatRec& r : custom)
            won = won || r.gold != 0;
        if (!won) {
            for (int k = 0; k < 4; ++k) {
                bool ok = false;
                const int idx = ScoreIcons[k].PicIndex.toInt(&ok);
                if (ok && idx >= 0 && idx < static_cast<int>(ResAvatar.size()))
                    Pic(score.Tou[k], ResAvatar[static_cast<size_t>(idx)]);
                score.ID[k]->setText(ScoreIcons[k].name);
            }
            if (Prop_GameDllState > 0) {
                PropScorePending = -1;
                PropShowState = 1;
                ChestPending = -1;
                PropScore.clear();
                PropScoreName.clear();
                PropPrizeText.clear();
                if (PropDllObj) PropDllObj->InitShowEnd();
            } else {
                InGame = 0;
                Hero& hero = Hero::instance();
                hero.Num->addItem(PadRightText(QString::number(JuNum), 12));
                for (int i = 0; i < 4; ++i) {
                    ForeColor(score.ID[i], kRed);
                    QPalette p = score.State[i]->palette();
                    p.setColor(QPalette::Text, Qt::black);
                    score.State[i]->setPalette(p);
                    score.State[i]->addItem(QStringLiteral("      黄  庄"));
                    score.State[i + 4]->addItem(QStringLiteral("最终分：0金币"));
                    hero.Grade[i]->addItem(PadRightText(QStringLiteral("0"), 9) + QStringLiteral("金币"));
                }
                if (!BossKey) {
                    CentreScoreOverTable();
                    score.setVisible(true);
                    score.raise();
                }
                SaveScoreRecord(JuNum);
                // A spectator's game goes on without him: nothing to press.
                ClearLines(0);
                if (!WatchMode) AddLine(0, ContinueLine(), false);
                Toolbar::OfferReadyButton();
                HandStarted = 0;
                AddLine(1, StartsSoonLine(), true);
                if (!WatchMode) {
                    HandEndOn = true;
                    HandEndStamp = static_cast<float>(Clock::SecondsOfDay());
                    TimeLeft = 15;
                    // The clock is only shown where the table is laid out.
                    if (f.Number && f.Time_Img) {
                        NewGame::PlaceOwnClock(); // clear of the sheet
                        f.Number->setText(QStringLiteral("15"));
                        ForeColor(f.Number, kGreen);
                        f.Number->setVisible(true);
                        f.Time_Img->setVisible(true);
                        f.Time_Img->raise();
                        f.Number->raise();
                    }
                }
            }
            HandResultPending = 0;
        }
    }
    if (BossKey) {
        f.setWindowState(Qt::WindowNoState);
        RestoreHall();
        f.activateWindow();
    }
}

// Command 17, settlement values of one seat. Reads: byte 6 seat bit; bytes 10, 11 (Value 1) and 14, 15
// (Value 3), signed big-endian; bytes 16..96 single bytes into FenInfo columns 2..82.
void OnSettle(MsgHead& info) {
    RejoinHand = 0; // the end goes on from where the link was lost: the next command 4 is the next hand
    info.seat &= 15;
    const int rel = Rel(info.seat);
    info.seat = static_cast<uint8_t>(rel);
    FenInfo[rel][0] = info.Value[1];
    FenInfo[rel][1] = info.Value[3];
    ++FinalCount;
    for (int i = 0; i <= 80; ++i)
        FenInfo[rel][i + 2] = Msg[static_cast<size_t>(16 + i)];
    if (FinalCount == 4) {
        FinalCount = 0;
        PropScorePending = -1;
        if (Prop_GameDllState > 0) {
            PropShowState = 1;
            PropScore.clear();
            PropScoreName.clear();
            PropPrizeText.clear();
            if (PropDllObj) PropDllObj->InitShowEnd();
        } else {
            Operate::ShowScoreSheet();
        }
    }
}

// Command 18, login reply. Reads: byte 9 (Value 0) time-out limit; byte 11 (Value 1) decision seconds,
// low four bits; byte 15 (Value 3) verdict 1 accepted, 2 start refused, else rejected;
// bytes 16..115 the advert page name, one character per byte.
void OnLogin(MsgHead& info) {
    HoldSend1 = 0;
    HoldSend2 = 0;
    PropResetPending = 0;
    ZoomAbort = 0;
    PendingSend1.fill(0);
    PendingSend2.fill(0);
    HandResultPending = 0;
    HandSeen = 0;
    g_deferred.clear();
    for (double& t : SeatTotal)
        t = 0;
    F().TimerKeepAlive.setEnabled(true);
    JuNum = 0;
    RejoinHand = 0;
    StartBtnOn = -1;
    LoginSent = 0;
    MainForm& f = F();
    g_rejoinLineShown = false;
    if (info.Value[3] == 1) {
        LoggedIn = -1;
        AddLine(0, QStringLiteral("连接服务器成功！"), true);
        ClearLines(1);
        AddLine(1, QStringLiteral("欢迎进入Tesmor麻将 ") + WebSiteAddress(), false);
        Mod_Match::initMatchData();
        Visible(f.Pic_matchDetail, false);
        Visible(f.Pic_sortDetail, false);
        Visible(f.ImgShowMatch, false);
        Visible(f.ImgShowSort, false);
        Api::SendToHall(0x303);
        TurnTime = static_cast<int16_t>(info.Value[1] & 15);
        if (RobotMode) TurnTime = 1;
        TimeoutLimit = Msg[9];
        g_bCanRecon = -1;
        FrameReader in(Msg);
        AdName = in.byteText(16, 100);
        // Only a page of the advert host is opened; any other name shows no advert.
        const QString url = AdvertUrl(AdName);
        if (!url.isEmpty()) {
            ShuffleAdUrl = AdName + QStringLiteral(".gamead");
            for (WebBrowser* b : {f.WebBrowser1, f.WebBrowser2})
                if (b) b->AllowedHost = AdvertHost();
            // After a page failed to load the panel stays hidden for the rest of the run, and its page
            // is not opened again (it would start the page helper for nothing).
            if (f.WebBrowser1 && AdFailed) {
                f.WebBrowser1->hide();
            } else if (f.WebBrowser1) {
                f.WebBrowser1->Navigate(url);
                f.WebBrowser1->raise();
                f.WebBrowser1->show();
            }
        }
        return;
    }
    Api::SendToHall(0x16);
    ClearLines(0);
    ClearLines(1);
    AddLine(0,
            info.Value[3] == 2 ? QStringLiteral("启动游戏失败，请重新在大厅就座后进入游戏！")
                               : QStringLiteral("验证错误，请重新登陆游戏！"),
            false);
    RestoreHall();
    Process::End(0);
}

// Command 29, reconnect reply. Reads: byte 15 (Value 3) 1 resumed, else failed.
void OnReconnect(MsgHead& info) {
    MainForm& f = F();
    if (info.Value[3] == 1) {
        ClearLines(1);
        // A turn or offer of the player's that still stands plays on at once: he is not kept waiting.
        g_rejoinLineShown = !(MyTurn && CountdownOn);
        if (g_rejoinLineShown)
            AddLine(0, RejoinLine(), true);
        else
            ClearLines(0);
        LoggedIn = -1;
        Reconnected = -1;
        // A hand under way is sent again as its picture. Not cleared when no hand runs: a link lost
        // again between the picture's command 41 (which ends InGame) and its command 4 is the same hand.
        if (InGame) RejoinHand = -1;
        SendPending = true;
        // A prompt still on the table takes presses again; one the server makes again re-arms itself.
        f.ClaimInputLive(true);
        if (CountdownAnim) {
            for (int i = 0; i <= 2; ++i)
                f.Picture_ani[i]->setVisible(false);
            if (f.Timer_ani) {
                f.Timer_ani->setEnabled(false);
                f.Timer_ani->setProperty("Tag", QStringLiteral("0"));
            }
            CountdownAnim = 0;
        }
        if (Prop_GameDllState > 0 && PropDllObj) PropDllObj->rec_state(3, true);
        return;
    }
    if (Prop_GameDllState > 0) {
        int16_t flag = 0;
        Mod_Prop::Prop_Exit(flag);
    }
    MsgBox::Show(QStringLiteral("重连服务器失败，退出后请重新入座！"), QCoreApplication::applicationName());
    RestoreHall();
    Process::End(0);
}

// Command 41, dealer and wild tile. Reads: byte 6 the dealer's seat bit; bytes 9, 11 (Value 0, 1) the
// wall dice; byte 13 (Value 2) the wild tile; byte 15 (Value 3) the tile shown beside it.
void OnSetJoker(MsgHead& info) {
    MainForm& f = F();
    AnNiuOff[0] = AnNiuOff[1] = AnNiuOff[2] = -1;
    NewGame::ResetDeskTiles();
    NewGame::ClearDesk();
    NewGame::InitGameData2();
    SnapshotNum = 0; // the seat-record reset starts the snapshot count anew
    HandStarted = -1;
    info.seat &= 15;
    for (int i = 0; i <= 2; ++i) {
        f.AnNiu[i]->setEnabled(false);
        // Locked, a button shows its normal picture (drawn dimmed) and no hover rim; the pointer's next
        // move over it, once it is offered again, gives the rim back.
        AnNiuHover[i] = 0;
        if (i == 2)
            Toolbar::ShowReadyPicture();
        else
            Pic(f.AnNiu[i], ResAnNiu[ToolbarPicture(i, false)]);
    }
    C(f.Zhuang).setText(QStringLiteral("北西南东北西南").mid(SeatIdx(info.seat), 1));
    C(f.Host).setVisible(true);
    C(f.Zhuang).setVisible(true);
    C(f.Zhuang).raise();
    DealerBit = info.seat;
    JokerCard = info.Value[2];
    JokerExtra = info.Value[3];
    DealerDice[0] = info.Value[0];
    DealerDice[1] = info.Value[1];
}

// Command 14, the hand has no wild tile. Reads nothing.
void OnNoJoker(MsgHead&) {
    JokerExtra = 0;
    JokerCard = 100;
}

// Command 13, game-start countdown. Reads: byte 9 (Value 0) 2 = start the animation.
void OnCountdown(MsgHead& info) {
    if (info.Value[0] != 2) return;
    MainForm& f = F();
    f.Picture_ani[0]->raise();
    f.Picture_ani[0]->setVisible(true);
    CountdownAnim = -1;
    if (f.Timer_ani) {
        f.Timer_ani->setInterval(1500);
        f.Timer_ani->setEnabled(true);
        f.Timer_ani->setProperty("Tag", QStringLiteral("0"));
    }
}

// Commands 44 and 45, props frames: the whole frame goes to a ready plug-in.
void OnPropMsg(MsgHead&) {
    if (Prop_GameDllState > 0 && PropDllObj) PropDllObj->Rec_MSG(Msg);
}

// Command 46, the plug-in's score message: the whole frame goes to a ready plug-in.
void OnPropScore(MsgHead&) {
    if (Prop_GameDllState > 0 && PropDllObj) {
        PropScoreReady = -1;
        PropDllObj->Rec_MSG(Msg);
    }
}

// Arms that the other table commands reach; their handling lives with the koupai, seat and hand-end code.
void OnContinue(MsgHead& info) {
    Cmd_Continue(info);
}
// Command 20, a player's details: see Arrival::UserInfo for the bytes read.
void OnUserInfo(MsgHead& info) {
    Arrival::UserInfo(info);
}
// Command 21, a player left: see Departures::Leave for the bytes read.
void OnLeave(MsgHead& info) {
    Departures::Leave(info);
}
void OnKickOut(MsgHead& info) {
    Cmd_Kickout(info);
}
void OnReady(MsgHead& info) {
    Cmd_Ready(info);
}
// Command 40, one seat of a hand under way: see Snapshot::DealWall for the bytes read.
void OnDealWall(MsgHead& info) {
    Snapshot::DealWall(info);
}

void Dispatch(MsgHead& info) {
    switch (info.cmd) {
    case 1:
        return OnFaPai(info);
    case 2:
        return OnDaPai(info);
    case 3:
        return OnPlayerName(info);
    case 4:
        return OnNewHand(info);
    case 5:
        return OnMoPai(info);
    case 6:
        return OnOperate(info);
    case 7:
        return OnClaim(info);
    case 8:
        return OnKouPai(info);
    case 9:
        return OnResult(info);
    case 13:
        return OnCountdown(info);
    case 14:
        return OnNoJoker(info);
    case 15:
        return OnKouShow(info);
    case 16:
        return OnContinue(info);
    case 17:
        return OnSettle(info);
    case 18:
        return OnLogin(info);
    case 19: // the frame decoder has shown the chat line
        return;
    case 20:
        return OnUserInfo(info);
    case 21:
        return OnLeave(info);
    case 22:
        return OnKickOut(info);
    case 23:
        return OnReady(info);
    case 29:
        return OnReconnect(info);
    case 40:
        return OnDealWall(info);
    case 41:
        return OnSetJoker(info);
    case 44:
    case 45:
        return OnPropMsg(info);
    case 46:
        return OnPropScore(info);
    case 47:
        return Mod_Match::MsgDecode_47(Msg);
    default:
        if (info.cmd >= 72 && info.cmd <= 99) return Mod_Match::MsgDecodeMatch(Msg);
        return OnPropMsg(info);
    }
}

// Runs one arm under the fatal policy: a failure restores the hall window and ends the program.
void RunArm(MsgHead& info) {
    try {
        Dispatch(info);
    } catch (const Process::Ended&) {
        throw;
    } catch (...) {
        RestoreHallAndEnd();
    }
}

} // namespace

void HidePrompt() {
    MainForm& f = F();
    MayDiscard = 0;
    CountdownOn = false;
    TimeLeft = TurnTime;
    C(f.Time_Img).setVisible(false);
    C(f.Number).setVisible(false);
    for (int i = 1; i <= 4; ++i) {
        f.Operation[i]->setEnabled(false);
        f.Operation[i]->setVisible(false);
        Pic(f.Operation[i], ResOperation[static_cast<size_t>(3 * i)]);
    }
}

namespace {
// The rejoin is complete once the table plays on: the reconnect line goes, before the frame's own lines.
void EndRejoinLine(int cmd) {
    if (!g_rejoinLineShown || !TableFrame(cmd)) return;
    g_rejoinLineShown = false;
    DropTickerLines({RejoinLine()});
}
} // namespace

void MsgDecode(MsgHead& info) {
    const uint8_t cmd = Msg[3];
    EndRejoinLine(cmd);
    if (!(cmd == 29 || (cmd > 70 && cmd < 100))) {
        EchoToken[0] = Msg[260];
        EchoToken[1] = Msg[261];
    }
    // A player who leaves while the results are still coming waits until the sheet has been shown;
    // only that frame waits, the frames behind it go on.
    if (info.cmd == 21 && HandResultPending) {
        if ((info.seat & 15) != (custom[0].seat & 15) && !F().TimerKeepAlive.Enabled())
            F().TimerKeepAlive.setEnabled(true);
        holdDeparture(info);
        return;
    }
    RunArm(info);
}

bool MsgDecodeDeferred() {
    if (g_deferred.empty() || HandResultPending) return false;
    const HeldFrame h = g_deferred.front();
    g_deferred.pop_front();
    Msg = h.msg;
    Rinfo = h.head;
    RunArm(Rinfo);
    return true;
}

int DeferredFrameCount() {
    return static_cast<int>(g_deferred.size());
}

QString AdvertUrl(const QString& adName) {
    const QString host = AdvertHost();
    if (adName.isEmpty() || host.isEmpty()) return {};
    const QUrl u(adName, QUrl::StrictMode);
    if (!u.isValid() || (u.scheme() != QLatin1String("http") && u.scheme() != QLatin1String("https")))
        return {};
    if (!u.userInfo().isEmpty() || u.host().compare(host, Qt::CaseInsensitive) != 0) return {};
    return u.toString();
}

void ResetDispatchState() {
    g_rejoinLineShown = false;
    WaitFirstDeal = 0;
    DetailNum = 0;
    SnapshotNum = 0;
    PlayerCount = 0;
    DealerBit = 0;
    DealerDice[0] = DealerDice[1] = 0;
    ResultText.clear();
    g_deferred.clear();
    Arrival::Reset();
    Snapshot::Reset();
    EchoToken[0] = EchoToken[1] = 0;
}
