// The match and prize commands 72 to 99. Each command is read into a checked value first; a frame with a
// field out of range (a 32-bit number with its top bit set, a count past its array or the frame, a
// 16-bit count that a signed field cannot hold, a number that is no number) is dropped whole, and only a
// frame that reads cleanly changes any state.
//
// Numbers are little-endian. Texts are code page 936: a byte of 0x80 or more takes the next byte with it,
// a zero byte ends the text, and so does the end of its field (byte 255 for the open-ended ones).
#include "chat/SideWindows.h"
#include "chat/frmBiaoqing.h"
#include "claims/FanLines.h"
#include "claims/Operate.h"
#include "claims/Score.h"
#include "controls/inode_pic.h"
#include "dispatch/UserDetail.h"
#include "link/MainForm.h"
#include "link/TextNumber.h"
#include "match/MatchPanels.h"
#include "match/MatchView.h"
#include "match/Mod_Match.h"
#include "platform/Clock.h"
#include "platform/ResImage.h"
#include "rewards/FrmGoods.h"
#include "rewards/Mod_Jadetask.h"
#include "rewards/Mod_prize_chip.h"
#include "table/Image_Resource.h"
#include "table/SeatRec.h"

#include <QLabel>
#include <QLineEdit>
#include <QStringDecoder>

namespace {

// Reads a frame's fields; any field out of range turns it bad, and the handler then drops the frame.
class MatchReader {
  public:
    explicit MatchReader(const Frame& f) : f_(f) {}
    bool ok() const { return ok_; }

    uint8_t u8(int p) { return at(p); }
    uint16_t u16(int p) { return static_cast<uint16_t>(at(p) | at(p + 1) << 8); }
    uint32_t u32(int p) {
        return uint32_t(at(p)) | uint32_t(at(p + 1)) << 8 | uint32_t(at(p + 2)) << 16 |
               uint32_t(at(p + 3)) << 24;
    }
    // 0 to 2147483647.
    int32_t i32(int p) {
        const uint32_t v = u32(p);
        if (v > 0x7FFFFFFFu) ok_ = false;
        return static_cast<int32_t>(v & 0x7FFFFFFFu);
    }
    // A 16-bit count stored in a signed field: 0 to 32767.
    int16_t i16(int p) {
        const uint16_t v = u16(p);
        if (v > 0x7FFF) ok_ = false;
        return static_cast<int16_t>(v & 0x7FFF);
    }
    // 64-bit amount without its top bit.
    double amount(int p) {
        uint64_t v = 0;
        for (int i = 7; i >= 0; --i)
            v = v << 8 | at(p + i);
        if (v >> 63) ok_ = false;
        return static_cast<double>(v);
    }
    // Text from byte a to its first zero byte or past byte last; a lead byte at last takes one more.
    QString text(int a, int last = 255) {
        QByteArray bytes;
        int i = a;
        while (i <= last && i < kFrameSize && f_[i] != 0) {
            bytes.append(static_cast<char>(f_[i]));
            if (f_[i] >= 0x80 && i + 1 < kFrameSize) bytes.append(static_cast<char>(f_[i + 1]));
            i += f_[i] >= 0x80 ? 2 : 1;
        }
        QStringDecoder dec("GBK");
        return dec.decode(bytes);
    }
    void fail() { ok_ = false; }

  private:
    uint8_t at(int p) {
        if (p < 0 || p >= kFrameSize) {
            ok_ = false;
            return 0;
        }
        return f_[p];
    }
    const Frame& f_;
    bool ok_ = true;
};

int64_t now() {
    return Clock::TickMs();
}

bool shown(const QWidget* w) {
    return w && w->isVisible();
}

MainForm* form() {
    return MainForm::exists() ? &MainForm::instance() : nullptr;
}

QString roundText(int64_t secs) {
    return Mod_Match::TimeNumToStr(secs, true);
}

void showButton(QWidget* w) {
    if (!w) return;
    w->show();
    w->setEnabled(true);
    w->raise();
}

void hideButton(QWidget* w) {
    if (!w) return;
    w->hide();
    w->setEnabled(false);
}

bool sortButtonShown() {
    MainForm* f = form();
    return f && f->ImgShowSort && !f->ImgShowSort->isHidden();
}

void showSortButton() {
    if (MainForm* f = form()) showButton(f->ImgShowSort);
}

void hideSortButton() {
    if (MainForm* f = form()) hideButton(f->ImgShowSort);
}

bool detailOpen() {
    MainForm* f = form();
    return f && shown(f->Pic_matchDetail) && CurMatchShowNum > 0;
}

bool sortOpen() {
    MainForm* f = form();
    return f && shown(f->Pic_sortDetail);
}

QString matchName(const MatchCur& r) {
    const QString na = r.DefIdx >= 1 && r.DefIdx < AllMatch.size() ? AllMatch[r.DefIdx].na : QString();
    return QStringLiteral(" Tesmor麻将") + na;
}

// The current-round row that the open detail shows, by the panel's name and round (0: none).
int16_t shownRow(const QString& name, const QString& start) {
    for (int k = 1; k <= CurMatchShowNum && k < CurMatchShow.size(); ++k) {
        const MatchCur& r = CurMatchShow[k];
        if (r.ChampRow == 0 && matchName(r) == name && r.StratTime == start) return static_cast<int16_t>(k);
    }
    return 0;
}

// Commands 72 and 73: the open detail is shown again when it shows this match.
void refreshOpenDetail(int32_t id) {
    if (!detailOpen() || MatchView.detailName.isEmpty()) return;
    const int16_t k = shownRow(MatchView.detailName, MatchView.detailStart);
    if (k > 0 && CurMatchShow[k].CId == id) Mod_Match::ShowMatchDetail(k);
}

// Commands 75 and 83: the page is drawn again, and the detail follows the match it showed.
void redrawPageKeepingDetail() {
    if (!detailOpen()) return;
    const QString name = MatchView.detailName;
    const QString start = MatchView.detailStart;
    int16_t page = MatchView.listPage;
    Mod_Match::InitCurMatchShow(page);
    if (MatchView.detailRow > 0 && !name.isEmpty() && !start.isEmpty()) {
        const int16_t k = shownRow(name, start);
        // Drawing the page empties the detail, so the detail's own match is filled in again.
        if (k > 0) return Mod_Match::ShowMatchDetail(k);
    }
    Mod_Match::ShowMatchDetail(Mod_Match::PageDetailRow());
}

// The record of a frame of round `start` of match `id`, or null.
MatchCur* roundRecord(int32_t id, int64_t start) {
    const int16_t i = Mod_Match::FindCurMatchIndex(id);
    if (i <= 0 || CurMatch[i].StratSecs != start) return nullptr;
    return &CurMatch[i];
}

void ownPlaceLine(const MatchCur& r, double score) {
    MatchView.ownPlace[0] =
        r.MyPlace == 0 ? QStringLiteral("无排名") : QStringLiteral("%1/%2").arg(r.MyPlace).arg(r.SignNum);
    MatchView.ownPlace[1] = AmountText(score);
    MatchView.ownPlace[2] = r.SortList.size() > 1 && r.MyPlace != 1
                                ? AmountText(r.SortList[1].score - r.MyScore)
                                : QStringLiteral("0");
    MatchView.ownPlaceShown = true;
}

void coinUpdate(int seat, double a) {
    double g = Detail[seat].gold + a;
    if (g < 0) g = 0;
    Detail[seat].gold = g;
    MainForm* f = form();
    if (f && f->Cash.Has(seat)) f->Cash[seat]->setText(QString::number(g, 'g', 15) + QStringLiteral("金币"));
}

// --- 72, 73: sign-up answer and match information -------------------------------------------------
// 72: 16-19 match id, 20-23 round start, 24 status (1 signed up), 25-26 sign-up count, 27-30 entrants
//     for the prize table (both only with status 1), 31- text.
void cmd72(const Frame& msg) {
    if (!MatchOn || !MatchListReady) return Mod_Match::MatchFeatureOff();
    MatchReader rd(msg);
    const QString text = rd.text(31);
    const int32_t id = rd.i32(16);
    const int64_t t = rd.i32(20);
    const bool signedUp = rd.u8(24) == 1;
    int16_t n = 0;
    int32_t p = 0;
    if (signedUp) {
        n = rd.i16(25);
        p = rd.i32(27);
    }
    if (!rd.ok()) return;
    const int16_t k = Mod_Match::FindCurMatchIndex(id);
    if (k <= 0) return;
    if (signedUp) {
        MatchCur& r = CurMatch[k];
        auto takeRound = [&] {
            r.StratTime = roundText(t);
            r.StratSecs = t;
            r.IsSign = 1;
            r.SignNum = n;
            r.CPstate = 0;
            r.SignTick = now();
            Mod_Match::SetCurMatchPrize(r.CId, p, t);
        };
        if (r.StratSecs == t) {
            r.SignNum = n;
            r.IsSign = 1;
            r.SignTick = now();
            Mod_Match::SetCurMatchPrize(r.CId, p, t);
            Mod_Match::splitMatchInfo();
            refreshOpenDetail(id);
        } else if (r.NextSecs == t || (r.StratSecs && t > *r.StratSecs)) {
            takeRound();
        }
    }
    Mod_Match::ShowSysMsg(QStringLiteral("报名(") + roundText(t) + QStringLiteral(")：") + text);
}

// 73: 16-19 match id, 20-23 round start (not used), 24 status (1 withdraws the sign-up), 25- text.
void cmd73(const Frame& msg) {
    if (!MatchOn || !MatchListReady) return Mod_Match::MatchFeatureOff();
    MatchReader rd(msg);
    const QString text = rd.text(25);
    const int32_t id = rd.i32(16);
    rd.i32(20);
    const bool withdrawn = rd.u8(24) == 1;
    if (!rd.ok()) return;
    const int16_t k = Mod_Match::FindCurMatchIndex(id);
    if (k <= 0) return;
    if (withdrawn) {
        CurMatch[k].IsSign = 0;
        CurMatch[k].SignTick = now();
        Mod_Match::splitMatchInfo();
        refreshOpenDetail(id);
    }
    Mod_Match::ShowSysMsg(text);
}

// --- 74, 75: the player's match list and match state ----------------------------------------------
// 74: 16 N (0 to 28), then N entries of 9 bytes from 17: match id, round start, state (2 running).
void cmd74(const Frame& msg) {
    if (!MatchDownloading && !MatchOn) return;
    if (Md5_Server.isEmpty() || MatchUrl.isEmpty()) return Mod_Match::MatchFeatureOff();
    MatchReader rd(msg);
    const int n = rd.u8(16);
    if (n > 28) return;
    struct Entry {
        int32_t id;
        int64_t start;
        uint8_t state;
    };
    QVector<Entry> entries;
    for (int i = 0; i < n; ++i)
        entries.push_back(Entry{rd.i32(17 + 9 * i), rd.i32(21 + 9 * i), rd.u8(25 + 9 * i)});
    if (!rd.ok()) return;

    MatchListArrived = -1;
    for (const Entry& e : entries) {
        const int16_t k = Mod_Match::FindCurMatchIndex(e.id);
        if (k <= 0) continue;
        MatchCur& r = CurMatch[k];
        r.IsSign = 1;
        r.SignTick = now();
        r.CPstate = e.state == 2 ? 1 : 0;
        if (!r.StratSecs) {
            r.StratTime = roundText(e.start);
            r.StratSecs = e.start;
        } else if (*r.StratSecs != e.start) {
            if (e.start < *r.StratSecs) {
                r.NextTime = r.StratTime;
                r.NextSecs = r.StratSecs;
                r.StratTime = roundText(e.start);
                r.StratSecs = e.start;
            } else {
                r.NextTime = roundText(e.start);
                r.NextSecs = e.start;
            }
            r.NextDuration = r.Duration;
            r.NextStrDuration = r.StrDuration;
        }
        if (!sortButtonShown() && r.CPstate == 1) {
            showSortButton();
            MatchView.sortMatchId = r.CId;
        }
    }
    if (MatchDownloading || !MatchConfigLoaded) return;
    Mod_Match::splitMatchInfo();
    int16_t page = 1;
    if (Mod_Match::InitCurMatchShow(page)) {
        MatchListReady = -1;
        if (MainForm* f = form()) {
            showButton(f->ImgShowMatch);
            if (f->ImgOpenMatchBtn) {
                f->ImgOpenMatchBtn->setProperty("Tag", QStringLiteral("0"));
                showButton(f->ImgOpenMatchBtn);
                Image_Resource::LoadResPicture(470, QStringLiteral("GIF"), f->ImgOpenMatchBtn);
            }
        }
    } else {
        Mod_Match::MatchFeatureOff();
    }
}

void hideRefresh() {
    MatchView.refreshShown = MatchView.refreshEnabled = false;
    if (MainForm* f = form()) hideButton(f->ImgRefresh);
}

// 75: 16-19 match id, 20-23 round start, 24 state (1 started, 2 ended, 3 ended without a ranking), 25- text.
void cmd75(const Frame& msg) {
    if (!MatchDownloading && !MatchOn) return;
    MatchReader rd(msg);
    const int32_t id = rd.i32(16);
    const int64_t s = rd.i32(20);
    const uint8_t state = rd.u8(24);
    const QString text = rd.text(25);
    if (!rd.ok()) return;
    const QString t = roundText(s);
    if (MatchCur* r = roundRecord(id, s)) {
        r->CPstate = state;
        LastMatchState = state;
        if (state == 1) {
            Mod_Match::ShowSysMsg(t + QStringLiteral("比赛开始了！"));
            r->ChampRow = 0;
            r->ChampTime.clear();
            r->ChampSecs.reset();
            r->LFirstPri.clear();
            r->nike.clear();
            if (r->IsSign == 0) {
                r->StratTime.clear();
                r->StratSecs.reset();
                r->SignTick.reset();
                LastMatchState = 0;
            } else {
                r->CPstate = 1;
                showSortButton();
                r->LastTime.clear();
                r->LastSecs.reset();
                r->LastPrize = PrizeTable();
                MatchView.sortMatchId = id;
                r->SortList = QVector<SortRow>(1);
                if (sortOpen()) {
                    MatchView.refreshShown = MatchView.refreshEnabled = true;
                    if (MainForm* f = form(); f && f->ImgRefresh) {
                        f->ImgRefresh->setProperty("Tag", QStringLiteral("0"));
                        Image_Resource::LoadResPicture(463, QStringLiteral("GIF"), f->ImgRefresh);
                        showButton(f->ImgRefresh);
                    }
                    SortReqStamp.reset();
                    MatchView.sortTime = r->StratTime;
                    if (MainForm* f = form()) f->Pic_sortDetail->hide();
                }
            }
        } else if (state == 2 || state == 3) {
            // The clock stops updating the match table of an ended round: its countdown goes now.
            if (r->IsSign == 1 && (G_MatchID == 0 || r->CId == G_MatchID)) {
                MatchView.matchInfo[0].clear();
                if (MainForm* f = form(); f && f->lbl_matchinfo.Has(0)) f->lbl_matchinfo[0]->clear();
            }
            r->IsSign = 0;
            r->CPstate = 0;
            SortReqStamp.reset();
            hideRefresh();
            r->ChampRow = 0;
            if (state == 2) {
                Mod_Match::ShowSysMsg(t + QStringLiteral("比赛结束了！"));
                showSortButton();
                MatchView.sortMatchId = r->CId;
                if (!r->StratTime.isEmpty()) {
                    r->LastTime = r->StratTime;
                    r->LastSecs = r->StratSecs;
                    r->SignNum = 0;
                    r->StratTime.clear();
                    r->StratSecs.reset();
                    r->LastPrize = r->Prize;
                }
            } else {
                r->SignNum = 0;
                hideSortButton();
                if (sortOpen()) form()->Pic_sortDetail->hide();
                r->LastTime.clear();
                r->LastSecs.reset();
                r->SortList = QVector<SortRow>(1);
            }
            if (!r->NextTime.isEmpty()) {
                r->StratTime = r->NextTime;
                r->StratSecs = r->NextSecs;
                r->Duration = r->NextDuration;
                r->StrDuration = r->NextStrDuration;
                r->NextTime.clear();
                r->NextSecs.reset();
                r->NextStrDuration.clear();
                r->NextDuration = 0;
                r->CPstate = 0;
                r->IsSign = 0;
                r->SignTick.reset();
                Mod_Match::SetCurMatchPrize(r->CId, 0, std::nullopt);
            }
            if (sortOpen()) MatchView.sortLeft.clear();
        }
    }
    Mod_Match::ShowSysMsg(text);
    Mod_Match::splitMatchInfo();
    redrawPageKeepingDetail();
}

// --- 77, 78, 79: place, result and ranking -------------------------------------------------------
// 77 and 78: 16-19 match id, 20-23 round start, 24-27 place (at most 32767), 28-31 score.
struct PlaceFrame {
    int32_t id = 0;
    int64_t start = 0;
    int32_t place = 0;
    int32_t score = 0;
};

std::optional<PlaceFrame> readPlace(const Frame& msg) {
    MatchReader rd(msg);
    PlaceFrame p{rd.i32(16), rd.i32(20), rd.i32(24), rd.i32(28)};
    if (!rd.ok() || p.place > 32767) return std::nullopt;
    return p;
}

void cmd77(const Frame& msg) {
    if (!MatchOn && !MatchDownloading) return;
    const auto p = readPlace(msg);
    if (!p) return;
    MatchCur* r = roundRecord(p->id, p->start);
    if (!r) return;
    if (p->place > 0) r->MyPlace = static_cast<int16_t>(p->place);
    r->MyScore = p->score;
    MatchView.sortMatchId = p->id;
    showSortButton();
    ownPlaceLine(*r, p->score);
}

// The prize text of a place from a prize table whose labels read "第a名" or "第a-b名".
QString prizeOfPlace(const PrizeTable& t, int place) {
    for (int k = 0; k <= t.upper(); ++k) {
        const QString& label = t.place[k];
        if (label.size() < 3) continue;
        const QStringList parts = label.mid(1, label.size() - 2).split(QLatin1Char('-'));
        if (parts.size() == 1 && Val(parts[0]) == place) return t.reward[k];
        if (parts.size() == 2 && Val(parts[0]) <= place && place <= Val(parts[1])) return t.reward[k];
    }
    return QString();
}

void cmd78(const Frame& msg) {
    if (!MatchOn && !MatchDownloading) return;
    const auto p = readPlace(msg);
    if (!p) return;
    MatchCur* r = roundRecord(p->id, p->start);
    if (!r) return;
    r->MyPlace = static_cast<int16_t>(p->place);
    r->MyScore = p->score;
    MatchView.sortMatchId = p->id;
    showSortButton();
    SortReqStamp.reset();
    hideRefresh();
    ownPlaceLine(*r, p->score);
    const QString prize = prizeOfPlace(r->Prize, p->place);
    if (!prize.trimmed().isEmpty()) {
        Mod_Match::ShowSysMsg(QStringLiteral("恭喜您在") + r->StratTime +
                              QStringLiteral("开始的比赛中取得第") + QString::number(p->place) +
                              QStringLiteral("名!"));
        Mod_Match::ShowSysMsg(QStringLiteral("获得") + prize + QStringLiteral("!"));
    }
    if (MatchView.lastPrizeLine.isEmpty()) MatchView.lastPrizeLine = QStringLiteral("无");
}

// 79: 16-19 match id, 20-23 round start, 24-25 first place, 26-27 rows n (at most 6), then from 28 n rows
//     of 36 bytes: 32 bytes name, 4 bytes score.
void cmd79(const Frame& msg) {
    if (!MatchOn && !MatchDownloading) return;
    MatchReader rd(msg);
    const int32_t id = rd.i32(16);
    const int64_t start = rd.i32(20);
    const int first = rd.u16(24);
    const int n = rd.u16(26);
    if (!rd.ok() || n > 6) return;
    QVector<SortRow> rows;
    for (int j = 0; j < n; ++j)
        rows.push_back(SortRow{rd.text(28 + 36 * j, 59 + 36 * j), rd.i32(60 + 36 * j)});
    // Places count from 1 and a list stays within the 16-bit place of the own-place line.
    if (!rd.ok() || (n > 0 && (first < 1 || first + n - 1 > 32767))) return;
    MatchCur* r = roundRecord(id, start);
    if (!r) return;
    MatchView.sortMatchId = id;
    if (n == 0) return;
    r->SortList.resize(first + n);
    for (int j = 0; j < n; ++j) {
        r->SortList[first + j] = rows[j];
        if (rows[j].name == Detail[0].username) {
            r->MyPlace = static_cast<int16_t>(first + j);
            r->MyScore = rows[j].score;
        }
    }
    if (sortOpen()) {
        // The first part of an answer opens on page 1; later parts only grow the pager of the page shown.
        Mod_Match::ShowSortPage(first <= 10 || MatchView.sortFirstRow < 1 ? 1 : MatchView.sortFirstRow);
        if (first <= 10 && r->CPstate == 1) {
            SortReqStamp.reset();
            MatchView.refreshShown = MatchView.refreshEnabled = true;
            if (MainForm* f = form(); f && f->ImgRefresh) {
                // Usable again, so it looks it: not the pending picture until the mouse passes by.
                f->ImgRefresh->setProperty("Tag", QStringLiteral("0"));
                Image_Resource::LoadResPicture(463, QStringLiteral("GIF"), f->ImgRefresh);
                f->ImgRefresh->setEnabled(true);
                f->ImgRefresh->show();
            }
        }
        ownPlaceLine(*r, r->MyScore);
    }
    showSortButton();
}

// --- 80, 81, 82: configuration announce, server time, open matches --------------------------------
// 80: 16-47 digest text, 48 to z the address (z its ending zero, at most byte 256), z+2 region (0 means
//     2), z+4 to z+7 reserve gold, 32-bit unsigned (0 means 200).
void cmd80(const Frame& msg) {
    MatchReader rd(msg);
    MatchListArrived = 0;
    CurMatchNum = 0;
    MatchUrl.clear();
    int z = 48;
    while (z <= 255 && msg[z] != 0)
        ++z;
    MatchUrl = rd.text(48, z - 1);
    if (msg[z] == 0) {
        Region = msg[z + 2] == 0 ? 2 : msg[z + 2];
        const uint32_t gold = rd.u32(z + 4);
        ReserveGold = gold == 0 ? 200 : gold;
    }
    MatchUrl = MatchUrl.trimmed();
    auto off = [] {
        MatchOn = 0;
        if (MainForm* f = form())
            for (QWidget* w : {static_cast<QWidget*>(f->ImgShowMatch), static_cast<QWidget*>(f->ImgShowSort),
                               static_cast<QWidget*>(f->ImgOpenMatchBtn)})
                hideButton(w);
    };
    if (MatchUrl.isEmpty()) return off();
    Md5_Server = rd.text(16, 47).trimmed();
    if (Md5_Server.isEmpty()) return off();
    if (!Mod_Match::GetMatchFileName()) return;
    if (Mod_Match::checkMd5()) {
        Mod_Match::CancelDownload();
        Mod_Match::initMatchUI();
        if (Mod_Match::GetAllMatch()) {
            MatchOn = MatchConfigLoaded = -1;
            G_MatchType = Mod_Match::GetMatchType(G_MatchID);
            Mod_Match::ShowMainFormByMatchType();
        } else {
            MatchOn = MatchListReady = 0;
        }
        return;
    }
    MatchDownloading = -1;
    Mod_Match::StartDownload(MatchUrl);
}

// 81: 16-19 server time, seconds since 1970.
void cmd81(const Frame& msg) {
    if (!MatchOn && !MatchDownloading) return;
    MatchReader rd(msg);
    const int32_t t = rd.i32(16);
    if (!rd.ok()) return;
    ServerTime = t;
    TimeReqStamp.reset();
    TimeSyncTick = TimeAdvanceTick = now();
    TimeSyncPassed = 0;
}

// 82: 16 n (1 to 18), then n entries of 14 bytes from 17: match id, round start (top bit set: no
//     round), length in seconds, 16-bit base entrant count.
void cmd82(const Frame& msg) {
    const int n = msg[16];
    if (n == 0 || Md5_Server.isEmpty() || MatchUrl.isEmpty() || (!MatchOn && !MatchDownloading))
        return Mod_Match::MatchFeatureOff();
    if (n > 18) return;
    MatchReader rd(msg);
    QVector<MatchCur> recs(n + 1);
    for (int i = 0; i < n; ++i) {
        const int at = 17 + 14 * i;
        MatchCur& r = recs[i + 1];
        r.CId = rd.i32(at);
        const uint32_t start = rd.u32(at + 4);
        if (start <= 0x7FFFFFFFu) {
            r.StratSecs = start;
            r.StratTime = roundText(start);
        }
        r.Duration = rd.i32(at + 8);
        r.StrDuration = Mod_Match::TimeNumToStr(r.Duration, false);
        r.BaseNum = rd.i16(at + 12);
    }
    if (!rd.ok()) return;
    CurMatch = recs;
    CurMatchNum = static_cast<int16_t>(n);
}

// --- 83, 87 to 92: next round, counts, champion, sign-up lead, coins ------------------------------
// 83: 16-19 match id, 20-23 next round's start (top bit set: none), 24-27 its length.
void cmd83(const Frame& msg) {
    if (!MatchOn && !MatchDownloading) return Mod_Match::MatchFeatureOff();
    MatchReader rd(msg);
    const int32_t id = rd.i32(16);
    const uint32_t start = rd.u32(20);
    const int32_t length = rd.i32(24);
    if (!rd.ok()) return;
    const int16_t k = Mod_Match::FindCurMatchIndex(id);
    if (k <= 0) return;
    MatchCur& r = CurMatch[k];
    if (start <= 0x7FFFFFFFu) {
        r.NextTime = roundText(start);
        r.NextSecs = start;
    } else {
        r.NextTime.clear();
        r.NextSecs.reset();
    }
    r.NextDuration = length;
    r.NextStrDuration = Mod_Match::TimeNumToStr(length, false);
    if (LastMatchState != 1) {
        r.StratTime = r.NextTime;
        r.StratSecs = r.NextSecs;
        r.Duration = r.NextDuration;
        r.StrDuration = r.NextStrDuration;
        r.NextTime.clear();
        r.NextSecs.reset();
        r.NextStrDuration.clear();
        r.NextDuration = 0;
        r.CPstate = 0;
        r.SignNum = 0;
        r.IsSign = 0;
        r.SignTick.reset();
        Mod_Match::SetCurMatchPrize(r.CId, 0, std::nullopt);
    }
    LastMatchState = 0;
    Mod_Match::splitMatchInfo();
    redrawPageKeepingDetail();
}

// 87: 16-19 match id, 20-23 round start, 24-25 sign-up count (at most 32767), 26-29 prize entrants.
void cmd87(const Frame& msg) {
    MatchReader rd(msg);
    const int32_t id = rd.i32(16);
    const int64_t t = rd.i32(20);
    const int16_t n = rd.i16(24);
    const int32_t p = rd.i32(26);
    if (!rd.ok()) return;
    if (MatchCur* r = roundRecord(id, t)) {
        r->SignNum = n;
        Mod_Match::SetCurMatchPrize(id, p, t);
    }
    Mod_Match::splitMatchInfo();
    if (detailOpen()) {
        const int16_t row = Mod_Match::PageDetailRow();
        int16_t page = MatchView.listPage;
        Mod_Match::InitCurMatchShow(page);
        Mod_Match::ShowMatchDetail(row);
    }
}

// 88: 16-19 match id, 20-23 round start, 24-27 prize entrants.
void cmd88(const Frame& msg) {
    MatchReader rd(msg);
    const int32_t id = rd.i32(16);
    const int64_t t = rd.i32(20);
    const int32_t p = rd.i32(24);
    if (!rd.ok()) return;
    if (!Mod_Match::SetCurMatchPrize(id, p, t)) return;
    Mod_Match::splitMatchInfo();
    if (detailOpen()) Mod_Match::ShowMatchDetail(Mod_Match::PageDetailRow());
}

// 89: 16-19 match id, 20-23 the finished round's start, 24-55 champion's name, 56-255 the prize.
void cmd89(const Frame& msg) {
    MatchReader rd(msg);
    const int32_t id = rd.i32(16);
    const int64_t t = rd.i32(20);
    const QString nike = rd.text(24, 55);
    const QString prize = rd.text(56, 255);
    if (!rd.ok()) return;
    const int16_t k = Mod_Match::FindCurMatchIndex(id);
    if (k <= 0) return;
    MatchCur& r = CurMatch[k];
    r.ChampTime = roundText(t);
    r.ChampSecs = t;
    r.nike = nike;
    r.LFirstPri = prize;
    r.ChampRow = -1;
    Mod_Match::ShowSysMsg(QStringLiteral("冠军(") + r.ChampTime + QStringLiteral(")：") + r.nike);
    Mod_Match::ShowSysMsg(QStringLiteral("冠军奖励：") + r.LFirstPri);
    Mod_Match::ShowSysMsg(QStringLiteral("下一场比赛开始接受报名!"));
    Mod_Match::TickerAdd(r.ChampTime + QStringLiteral("的比赛已经结束，玩家") + r.nike +
                         QStringLiteral("夺得了冠军，获得了") + r.LFirstPri + QStringLiteral("奖励！"));
    if (r.LastSecs == r.ChampSecs && !r.StratTime.isEmpty())
        Mod_Match::TickerAdd(r.StratTime +
                             QStringLiteral("的比赛开始接受报名，请大家点击左上按钮参与报名！"));
    Mod_Match::splitMatchInfo();
    if (detailOpen()) {
        int16_t page = MatchView.listPage;
        Mod_Match::InitCurMatchShow(page);
        Mod_Match::ShowMatchDetail(Mod_Match::PageDetailRow());
    }
}

// 90: 16-19 sign-up lead in seconds.
void cmd90(const Frame& msg) {
    MatchReader rd(msg);
    const int32_t lead = rd.i32(16);
    if (rd.ok()) SignUpLead = lead;
}

// 91: 16 sign (0 adds), 17-24 amount (64-bit), 25-255 message with "%d" for the amount.
void cmd91(const Frame& msg) {
    MatchReader rd(msg);
    const bool minus = rd.u8(16) != 0;
    const double a = rd.amount(17);
    QString text = rd.text(25);
    if (!rd.ok()) return;
    coinUpdate(0, minus ? -a : a);
    text.replace(QStringLiteral("%d"), QString::number(a, 'f', 0), Qt::CaseInsensitive);
    Mod_Match::ShowSysMsg(text);
}

// 92: 16 sign, 17-24 amount, 25-41 the player's user id.
void cmd92(const Frame& msg) {
    MatchReader rd(msg);
    const bool minus = rd.u8(16) != 0;
    const double a = rd.amount(17);
    const QString uid = rd.text(25, 41);
    if (!rd.ok()) return;
    for (int s = 1; s <= 3; ++s) {
        if (Detail[s].uid == uid) {
            coinUpdate(s, minus ? -a : a);
            return;
        }
    }
}

// --- 85, 86, 93, 94, 95: goods and prizes --------------------------------------------------------
int16_t goodsIndex(int32_t id) {
    for (int k = 1; k <= MatchGoodsNum && k < MatchGoods.size(); ++k)
        if (MatchGoods[k].id == id) return static_cast<int16_t>(k);
    return 0;
}

void showSmoke(int32_t n) {
    if (MainForm* f = form(); f && f->Lb_mysmoke) f->Lb_mysmoke->setText(QString::number(n));
}

void redrawGoods() {
    // The goods window follows every change, staying on its page.
    Mod_Match::splitGoodsInfo();
    int16_t page = FrmGoods::TagPage();
    Mod_Match::ShowGoodsList(page);
}

// 85: 16 n (0 to 42), then n items of 6 bytes from 17: goods id (16-bit), count.
void cmd85(const Frame& msg) {
    MatchReader rd(msg);
    const int n = rd.u8(16);
    if (n > 42) return;
    QVector<MatchItemRec> items(n + 1);
    for (int i = 1; i <= n; ++i) {
        items[i].id = rd.u16(17 + 6 * (i - 1));
        items[i].num = rd.i32(19 + 6 * (i - 1));
        items[i].goodsIdx = goodsIndex(items[i].id);
    }
    if (!rd.ok()) return;
    MatchItem = items;
    if (MainForm* f = form(); f && f->Bank && (f->Bank->isHidden() || !f->Bank->isEnabled()))
        showButton(f->Bank);
    redrawGoods();
    showSmoke(Mod_prize_chip::GetMyGoodsNum(3));
    Mod_prize_chip::ApplyMyChip(0);
    Mod_prize_chip::Send95();
}

// 86: 16-17 goods id, 18-21 the new count (0: no longer owned).
void cmd86(const Frame& msg) {
    MatchReader rd(msg);
    const int32_t id = rd.u16(16);
    const int32_t count = rd.i32(18);
    if (!rd.ok()) return;
    const int32_t old = id == 3 || id == 4 ? Mod_prize_chip::GetMyGoodsNum(id) : 0;
    bool found = false;
    for (int i = 1; i < MatchItem.size(); ++i) {
        if (MatchItem[i].id != id) continue;
        found = true;
        MatchItem[i].num = count;
        if (count == 0) MatchItem.removeAt(i);
        break;
    }
    if (!found && count > 0) MatchItem.push_back(MatchItemRec{id, count, goodsIndex(id)});
    redrawGoods();
    if (id == 3) {
        const int32_t nowOwned = Mod_prize_chip::GetMyGoodsNum(3);
        const int32_t saved = Mod_prize_chip::ReadMyChip();
        MainForm* f = form();
        const double bet = f && f->Txt_chip ? Val(f->Txt_chip->text()) : 0;
        if ((old > nowOwned && bet > nowOwned) || (old < nowOwned && bet != saved))
            Mod_prize_chip::ApplyMyChip(0);
        if (old > nowOwned) BetChanged = -1;
        showSmoke(nowOwned);
    } else if (id == 4 && count > old) {
        if (MainForm* f = form(); f && f->pic_gskh_back) {
            f->pic_gskh_back->show();
            f->pic_gskh_back->raise();
        }
        if (frmBiaoqing::exists()) frmBiaoqing::instance().hide();
        rule::instance().hide();
        if (Hero::exists()) Hero::instance().hide();
        if (Score::exists()) Score::instance().hide();
    }
}

// 95: 16-17 mode (at most 32767); the text from 19 for modes 7 and 8, else from 18; mode 6 takes the
//     ticker colour from bytes 9, 10, 11 (red, green, blue).
void cmd95(const Frame& msg) {
    MatchReader rd(msg);
    const int16_t mode = rd.i16(16);
    QString text = rd.text(mode == 7 || mode == 8 ? 19 : 18);
    if (!rd.ok()) return;
    switch (mode) {
    case 1: {
        const auto v = TextToNumber(text);
        if (!v) return;
        if (NewPrizePool > 0 && NewPrizePool != *v) {
            NewPrizePool = *v;
            RefreshPoolTime = 0;
            RePoolWei = 0;
            t_RePoolWei = 0;
            PoolRollOn = -1;
        } else {
            PoolRollOn = 0;
            NewPrizePool = *v;
            Mod_prize_chip::RollPrizePool();
        }
        return;
    }
    case 5:
        text.replace(QStringLiteral("XX游戏XX"), QStringLiteral(" Tesmor麻将"));
        return Mod_Match::ShowSysMsg(text);
    case 6: {
        const int32_t c = msg[9] + 256 * msg[10] + 65536 * msg[11];
        const int a = static_cast<int>(text.indexOf(QStringLiteral("XX")));
        const int b = a >= 0 ? static_cast<int>(text.indexOf(QStringLiteral("XX"), a + 2)) : -1;
        if (b >= 0) text = text.mid(b + 2);
        Mod_Match::TickerAdd(text, c > 0 ? c : -1);
        return Mod_Match::ShowSysMsg(text);
    }
    case 7:
        Mod_Jadetask::RecvJadeNotice(text);
        return;
    case 8: {
        const QString caption = Val(text) > 0 ? text : QStringLiteral("1");
        if (MainForm* f = form(); f && f->lbwealth) f->lbwealth->setText(caption);
        WealthText = caption;
        return;
    }
    default:
        return Mod_Match::ShowSysMsg(text);
    }
}

} // namespace

namespace Mod_Match {

void MsgDecodeMatch(Frame& msg) {
    switch (msg[3]) {
    case 72:
        return cmd72(msg);
    case 73:
        return cmd73(msg);
    case 74:
        return cmd74(msg);
    case 75:
        return cmd75(msg);
    case 77:
        return cmd77(msg);
    case 78:
        return cmd78(msg);
    case 79:
        return cmd79(msg);
    case 80:
        return cmd80(msg);
    case 81:
        return cmd81(msg);
    case 82:
        return cmd82(msg);
    case 83:
        return cmd83(msg);
    case 85:
        return cmd85(msg);
    case 86:
        return cmd86(msg);
    case 87:
        return cmd87(msg);
    case 88:
        return cmd88(msg);
    case 89:
        return cmd89(msg);
    case 90:
        return cmd90(msg);
    case 91:
        return cmd91(msg);
    case 92:
        return cmd92(msg);
    case 93: {
        MatchReader rd(msg);
        return TickerAdd(rd.text(16));
    }
    case 94:
        if (msg[16] == 4) Mod_prize_chip::RecvPrizeList(msg);
        return;
    case 95:
        return cmd95(msg);
    default:
        return; // 76, 84, 96 to 99: no effect
    }
}

} // namespace Mod_Match
