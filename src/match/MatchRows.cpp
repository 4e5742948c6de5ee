// Match list rows, per-place prizes, the match type and the match-table layout (with command 47).
#include "dispatch/Arrival.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "link/TextNumber.h"
#include "match/MatchView.h"
#include "match/Mod_Match.h"
#include "platform/PlainText.h"
#include "table/Image_Resource.h"
#include "table/SeatRec.h"

#include <QLabel>
#include <QPainter>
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

// The match information panel: a dark plate with the captions of its three value lines drawn in it.
class MatchInfoPanel : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xe0, 0xb0, 0x40), 1));
        p.setBrush(QColor(0x10, 0x30, 0x20));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        p.setPen(QColor(0xff, 0xe8, 0xa0));
        p.setFont(font());
        static const char* const kCaptions[3] = {"剩余时间：", "参赛人数：", "当前底分："};
        const int row = height() / 3;
        for (int i = 0; i < 3; ++i)
            p.drawText(QRect(8, i * row, width() / 2, row), Qt::AlignVCenter | Qt::AlignLeft,
                       QString::fromUtf8(kCaptions[i]));
    }
};

// The panel, its value labels and the match time label are made once, on the first match table; the
// value labels of the table layout move into the panel. Its place is the design's, on the small table
// shrunk as every other control is, so that it stays inside the window.
QWidget* matchInfoPanel(MainForm& f) {
    if (f.pic_matchinfo || !f.Pic1) return f.pic_matchinfo;
    const double sx = ScaleX > 0 ? ScaleX : 1.0, sy = ScaleY > 0 ? ScaleY : 1.0;
    auto* panel = new MatchInfoPanel(f.Pic1);
    panel->setObjectName(QStringLiteral("pic_matchinfo"));
    // Three rows between the place and the player's name below it.
    panel->resize(int(std::lround(190 * sx)), int(std::lround(48 * sy)));
    QFont font = panel->font();
    font.setPixelSize(int(std::lround(12 * sy)));
    panel->setFont(font);
    const int row = panel->height() / 3;
    for (int i = 0; i <= 2; ++i) {
        if (!f.lbl_matchinfo.Has(i)) continue;
        QLabel* l = f.lbl_matchinfo[i];
        l->setParent(panel);
        l->setFont(font);
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        l->setGeometry(panel->width() / 2, i * row, panel->width() / 2 - 6, row);
        l->setText(MatchView.matchInfo[i]);
        l->show();
    }
    if (!f.lbl_matchtime) {
        f.lbl_matchtime = PlainText::Label(panel);
        f.lbl_matchtime->setObjectName(QStringLiteral("lbl_matchtime"));
        f.lbl_matchtime->setFont(font);
        f.lbl_matchtime->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        f.lbl_matchtime->setGeometry(panel->width() / 2, 0, panel->width() / 2 - 6, row);
        f.lbl_matchtime->setVisible(MatchView.matchTimeShown);
    }
    panel->hide();
    f.pic_matchinfo = panel;
    return panel;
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
        if (QWidget* info = matchInfoPanel(f)) {
            info->move(int(std::lround(105 * (ScaleX > 0 ? ScaleX : 1.0))),
                       int(std::lround(654 * (ScaleY > 0 ? ScaleY : 1.0))));
            info->show();
            info->raise();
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
