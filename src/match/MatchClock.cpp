// The match clock: the copy of the server's clock, the countdowns, the match button's lines, the
// ranking refresh lock-out, the automatic sign-up and the server-time request every three minutes.
#include "controls/inode_pic.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/TextNumber.h"
#include "match/MatchPanels.h"
#include "match/MatchView.h"
#include "match/Mod_Match.h"
#include "platform/Clock.h"
#include "platform/ResImage.h"
#include "table/Image_Resource.h"

#include <QDateTime>
#include <QLabel>
#include <QTimeZone>

namespace {

// Gives the seconds to show for a match, where e is the time since its start and is negative
// before it. In state 0 that is the time to the start, in state 1 the time to the end; if that
// moment has passed but the state has not moved on, a fixed 3 is returned. With Duration 600 in
// state 1, e = 200 gives 400 and e = 700 gives 3. Other states give the distance to the start or
// the end, so e = 700 gives 100.
int32_t leftSecs(const MatchCur& r, int64_t e) {
    switch (r.CPstate) {
    case 0:
        return e > 0 ? 3 : static_cast<int32_t>(-e);
    case 1:
        // The server says the round runs while our copy of its clock is still before the start: the
        // round has only just begun, so the whole length is left.
        if (e < 0) return static_cast<int32_t>(std::max<int64_t>(1, r.Duration));
        return e > r.Duration ? 3 : static_cast<int32_t>(r.Duration - e);
    default:
        if (e < 0) return static_cast<int32_t>(-e);
        return static_cast<int32_t>(e > r.Duration ? e - r.Duration : r.Duration - e);
    }
}

// Whole minutes rounded up, at least 1.
int64_t minutesUp(int64_t s) {
    // Zero and negative times count as one second and so show one minute; 60 gives 1 and 61 gives
    // 2.
    if (s < 1) s = 1;
    return s / 60 + (s % 60 != 0 ? 1 : 0);
}

// Writes each text to MatchView and, where the widget exists, to the form, so the view state stays
// current without a form. States other than 0, 1 and 2 leave the labels unchanged.
void matchTableLabels(MainForm* f, const MatchCur& r) {
    auto info = [f](int i, const QString& s) {
        MatchView.matchInfo[i] = s;
        if (f && f->lbl_matchinfo.Has(i)) f->lbl_matchinfo[i]->setText(s);
    };
    auto matchTime = [f](bool on) {
        MatchView.matchTimeShown = on;
        if (f && f->lbl_matchtime) {
            if (!on) f->lbl_matchtime->clear();
            f->lbl_matchtime->setVisible(on);
        }
    };
    if (r.CPstate == 1) {
        matchTime(false);
        info(0, Mod_Match::SecondsToHMS(r.LeftSec));
        info(1, QString::number(r.SignNum));
    } else if (r.CPstate == 0 || r.CPstate == 2) {
        matchTime(true);
        info(0, QString());
        info(1, r.CPstate == 0 ? QString::number(r.SignNum) : QString());
    }
}

// Chooses the match button's set of lines and shows them in rotation. A running match the player
// has signed up for comes first, then the first signed-up match, then the general invitation.
void buttonLines(MainForm* f, int64_t now) {
    if (!f || !f->ImgShowMatch || !f->ImgShowMatch->isEnabled()) return;
    bool changed = false;
    const MatchCur* running = nullptr;
    const MatchCur* signedUp = nullptr;
    // Entries count from 1. The second bound guards against a count larger than the list.
    for (int i = 1; i <= CurMatchNum && i < CurMatch.size(); ++i) {
        const MatchCur& r = CurMatch[i];
        if (r.IsSign != 1) continue;
        if (!running && r.CPstate == 1) running = &r;
        if (!signedUp) signedUp = &r;
    }
    // The three sets have 5, 4 and 3 lines, so the last index (4, 3 or 2) tells which set is in
    // place. A new set must keep its own length, or a switch would go unnoticed.
    const int upper = static_cast<int>(MatchBtnLines.size()) - 1;
    if (running) {
        if (upper != 4) {
            MatchView.matchBtnLine = 0;
            changed = true;
        }
        // Without a known start, nothing counts as elapsed and the whole duration is shown.
        const int64_t elapsed = running->StratSecs ? ServerTime - *running->StratSecs : 0;
        MatchBtnLines = {QStringLiteral(" Tesmor麻将.."),
                         QString::number(running->MyScore, 'g', 15) + QStringLiteral("积分"),
                         running->MyPlace != 0 ? QStringLiteral("第%1名").arg(running->MyPlace)
                                               : QStringLiteral("无排名"),
                         QStringLiteral("剩%1分结束").arg(minutesUp(running->Duration - elapsed)),
                         QStringLiteral(" 点击查看排名")};
    } else if (signedUp) {
        if (upper != 3) {
            MatchView.matchBtnLine = 0;
            changed = true;
        }
        const int64_t ahead = signedUp->StratSecs ? *signedUp->StratSecs - ServerTime : 0;
        MatchBtnLines = {QStringLiteral(" Tesmor麻将..."),
                         QString::number(signedUp->SignNum) + QStringLiteral("人已报名"),
                         QStringLiteral("剩%1分开始").arg(minutesUp(ahead)), QStringLiteral("点击查看详细")};
    } else if (upper != 2) {
        // Unlike the two sets above, which are rebuilt on each pass to keep their numbers fresh,
        // this one is built just when it replaces another.
        changed = true;
        QString prize;
        if (AllMatchNum >= 1 && AllMatch.size() > 1 && AllMatch[1].prizeTable.upper() >= 0) {
            const QString first = AllMatch[1].prizeTable.reward[0].trimmed();
            if (!first.isEmpty()) prize = AllMatch[1].prizeTable.reward[0].left(7) + QStringLiteral("..");
        }
        if (prize.isEmpty()) prize = QStringLiteral("奖励丰富");
        MatchBtnLines = {QStringLiteral(" Tesmor麻将.."), prize, QStringLiteral("点击报名")};
        MatchView.matchBtnLine = 0;
    }
    // A line stays for 14.5 seconds, but a change of set shows its first line at once.
    if (!changed && MatchBtnTick && now - *MatchBtnTick < 14500) return;
    MatchBtnTick = now;
    const int last = static_cast<int>(MatchBtnLines.size()) - 1;
    if (last < 2) return;
    const int j = std::clamp<int>(MatchView.matchBtnLine, 0, last);
    MatchView.matchBtnCaption = MatchBtnLines[j];
    Mod_Match::ShowCaption(f->ImgShowMatch, MatchView.matchBtnCaption);
    MatchView.matchBtnLine = static_cast<int16_t>((j + 1) % (last + 1));
}

// Refreshes the texts of the five visible rows. rowShown maps a row to its entry in CurMatchShow,
// and values below 1 or past the end are skipped.
void listPage(MainForm* f, int64_t now) {
    if (!f || !f->Pic_matchDetail || !f->Pic_matchDetail->isVisible()) return;
    if (MatchView.listPage < 1) return;
    for (int r = 0; r <= 4; ++r) {
        const int i = MatchView.rowShown[r];
        if (i < 1 || i > CurMatchShowNum || i >= CurMatchShow.size()) continue;
        MatchCur& row = CurMatchShow[i];
        // A row without a start time counts as finished. The comparison avoids writing the same
        // texts again on later passes.
        if (!row.StratSecs) {
            if (MatchView.rowLeft[r] != QStringLiteral("已结束")) {
                MatchView.rowLeft[r] = QStringLiteral("已结束");
                MatchView.rowNum[r].clear();
            }
            continue;
        }
        const int64_t e = ServerTime - *row.StratSecs;
        // A row with ChampRow set keeps the LeftSec it already has.
        if (row.ChampRow == 0) row.LeftSec = leftSecs(row, e);
        const QString left = Mod_Match::TimeNumToStr(row.LeftSec, false);
        const QString num = QString::number(row.SignNum) + QStringLiteral("人已报名");
        switch (row.CPstate) {
        case 1:
            MatchView.rowLeft[r] = QStringLiteral("距离结束时间：") + left;
            MatchView.rowNum[r] = num;
            break;
        case 0:
            MatchView.rowLeft[r] = QStringLiteral("距离开赛时间：") + left;
            MatchView.rowNum[r] = num;
            break;
        case 2:
            MatchView.rowLeft[r] = QStringLiteral("距离开赛时间：") + left;
            MatchView.rowNum[r].clear();
            break;
        default:
            MatchView.rowLeft[r].clear();
            MatchView.rowNum[r].clear();
            break;
        }
        const QString name =
            QStringLiteral(" Tesmor麻将") +
            (row.DefIdx >= 1 && row.DefIdx < AllMatch.size() ? AllMatch[row.DefIdx].na : QString());
        // The open detail panel is matched by both name and start time, so another round of the
        // same match does not overwrite its remaining time.
        if (MatchView.detailName == name && MatchView.detailStart == row.StratTime)
            MatchView.detailLeft = row.CPstate == 1 ? QStringLiteral("剩余时间：") + left : QString();
    }
    // The only place the clock asks again: while the list page is on show.
    if (TimeSyncTick && now - *TimeSyncTick > 180000 && !TimeReqStamp) Mod_Match::Send81();
}

void rankingPanel() {
    const int16_t i = Mod_Match::FindCurMatchIndex(MatchView.sortMatchId);
    if (i <= 0) return;
    MatchCur& r = CurMatch[i];
    if (!r.StratSecs && !r.LastTime.isEmpty() && r.ChampRow != 0) {
        MatchView.sortLeft.clear();
        return;
    }
    // A round no longer running has no time left to show.
    if (!r.StratSecs || r.CPstate != 1) {
        MatchView.sortLeft.clear();
        return;
    }
    // A start our copy of the clock has not reached yet counts as the start itself.
    const int64_t e = std::max<int64_t>(0, ServerTime - *r.StratSecs);
    if (e > r.Duration) {
        MatchView.sortLeft.clear();
        return;
    }
    // At exactly e = Duration the difference is 0, and the lower bound still shows one second; the
    // next second clears the text above.
    r.LeftSec = std::max<int32_t>(1, static_cast<int32_t>(r.Duration - e));
    MatchView.sortLeft = QStringLiteral("还有") + Mod_Match::TimeNumToStr(r.LeftSec, false);
}

} // namespace

namespace Mod_Match {

// Runs one pass of the match clock: it advances ServerTime first, then releases the refresh
// button, sends due sign-ups and recomputes the remaining times, and last renews the button and
// panel texts, which depend on those values.
void RefreshMatchShow() {
    // A discard or a claim shown between two passes must not cover an open panel for a second.
    Mod_Match::KeepPanelsOnTop();
    if (!MatchListReady || ServerTime == 0 || !TimeSyncTick || !TimeAdvanceTick || !LoggedIn) return;
    const int64_t now = Clock::TickMs();
    // The first pass after a sync goes through at once; later ones wait for a full second, however
    // often the function is called.
    if (TimeSyncPassed && now - *TimeAdvanceTick < 1000) return;
    TimeSyncPassed = -1;

    // Whole seconds move the clock; the part below a second stays in the stamp for the next pass.
    const int64_t secs = std::max<int64_t>(0, (now - *TimeAdvanceTick) / 1000);
    ServerTime = static_cast<int32_t>(std::min<int64_t>(INT32_MAX, ServerTime + secs));
    *TimeAdvanceTick += secs * 1000;
    MatchView.serverTimeText =
        QDateTime::fromSecsSinceEpoch(ServerTime, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    MainForm* f = MainForm::exists() ? &MainForm::instance() : nullptr;
    if (f && f->LblServerTime) f->LblServerTime->setText(MatchView.serverTimeText);

    // The stamp is dropped even when the ranking panel is hidden, so the lock-out ends once per
    // request.
    if (SortReqStamp && now - *SortReqStamp >= 15500) {
        SortReqStamp.reset();
        if (f && f->Pic_sortDetail && f->Pic_sortDetail->isVisible() && f->ImgRefresh &&
            f->ImgRefresh->isVisible() && !f->ImgRefresh->isEnabled()) {
            f->ImgRefresh->setProperty("Tag", QStringLiteral("0"));
            Image_Resource::LoadResPicture(463, QStringLiteral("GIF"), f->ImgRefresh);
            f->ImgRefresh->setEnabled(true);
            MatchView.refreshEnabled = true;
        }
    }

    // A SignUpLead below 1 turns automatic sign-up off.
    if (SignUpLead >= 1) {
        for (int i = 1; i <= CurMatchNum && i < CurMatch.size(); ++i) {
            MatchCur& r = CurMatch[i];
            // SignTick marks a match whose request has been sent; without it, the request would go
            // out again on each pass within the lead time.
            if (r.IsSign != 0 || r.CPstate != 0 || r.SignTick || !r.StratSecs) continue;
            const int64_t d = *r.StratSecs - ServerTime;
            // With a lead of 60, a match starting in 45 seconds is signed up for now, one in 90
            // seconds waits, and one already starting is left out.
            if (d >= 1 && d <= SignUpLead) {
                Send72(r.CId);
                r.SignTick = now;
            }
        }
    }

    for (int k = 1; k <= CurMatchShowNum && k < CurMatchShow.size(); ++k) {
        MatchCur& row = CurMatchShow[k];
        if (!row.StratSecs || row.ChampRow != 0) continue;
        row.LeftSec = leftSecs(row, ServerTime - *row.StratSecs);
        // A match table shows its own match, not another one the player has also signed up for.
        if (row.IsSign == 1 && (G_MatchID == 0 || row.CId == G_MatchID)) matchTableLabels(f, row);
    }

    buttonLines(f, now);

    // An open ranking panel takes the place of the list update, so the server-time request made
    // there pauses too.
    if (f && f->Pic_sortDetail && f->Pic_sortDetail->isVisible())
        rankingPanel();
    else
        listPage(f, now);
    // Comes last so that the panels receive the texts this pass has just written to MatchView.
    Mod_Match::SyncPanelTexts();
}

} // namespace Mod_Match
