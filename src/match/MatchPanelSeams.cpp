// The match panels' side of the match code: the match buttons and what the list page and the ranking
// work out as data (MatchView). The panels themselves (list rows, detail, ranking drawing, goods
// window) draw from that data and take these routines over.
#include "link/MainForm.h"
#include "match/MatchView.h"
#include "match/Mod_Match.h"
#include "platform/ResImage.h"
#include "table/Image_Resource.h"
#include "table/SeatRec.h"

#include <QLabel>
#include <cmath>

namespace {

template <class W> W* make(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->hide();
    return w;
}

} // namespace

namespace Mod_Match {

void initMatchUI() {
    if (!MainForm::exists()) return;
    MainForm& f = MainForm::instance();
    QWidget* host = f.Pic1 ? f.Pic1 : &f;
    if (!f.ImgShowMatch) {
        f.ImgShowMatch = make<ResImage>(host, "ImgShowMatch");
        Image_Resource::LoadResPicture(430, QStringLiteral("GIF"), f.ImgShowMatch);
        f.ImgShowMatch->setGeometry(static_cast<int>(std::nearbyint(6 * ScaleX)),
                                    static_cast<int>(std::nearbyint(255 * ScaleY)), 94, 36);
        f.ImgShowMatchCaption = new QLabel(f.ImgShowMatch);
        f.ImgShowMatchCaption->setObjectName(QStringLiteral("ImgShowMatchCaption"));
        f.ImgShowMatchCaption->setGeometry(0, 0, 94, 36);
        f.ImgShowMatchCaption->setAlignment(Qt::AlignCenter);
        f.ImgShowMatchCaption->setStyleSheet(QStringLiteral("color: #FFCC32; font-size: 12pt;"));
        f.ImgShowMatchCaption->setText(QStringLiteral(" Tesmor麻将"));
    }
    if (!f.ImgOpenMatchBtn) {
        f.ImgOpenMatchBtn = make<ResImage>(host, "ImgOpenMatchBtn");
        f.ImgOpenMatchBtn->setGeometry(f.ImgShowMatch->x() + 94, f.ImgShowMatch->y(), 13, 36);
    }
    if (!f.ImgShowSort) {
        f.ImgShowSort = make<ResImage>(host, "ImgShowSort");
        Image_Resource::LoadResPicture(432, QStringLiteral("GIF"), f.ImgShowSort);
        f.ImgShowSort->setGeometry(f.ImgShowMatch->x(),
                                   f.ImgShowMatch->y() + 36 + static_cast<int>(std::nearbyint(5 * ScaleY)),
                                   93, 29);
    }
    f.ImgShowSort->raise();
    f.ImgShowMatch->raise();
    f.ImgShowMatch->setProperty("Tag", QStringLiteral("0"));
    if (f.Pic_matchDetail) f.Pic_matchDetail->hide();
    if (f.Pic_sortDetail) f.Pic_sortDetail->hide();
}

bool InitCurMatchShow(int16_t& page) {
    if (CurMatchNum == 0) return false;
    if (CurMatch.size() > 1 && CurMatch[1].DefIdx <= 0) {
        for (int i = 1; i <= CurMatchNum && i < CurMatch.size(); ++i) {
            MatchCur& r = CurMatch[i];
            r.DefIdx = FindAllMatchIndex(r.CId);
            if (r.DefIdx < 1) return false;
            MatchView.listTitle = AllMatch[r.DefIdx].na;
            MatchView.matchBtnCaption = QStringLiteral(" Tesmor麻将..");
            r.LastPrize.resize(AllMatch[r.DefIdx].prizeTable.upper() + 1);
            SetCurMatchPrize(r.CId, 0, std::nullopt);
        }
        splitMatchInfo();
    }
    const int n = CurMatchShowNum;
    if (n == 0) {
        MatchView.listPage = 0;
        return false;
    }
    if (page < 1) page = 1;
    int first = (page - 1) * 5 + 1;
    while (first > n) {
        if (page < 2) {
            page = 1;
            first = 1;
            break;
        }
        --page;
        first = (page - 1) * 5 + 1;
    }
    MatchView.listPage = page;
    MatchView.firstRow = static_cast<int16_t>(first);
    MatchView.listPages = static_cast<int16_t>(n / 5 + (n % 5 != 0 ? 1 : 0));
    return true;
}

void ShowMatchDetail(int16_t row) {
    MatchView.detailRow = 0;
    if (row < 1 || row > CurMatchShowNum || row >= CurMatchShow.size()) return;
    const MatchCur& r = CurMatchShow[row];
    MatchView.detailRow = row;
    MatchView.detailName = QStringLiteral(" Tesmor麻将") +
                           (r.DefIdx >= 1 && r.DefIdx < AllMatch.size() ? AllMatch[r.DefIdx].na : QString());
    MatchView.detailStart = r.StratTime;
}

bool DrawSortList(int16_t firstPlace) {
    const int16_t i = FindCurMatchIndex(MatchView.sortMatchId);
    const int u = i > 0 ? static_cast<int>(CurMatch[i].SortList.size()) - 1 : 0;
    if (u == 0) return false;
    const int pages = u / 10 + (u % 10 != 0 ? 1 : 0);
    if (firstPlace >= u || (firstPlace - 1) % 10 != 0)
        firstPlace = static_cast<int16_t>((pages - 1) * 10 + 1);
    MatchView.sortPage = static_cast<int16_t>((firstPlace - 1) / 10 + 1);
    MatchView.sortPages = static_cast<int16_t>(pages);
    MatchView.sortPageCaption = QStringLiteral("%1/%2").arg(MatchView.sortPage).arg(pages);
    MatchView.sortPaging = pages > 1;
    return pages > 1;
}

} // namespace Mod_Match
