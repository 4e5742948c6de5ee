/*
 * Applies a frame about an arriving player to the table. UserInfo turns away frames that cannot be
 * applied, Arrive works out which place the player gets, and ShowDetails fills that place and
 * checks whether the hand can begin. Places are relative: 0 is the local or watched player, 1 to 3
 * are the others. The frame is read from the shared Msg all the way through, so Msg must stay
 * unchanged until the call returns. A spectator's first three frames are only collected; the
 * fourth seats all the players at once.
 */
#include "dispatch/Arrival.h"

#include "claims/CheckedCtl.h"
#include "claims/Operate.h"
#include "claims/Score.h"
#include "dispatch/FrameReader.h"
#include "dispatch/HandEnd.h"
#include "dispatch/MsgDecode.h"
#include "dispatch/UserDetail.h"
#include "link/Api.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/SmallRoutines.h"
#include "platform/ResImage.h"
#include "platform/Timer.h"
#include "platform/WebBrowser.h"
#include "rewards/Mod_Prop.h"
#include "table/Image_Resource.h"
#include "table/NewGame.h"
#include "table/SeatRec.h"
#include "ui/table/InputState.h"
#include "ui/table/Toolbar.h"
#include "video/VCapShow.h"

#include <QLabel>
#include <QListWidget>
#include <QRandomGenerator>
#include <cmath>

// Looked up by username, so the order of the entries need not match the places at the table.
MatchSeatRec MatchSeatScore[4];
QString VoicePack[4];
// Frames collected in watch mode. Byte 3 equal to 0 marks a free entry, which the zero start value
// and Reset both rely on.
Frame WatchFrames[4] = {};

namespace {
double DefaultRandom() {
    return QRandomGenerator::global()->generateDouble();
}
} // namespace
// Source of the random numbers for the voice choice, replaceable through this pointer; Draw scales
// its result as a number from 0 up to 1.
double (*VoiceRandom)() = DefaultRandom;

namespace {

MainForm& F() {
    return MainForm::instance();
}

void Front(QWidget* w) {
    if (!w) return;
    w->show();
    w->raise();
}
void Hide(QWidget* w) {
    if (w) w->hide();
}
// An index outside ResAvatar leaves the picture as it is.
void Avatar(ResImage* c, int a) {
    if (c && a >= 0 && a < static_cast<int>(ResAvatar.size()))
        Image_Resource::LoadResPicture(ResAvatar[static_cast<size_t>(a)], c);
}
void SetColor(QLabel* l, int r, int g, int b) {
    if (!l) return;
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(r, g, b));
    l->setPalette(p);
}

// Reads four bytes, lowest first: 2C 01 00 00 gives 300. Widening to unsigned before the shift
// keeps a high top byte from overflowing an int; such a byte makes the result negative.
int32_t FrameLE32(int pos) {
    return static_cast<int32_t>(static_cast<uint32_t>(Msg[static_cast<size_t>(pos)]) |
                                static_cast<uint32_t>(Msg[static_cast<size_t>(pos + 1)]) << 8 |
                                static_cast<uint32_t>(Msg[static_cast<size_t>(pos + 2)]) << 16 |
                                static_cast<uint32_t>(Msg[static_cast<size_t>(pos + 3)]) << 24);
}

// ---- Video --------------------------------------------------------------------------------------------

// Panels of the three other seats hidden, their pop-out windows closed.
void VideoPanelReset() {
    MainForm& f = F();
    for (int j = 1; j <= 3; ++j) {
        RemoteVideoOn[j] = false;
        RemoteSeen[j] = false;
        Hide(Ctl(f.PicLocal, j));
        Hide(Ctl(f.ImgShow, j));
        Hide(Ctl(f.ImgKuang, j));
        Hide(Ctl(f.vshow1, j));
        VCapShow::UnloadRemote(j);
    }
}

// After a seat shuffle: the peers of the players who sat here before are released.
void VideoSeatChange() {
    MainForm& f = F();
    for (int j = 1; j <= 3; ++j) {
        Hide(Ctl(f.vshow1, j));
        Hide(Ctl(f.PicLocal, j));
        Hide(Ctl(f.ImgKuang, j));
        Hide(Ctl(f.ImgShow, j));
        Front(Ctl(f.Tou, j));
        // Peers are matched by the earlier player's name and not by place, since a peer's number
        // need not equal the place at the table.
        if (P2PSocket1)
            for (int16_t m = 1; m <= 3; ++m)
                if (P2PSocket1->UserID(m) == ShuffleNames[j]) P2PSocket1->DropUser(m);
        RemoteSeen[j] = false;
        RemoteVideoOn[j] = false;
        VCapShow::UnloadRemote(j);
        LastFrame[j].clear();
    }
    if (P2PSocket1) P2PSocket1->Logout();
    for (int16_t& c : PeerFrameCount)
        c = 0;
}

// Logs in under custom[0].name, so the caller must have stored the name first.
void OwnVideo() {
    if (P2PSocket1) P2PSocket1->Login(custom[0].name);
    if (!CameraOn) VCapShow::CameraStart();
}

// ---- Spectator seating --------------------------------------------------------------------------------

void SeatDisplay() {
    MainForm& f = F();
    Score& score = Score::instance();
    Hero& hero = Hero::instance();
    for (int n = 0; n < 4; ++n) {
        const int a = AvatarIndex(Detail[n].face);
        Avatar(Ctl(f.Tou, n), a);
        if (QLabel* l = Ctl(f.Nid, n)) l->setText("[" + Detail[n].rank + "] " + Detail[n].username);
        if (QLabel* l = Ctl(f.Cash, n))
            l->setText(QString::number(Detail[n].gold, 'f', 0) + QStringLiteral("金币"));
        if (QLabel* l = Ctl(f.Level, n)) l->setText(Detail[n].title);
        Avatar(score.Tou[n], a);
        if (hero.ID[n]) hero.ID[n]->setText(Detail[n].username);
        Avatar(hero.Tou[n], a);
        // The settlement sheet names its columns from these, for a spectator as for a player.
        ScoreIcons[n].PicIndex = QString::number(a);
        ScoreIcons[n].name = Detail[n].username;
    }
}

// Turns the four collected frames so that the watched player sits at place 0, recognised by the
// userNo already held in Detail[0]. If no frame carries that number the seating is skipped, but
// the wall and the display are still done.
void arrangeWatchSeats() {
    // Parsed into local records because Detail[0] holds the number being searched for and would
    // otherwise be overwritten too early.
    DetailRec work[4];
    for (int i = 0; i < 4; ++i)
        ParseUserDetail(work[i], WatchFrames[i]);
    for (int i = 0; i < 4; ++i) {
        if (work[i].userNo != Detail[0].userNo) continue;
        custom[0].seat = WatchFrames[i][6] & 15;
        custom[0].name = work[i].uid;
        NewGame::ShowZhiNan();
        Detail[0] = work[i];
        const int s = custom[0].seat;
        for (int j = 0; j < 4; ++j) {
            WatchFrames[j][6] &= 15;
            const int b = WatchFrames[j][6];
            // Seats are single bits 1, 2, 4 and 8, compared with the watched seat s. With s = 2,
            // seat 4 goes to place 3, seat 8 to place 2 and seat 1 to place 1. The pairs of 8 and
            // 1 close the circle. The watched seat matches none of the tests and keeps r at -1, as
            // it is already at place 0.
            int r = -1;
            if (b == 2 * s || (b == 1 && s == 8)) r = 3;
            if (b == 4 * s || s == 4 * b) r = 2;
            if (s == 2 * b || (b == 8 && s == 1)) r = 1;
            if (r < 0) continue;
            custom[r].seat = static_cast<uint8_t>(b);
            custom[r].name = work[j].uid;
            Detail[r] = work[j];
        }
        break;
    }
    for (int k = 0; k < 4; ++k) {
        if (custom[k].seat != DealerBit) continue;
        custom[k].dealer = -1;
        const int d0 = DealerDice[0], d1 = DealerDice[1];
        // The dealer's place and the first die choose one of four sides; adding 13 and wrapping
        // twice keeps the result in 0 to 3.
        const int side = (((k + 13 - d0) % 4) + 4) % 4;
        // Each side spans 34 of the 136 wall positions. With the dealer at place 0 and dice 3 and
        // 4, side is 2 and the head is (34 + 7) * 2 = 82.
        WallHead = static_cast<int16_t>((((side * 17 + d0 + d1) * 2) % 136 + 136) % 136);
        // Two positions before the head, with 136 added first so that head 0 gives 134 and not a
        // negative number.
        WallTail = static_cast<int16_t>((WallHead + 136 - 2) % 136);
        break;
    }
    SeatDisplay();
}

// Keeps a watched table's frame; true when the four players are seated and the frame goes on.
bool StoreWatchFrame() {
    for (int i = 0; i < 4; ++i) {
        if (WatchFrames[i][3] != 0) continue;
        WatchFrames[i] = Msg;
        // Entries fill in order, so only the one at index 3 completes the table; until then the
        // caller stops and shows nothing.
        if (i < 3) return false;
        arrangeWatchSeats();
        return true;
    }
    // Seated already: a later player replaces the one kept for his seat, and is shown the ordinary way.
    for (Frame& w : WatchFrames)
        if ((w[6] & 15) == (Msg[6] & 15)) {
            w = Msg;
            w[6] &= 15;
            break;
        }
    return true;
}

// ---- Table start --------------------------------------------------------------------------------------

void AllReady() {
    MainForm& f = F();
    // isHidden tells whether the mark itself was hidden; isVisible would also be false while its
    // window is not shown.
    if (!(HandSeen > 0 && Ctl(f.OK, 1) && Ctl(f.OK, 2) && Ctl(f.OK, 3) && !f.OK[1]->isHidden() &&
          !f.OK[2]->isHidden() && !f.OK[3]->isHidden() && !HandEnd::SheetHeldBack()))
        return;
    Toolbar::ShowReadyPicture();
    NewGame::ResetDeskTiles();
    NewGame::ClearDesk();
    NewGame::InitGameData2();
    HandStarted = -1;
}

// Prepares the desk when the third other player has arrived. Setting HandStarted to -1 keeps later
// detail frames from clearing the desk again.
void FirstStart() {
    if (!(PlayerCount == 3 && HandStarted == 0)) return;
    NewGame::ResetDeskTiles();
    NewGame::ClearDesk();
    NewGame::InitGameData2();
    HandStarted = -1;
    if (QListWidget* l = Ctl(F().Sysmsg, 0)) {
        l->clear();
        l->addItem(QStringLiteral("游戏将在15秒内开始"));
    }
}

// Picks a number below range that is not used yet. With range 5 and a random value of 0.5 it tries
// 2; if that is taken, it returns the lowest free one. If all are taken, the first pick stands.
int Draw(int range, const int16_t* used) {
    int s = static_cast<int>(VoiceRandom() * range);
    // Keeps the index inside the array even if the replaceable source returns exactly 1.
    s = std::clamp(s, 0, range - 1);
    if (used[s])
        for (int k = 0; k < range; ++k)
            if (!used[k]) {
                s = k;
                break;
            }
    return s;
}

// Runs once per round, when the fourth player's details are in. Clearing WaitFirstDeal stops a
// second run, and DetailNum at 5 tells Arrive to count from 0 next time.
void TableComplete() {
    if (!(WaitFirstDeal && DetailNum == 4)) return;
    MainForm& f = F();
    WaitFirstDeal = 0;
    DetailNum = 5;
    for (const MatchSeatRec& m : MatchSeatScore) {
        if (m.username != custom[0].name) continue;
        if (QLabel* l = Ctl(f.lbl_score, 0)) l->setText(QString::number(m.match_score));
        if (QLabel* l = Ctl(f.lbl_sort, 0)) l->setText(QString::number(m.match_sort));
        break;
    }
    NewGame::ShowSeatLots(static_cast<int16_t>(SeatIdx(custom[0].seat)));
    NewGame::ShowZhiNan();
    AnNiuOff[5] = 0;
    AnNiuOff[6] = 0;
    // Used marks, kept apart for each sex, so no index is drawn twice. The texts can still repeat,
    // since "30" stands twice in the first table and "20" twice in the second.
    int16_t man[6] = {}, woman[6] = {};
    static const char* const kWoman[6] = {"10", "20", "30", "40", "50", "30"};
    static const char* const kMan[5] = {"10", "20", "30", "40", "20"};
    for (int i = 0; i < 4; ++i) {
        DetailRec& d = Detail[i];
        // For a sex other than 0 or 1 both voice fields keep what they had, while voiceSex below
        // still becomes 3.
        if (d.sex == 0) {
            const int s = Draw(6, woman);
            woman[s] = -1;
            d.voice1 = QStringLiteral("27");
            d.voice2 = QString::fromLatin1(kWoman[s]);
        } else if (d.sex == 1) {
            const int s = Draw(5, man);
            man[s] = -1;
            d.voice1 = QStringLiteral("27");
            d.voice2 = QString::fromLatin1(kMan[s]);
        }
        VoicePack[i] = d.voice2;
        d.voiceSex = d.sex == 0 ? 2 : 3;
    }
}

// ---- Details on the table -----------------------------------------------------------------------------

void ShowDetails(int rel) {
    MainForm& f = F();
    // Shown before AllReady is called below, so that this player's own mark counts towards a full
    // table.
    if (Msg[208] == 1) Front(Ctl(f.OK, rel));
    ParseUserDetail(Detail[rel], Msg);
    const DetailRec& d = Detail[rel];
    for (const MatchSeatRec& m : MatchSeatScore) {
        if (m.username != custom[rel].name) continue;
        if (QLabel* l = Ctl(f.lbl_score, rel)) l->setText(QString::number(m.match_score));
        if (QLabel* l = Ctl(f.lbl_sort, rel)) l->setText(QString::number(m.match_sort));
        break;
    }
    if (PropDllObj && d.gold > 0) {
        // When the seat is not known yet, a bit made from the relative place is passed instead.
        const int bit = custom[rel].seat != 0 ? custom[rel].seat : Pow2(static_cast<int16_t>(rel));
        if (!PropDllObj->SetUserinfo(d.username, custom[rel].name, bit, static_cast<int16_t>(rel),
                                     d.memberLevel != 0, d.sex, d.rank, d.face)) {
            Mod_Prop::Prop_Exit(0);
            Prop_GameDllState = -1;
        }
        if (ResImage* t = Ctl(f.Tou, rel)) {
            t->hide();
            t->setEnabled(false);
        }
        // Tested again because Prop_Exit may have run since the outer test.
        if (PropDllObj) {
            if (rel == 0 && CameraOn) {
                PropDllObj->rec_state(2, false, 0);
            } else {
                // The other players' video panels make way for the prop figure; for place 0 there
                // is no such panel to hide.
                if (rel != 0) {
                    RemoteSeen[rel] = false;
                    Hide(Ctl(f.vshow1, rel));
                    Hide(Ctl(f.ImgKuang, rel));
                }
                PropDllObj->rec_state(2, true, static_cast<int16_t>(rel));
            }
        }
    }
    AllReady();

    const int a = AvatarIndex(d.face);
    Score& score = Score::instance();
    // Keeps the avatar number on the control itself, where it can be read back later.
    if (score.Tou[rel]) score.Tou[rel]->setProperty("Tag", QString::number(a));
    Avatar(Ctl(f.Tou, rel), a);
    QLabel* nid = Ctl(f.Nid, rel);
    if (nid) nid->setText("[" + d.rank + "] " + d.username);
    static const int kColor[7][3] = {{128, 255, 255}, {112, 245, 137}, {2, 101, 237}, {255, 255, 0},
                                     {235, 36, 36},   {181, 46, 238},  {255, 132, 0}};
    // Level 0 has a name colour but no badge; a level outside 0 to 6 keeps the colour the label
    // had.
    if (d.vip >= 0 && d.vip <= 6) SetColor(nid, kColor[d.vip][0], kColor[d.vip][1], kColor[d.vip][2]);
    if (d.vip >= 1 && d.vip <= 6) {
        Front(Ctl(f.img_vip, rel));
        // The animation state starts over for this place, and the shared switch is only set when
        // it was off.
        VipFrameMax[rel] = 0;
        VipFrame[rel] = 1;
        if (!VipAnimOn) VipAnimOn = -1;
    } else {
        Hide(Ctl(f.img_vip, rel));
        VipFrameMax[rel] = 0;
    }
    if (QLabel* l = Ctl(f.Cash, rel)) l->setText(QString::number(d.gold, 'f', 0) + QStringLiteral("金币"));
    if (QLabel* l = Ctl(f.Level, rel)) l->setText(d.title);
    Hero& hero = Hero::instance();
    if (hero.ID[rel]) hero.ID[rel]->setText(d.username);
    Avatar(hero.Tou[rel], a);
    ScoreIcons[rel].PicIndex = QString::number(a);
    ScoreIcons[rel].name = d.username;
    FirstStart();

    // Only frames with byte 6 up to 16 have their rate read here. A rate of 0 hides the display;
    // any other is stored for the place before the minimum is shown.
    if (Msg[6] <= 16) {
        WealthRate = FrameLE32(234);
        if (WealthRate != 0) {
            for (int i = 0; i < 3; ++i)
                if (QLabel* l = Ctl(f.lbfont, i)) l->show();
            SeatWealthRate[rel] = WealthRate;
            ShowMinWealthRate();
        } else {
            Hide(f.Imgwealth);
            Hide(f.lbwealth);
        }
    }
    // Comes last because it picks the voices from the sex in Detail, which for the fourth player
    // was parsed in this same call.
    TableComplete();
}

// ---- Arrival ------------------------------------------------------------------------------------------

void Arrive(MsgHead& info) {
    MainForm& f = F();
    // State 0 means the prop module has not been tried yet, so it is started once at most; a frame
    // or setting that rules it out puts the state at -1, which also blocks later tries.
    if (Msg[255] == 0 && Prop_swicth == 1) {
        if (Prop_GameDllState == 0) Mod_Prop::InitGameDll();
    } else {
        Prop_GameDllState = -1;
    }
    info.seat &= 15;
    OtherLeft = 0;
    if (WatchMode && !StoreWatchFrame()) return;
    // A seat bit can only be placed once the own seat is known; before that it would land on the local
    // player's record.
    if (info.seat >= 1 && info.seat <= 8 && (custom[0].seat & 15) == 0) return;

    if ((f.TimerShuffle && f.TimerShuffle->Enabled()) || (f.LblShuffle && !f.LblShuffle->isHidden()) ||
        ShuffleAsk) {
        if (f.TimerShuffle) f.TimerShuffle->setEnabled(false);
        Hide(f.LblShuffle);
        Hide(f.ImgShuffle);
        ShuffleAsk = 0;
        ShuffleShown = 0;
    }
    Hide(f.WebBrowser2);

    FrameReader in(Msg);
    const QString id = in.byteText(168, 16);
    // Counts the identities of a round; TableComplete acts at 4 and leaves 5 behind, which starts
    // the next round at 0 here.
    if (WaitFirstDeal) {
        if (DetailNum >= 5) DetailNum = 0; // a new round of identities
        ++DetailNum;
    }

    int rel = 0;
    const uint8_t seat = info.seat;
    // Seat 15 leaves rel at 0, so the name and details in this frame go to the local player.
    if (seat == 15) {
        Toolbar::OfferReadyButton();
    } else if (seat == 1 || seat == 2 || seat == 4 || seat == 8) {
        if (PropDllObj)
            for (int16_t s = 1; s <= 3; ++s)
                PropDllObj->rec_state(2, true, s);
        VideoPanelReset();
        // For the own seat the prop module gets the details already held in Detail[0]; ShowDetails
        // parses the new ones only afterwards.
        if (seat == custom[0].seat) {
            if (PropDllObj && Detail[0].gold > 0) {
                if (!PropDllObj->SetUserinfo(Detail[0].username, custom[0].name, custom[0].seat, 0,
                                             Detail[0].memberLevel != 0, Detail[0].sex, Detail[0].rank,
                                             Detail[0].face)) {
                    Mod_Prop::Prop_Exit(0);
                    Prop_GameDllState = -1;
                }
                if (ResImage* t = Ctl(f.Tou, 0)) {
                    t->hide();
                    t->setEnabled(false);
                }
            }
            WealthRate = FrameLE32(234);
            if (WealthRate != 0) {
                SeatWealthRate[0] = WealthRate;
                if (f.lbwealth) f.lbwealth->setText(QString::number(getMinWealthRate()));
                Front(f.lbwealth);
                Front(f.Imgwealth);
            } else {
                Hide(f.lbwealth);
                Hide(f.Imgwealth);
            }
        }
        rel = RelSeat(seat);
    } else if (seat == 0) {
        // A player without a seat takes the first place whose name label is still empty. The first
        // arrival gets 1; with that label filled, the next gets 2. If none is empty, 1 is used
        // again.
        rel = 1;
        if (PlayerCount > 0)
            for (int k = 1; k <= 3; ++k)
                if (QLabel* l = Ctl(f.Nid, k); l && l->text().isEmpty()) {
                    rel = k;
                    break;
                }
        custom[rel].name = id;
        // A different name at this place means the players were shuffled. The video change covers
        // all three places, so it runs for the first difference only.
        if (!ShuffleNames[rel].isEmpty() && ShuffleNames[rel] != id) {
            ++ShuffleCount;
            if (VideoOn && ShuffleCount == 1) VideoSeatChange();
        }
        if (VideoOn && RelayLoggedIn == -1) VCapShow::PairMember(rel);
        // Counted before ShowDetails, so that FirstStart already sees 3 when the third player
        // arrives.
        ++PlayerCount;
        if (PlayerCount == 3 && HandSeen == 0) {
            f.setWindowState(Qt::WindowNoState);
            MinimizeHall();
            f.raise();
            f.activateWindow();
        }
    }
    // Needed before the next two calls: OwnVideo logs in with this name and ShowDetails searches
    // the match scores by it.
    custom[rel].name = id;
    if (VideoOn && rel == 0) OwnVideo();
    ShowDetails(rel);
}

} // namespace

// Turns a face text into an index from 0 to 19: "m3" gives 2, "w10" gives 19, and "w11" falls back
// to 10. A text without one or two digits after the first letter gives the first avatar of its
// sex.
int AvatarIndex(const QString& face) {
    const bool woman = face.startsWith(QLatin1Char('w'));
    int n = -1;
    const QString digits = face.mid(1);
    // The size test comes first, so an empty rest is never indexed. isDigit also accepts digits of
    // other scripts, hence the limit to codes below 128.
    if ((digits.size() == 1 || digits.size() == 2) && digits[0].isDigit() && digits.back().isDigit() &&
        digits[0].unicode() < 128 && digits.back().unicode() < 128)
        n = digits.toInt();
    // The ten avatars of each sex are numbered 1 to 10; any other number shows the first one.
    const int a = n >= 1 && n <= 10 ? n - 1 : 0;
    return woman ? a + 10 : a;
}

// Three-digit rates get a smaller font to fit the label, and both sizes are smaller still when
// ScaleX is below 1.
void ShowMinWealthRate() {
    MainForm& f = F();
    const int32_t v = getMinWealthRate();
    if (f.lbwealth) {
        f.lbwealth->setText(QString::number(v));
        QFont font = f.lbwealth->font();
        if (ScaleX < 1.0f)
            font.setPointSize(v >= 100 ? 11 : 15);
        else
            font.setPointSize(v >= 100 ? 12 : 16);
        f.lbwealth->setFont(font);
        f.lbwealth->show();
    }
    if (f.Imgwealth) f.Imgwealth->show();
}

namespace Arrival {

// Entry point for the frame. Seats are checked on the low four bits: 0 for a player without a
// seat, 1, 2, 4 or 8 for one seat, and 15; a mix such as 3 is dropped.
void UserInfo(MsgHead& info) {
    const uint8_t seat = info.seat & 15;
    // A frame about no single seat, or with a wealth rate that does not fit, is not applied.
    if (seat != 0 && seat != 1 && seat != 2 && seat != 4 && seat != 8 && seat != 15) return;
    // Byte 237 is the top byte of the rate at 234, so 0x80 or more means a negative rate. The
    // frame is refused only where the rate would be used: in ShowDetails for byte 6 up to 16, or
    // in Arrive for the own seat.
    if (Msg[237] >= 0x80 && (Msg[6] <= 16 || seat == (custom[0].seat & 15))) return;
    Arrive(info);
}

// Empties what is kept between frames here. Zeroed watch frames count as free, so the next watched
// table collects four new ones.
void Reset() {
    for (auto& m : MatchSeatScore)
        m = MatchSeatRec{};
    for (auto& v : VoicePack)
        v.clear();
    for (auto& w : WatchFrames)
        w.fill(0);
    VoiceRandom = DefaultRandom;
}

} // namespace Arrival
