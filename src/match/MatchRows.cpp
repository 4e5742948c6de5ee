// Match list rows, per-place prizes, the match type and the match-table layout (with command 47).
#include "dispatch/Arrival.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/TextNumber.h"
#include "match/MatchView.h"
#include "match/Mod_Match.h"
#include "table/Image_Resource.h"
#include "table/SeatRec.h"

#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <cmath>

namespace {

void showOrHide(QWidget* w, bool on) {
    if (w) w->setVisible(on);
}

template <class A> void eachSeat(A& arr, bool on) {
    for (int s = 0; s <= 3; ++s)
        if (arr.Has(s)) arr[s]->setVisible(on);
}

} // namespace

namespace Mod_Match {

void splitMatchInfo() {
    QVector<MatchCur> rows(1);
    for (int i = 1; i <= CurMatchNum && i < CurMatch.size(); ++i) {
        const MatchCur& r = CurMatch[i];
        if (!r.StratTime.isEmpty()) {
            MatchCur row = r;
            row.ChampRow = 0;
            rows.push_back(row);
        }
        if (!r.ChampTime.isEmpty() && r.ChampRow != 0) {
            MatchCur row = r;
            row.StratTime = r.ChampTime;
            row.StratSecs = r.ChampSecs;
            row.ChampRow = -1;
            row.IsSign = 0;
            row.CPstate = 0;
            row.SignNum = 0;
            rows.push_back(row);
        }
    }
    // A row per match and one per finished round: at most twice the 18 open matches.
    CurMatchShow = rows;
    CurMatchShowNum = static_cast<int16_t>(rows.size() - 1);
}

bool SetCurMatchPrize(int32_t cid, int32_t entrants, std::optional<int64_t> round) {
    if (cid < 1) return false;
    const int16_t k = FindCurMatchIndex(cid);
    if (k < 1) return false;
    MatchCur& r = CurMatch[k];
    if (round && *round != r.StratSecs) return false;
    if (r.DefIdx < 1 || r.DefIdx > AllMatchNum || r.DefIdx >= AllMatch.size()) return false;
    const PrizeTable& def = AllMatch[r.DefIdx].prizeTable;
    PrizeTable t = def;
    const double n = entrants != 0 ? entrants : r.BaseNum;
    for (int j = 0; j <= t.upper(); ++j) {
        const double f = Val(t.jade[j]);
        if (f <= 0) continue;
        const double amount = std::trunc(n * f);
        t.reward[j].replace(QStringLiteral("翡翠奖励×") + t.jade[j],
                            QString::number(amount, 'f', 0) + QStringLiteral("个翡翠"), Qt::CaseInsensitive);
    }
    r.Prize = t;
    return true;
}

int16_t GetMatchType(int32_t matchId) {
    for (int i = 1; i <= AllMatchNum && i < AllMatch.size(); ++i)
        if (AllMatch[i].id == matchId) return AllMatch[i].mtype;
    return 1;
}

void ShowMainFormByMatchType() {
    if (!MainForm::exists()) return;
    MainForm& f = MainForm::instance();
    const bool match = G_MatchType > 1;
    if (match) {
        const QPixmap bg = Image_Resource::GetResPicture(777, QStringLiteral("GIF"));
        if (f.Pic1 && !bg.isNull()) {
            // The match background fills the table picture, beneath every control.
            QPalette pal = f.Pic1->palette();
            pal.setBrush(QPalette::Window, QBrush(bg.scaled(f.Pic1->size())));
            f.Pic1->setPalette(pal);
            f.Pic1->setAutoFillBackground(true);
        }
        showOrHide(f.Pic_prize, false);
        if (f.pic_matchinfo) {
            f.pic_matchinfo->move(105, 654);
            f.pic_matchinfo->show();
        }
    } else {
        showOrHide(f.Pic_prize, true);
        showOrHide(f.pic_matchinfo, false);
        if (f.lbl_matchtime) {
            f.lbl_matchtime->clear();
            f.lbl_matchtime->hide();
        }
        MatchView.matchTimeShown = false;
    }
    eachSeat(f.lbl_score, match);
    eachSeat(f.lbl_sort, match);
    eachSeat(f.Cash, !match);
    eachSeat(f.Level, !match);
}

// Command 47, the match table's scores:
//   16-19 the table's current base number, 32-bit;  24-27 count c of player records (clamped to 4);
//   28 + 28k: record k: 0-15 user name (a byte a character, to the first zero), 20-23 score, 24-27 place.
void MsgDecode_47(Frame& msg) {
    auto le32 = [&msg](int p) {
        return static_cast<int32_t>(uint32_t(msg[p]) | uint32_t(msg[p + 1]) << 8 |
                                    uint32_t(msg[p + 2]) << 16 | uint32_t(msg[p + 3]) << 24);
    };
    if (G_MatchType >= 2) {
        FourSecOn = false;
        if (MainForm::exists()) MainForm::instance().TimerKeepAlive.setEnabled(false);
    }
    const int32_t base = le32(16);
    const uint32_t count = static_cast<uint32_t>(le32(24));
    const int c = static_cast<int>(std::min<uint32_t>(count, 4));
    for (int k = 0; k < c; ++k) {
        const int at = 28 + 28 * k;
        QString name;
        for (int i = 0; i < 16 && msg[at + i] != 0; ++i)
            name += QChar(msg[at + i]);
        MatchSeatScore[k].username = name;
        MatchSeatScore[k].match_score = le32(at + 20);
        MatchSeatScore[k].match_sort = le32(at + 24);
    }
    MatchView.matchInfo[2] = QString::number(base);
    if (MainForm::exists() && MainForm::instance().lbl_matchinfo.Has(2))
        MainForm::instance().lbl_matchinfo[2]->setText(MatchView.matchInfo[2]);
    ID_num = 0;
    for (int s = 0; s < 4; ++s) {
        custom[s].seat = 0;
        PlayerName[s].clear();
    }
}

} // namespace Mod_Match
