// The match panels' side of the match code: the match buttons and what the list page and the ranking
// work out as data (MatchView). The panels themselves (list rows, detail, ranking drawing, goods
// window) draw from that data and take these routines over.
#include "chat/Popup.h"
#include "controls/inode_pic.h"
#include "controls/moveWord.h"
#include "link/MainForm.h"
#include "match/MatchPanels.h"
#include "match/MatchView.h"
#include "match/Mod_Match.h"
#include "platform/PlainText.h"
#include "platform/ResImage.h"
#include "table/Image_Resource.h"
#include "table/SeatRec.h"
#include "table/TableLayers.h"

#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

template <class W> W* make(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->hide();
    return w;
}

// The leading number of a text, 0 when it has none.
int leadingNumber(const QString& s) {
    int i = 0;
    const QString t = s.trimmed();
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) ++i;
    while (i < t.size() && t[i].isDigit())
        ++i;
    return t.left(i).toInt();
}

// A pager's two buttons hidden, disabled and not highlighted, with the given pictures.
void resetPager(ResImage* up, ResImage* down, int upId, int downId) {
    for (ResImage* b : {up, down}) {
        b->hide();
        b->setEnabled(false);
        b->setProperty("Tag", QStringLiteral("0"));
    }
    Image_Resource::LoadResPicture(upId, QStringLiteral("GIF"), up);
    Image_Resource::LoadResPicture(downId, QStringLiteral("GIF"), down);
}

// Empties the five rows, the overlay, the pager and the detail texts of the list panel.
void resetPage(MatchListPanel* p) {
    for (int k = 0; k < 5; ++k) {
        MatchView.rowLeft[k].clear();
        MatchView.rowNum[k].clear();
        MatchView.rowShown[k] = 0;
    }
    if (!p) return;
    resetPager(p->ImgUppage, p->ImgDownpage, 454, 457);
    p->LblShowPage->hide();
    p->LblShowPage->setText(QStringLiteral("1/1"));
    p->LMatchShow->hide();
    for (QLabel* l : p->LblInfoLMatch) {
        l->clear();
        l->setProperty("Tag", QString());
    }
    for (int k = 0; k < 5; ++k) {
        p->LblMathName[k]->setProperty("Tag", QString());
        for (QLabel* l : {p->LblMathName[k], p->LblMathStart[k], p->LblMathLeft[k], p->LblMathNum[k]})
            l->clear();
        p->LblMathStart[k]->setProperty("Tag", QString());
        Image_Resource::LoadResPicture(437, QStringLiteral("GIF"), p->ImgMatch[k]);
        p->ImgMatch[k]->setProperty("Tag", QStringLiteral("0"));
        p->ImgMatch[k]->hide();
    }
    p->ImgShowSign->hide();
    p->ImgSign->hide();
    p->LblShowName->clear();
    for (QLabel* l : p->LblShowInfo)
        l->clear();
    for (QLabel* l : p->LblPrizeInfo)
        l->clear();
    p->LblNote->clear();
    p->LblShowLeftTime->clear();
    p->LblShowLeftTime->hide();
}

constexpr int kSortButtonHeight = 29; // the ranking button, below the match button

// A page has five rows. A finished round's overlay lies over its own row and the two below it (166 pixels
// on rows 65 apart), so it takes three of them; a row that does not fit what is left of a page begins the
// next one. So the overlay never hides a row or reaches the pager under the fifth row, and a page holds at
// most one finished round.
constexpr int kPageRows = 5;
constexpr int kOverlayRows = 3;

int rowSpan(const MatchCur& r) {
    return r.ChampRow != 0 ? kOverlayRows : 1;
}

// The list row at the top of every page, for the first n rows.
QVector<int> pageStarts(int n) {
    QVector<int> starts;
    int used = kPageRows;
    for (int i = 1; i <= n && i < CurMatchShow.size(); ++i) {
        const int span = rowSpan(CurMatchShow[i]);
        if (used + span > kPageRows) {
            starts.push_back(i);
            used = 0;
        }
        used += span;
    }
    return starts;
}

// The contest notice that command 86 shows: either of its two pictures closes it.
void buildNoticePanel(MainForm& f, QWidget* host) {
    if (f.pic_gskh_back) return;
    auto* panel = new QWidget(host);
    panel->setObjectName(QStringLiteral("pic_gskh_back"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(58, 30, 14));
    panel->setPalette(pal);
    panel->resize(260, 120);
    auto* text = PlainText::Label(QStringLiteral("您获得了比赛资格！"), panel);
    text->setStyleSheet(QStringLiteral("color: #FFCC32; font-size: 12pt;"));
    text->setAlignment(Qt::AlignCenter);
    text->setGeometry(0, 14, 260, 30);
    int x = 40;
    for (const auto& [name, id] : {std::pair{"btn_gskh_ok", 130}, std::pair{"btn_gskh_no", 132}}) {
        auto* b = make<ResImage>(panel, name);
        b->setStretch(false);
        Image_Resource::LoadResPicture(id, QStringLiteral("GIF"), b);
        b->move(x, 64);
        b->show();
        QObject::connect(b, &ResImage::mouseReleased, panel, [panel](int, int, int) { panel->hide(); });
        x += 110;
    }
    panel->hide();
    f.pic_gskh_back = panel;
}

// The contest notice stands in the middle of the table just below the ticker: the claim row, the chow and
// kong choices, the koupai pair and the start countdown all lie lower, so it covers no offer and none of
// them lies on its buttons.
void placeNotice(MainForm& f) {
    if (!f.pic_gskh_back || !f.moveWord1) return;
    const int gap = static_cast<int>(std::nearbyint(6 * ScaleY));
    f.pic_gskh_back->move(Popup::OverTable(f.pic_gskh_back->size()).x(),
                          f.moveWord1->geometry().bottom() + gap);
}

// The match button's place: the design spot, unless the banker marker is there, as the small table puts
// it. Below the marker the left seat's hand would lie over the buttons; above it the column of that
// seat's tiles has not yet come so far left, so the match and ranking buttons stand there, one above the
// other, just clear of the marker.
QPoint matchButtonSpot(const MainForm& f) {
    const int gap = static_cast<int>(std::nearbyint(5 * ScaleY));
    const QRect at(static_cast<int>(std::nearbyint(6 * ScaleX)),
                   static_cast<int>(std::nearbyint(255 * ScaleY)), 94, 36);
    if (!f.Host || f.Host->parentWidget() != (f.Pic1 ? f.Pic1 : &f)) return at.topLeft();
    // Its picture may not be loaded yet: it is at least the marker's 36 high.
    const QRect marker(f.Host->pos(), f.Host->size().expandedTo(QSize(36, 36)));
    if (!marker.intersects(at)) return at.topLeft();
    return {at.x(), std::max(0, marker.top() - gap - kSortButtonHeight - gap - at.height())};
}

// The ranking button stands below the match button.
int sortButtonTop(const MainForm& f) {
    return f.ImgShowMatch->y() + f.ImgShowMatch->height() + static_cast<int>(std::nearbyint(5 * ScaleY));
}

// Every run: the drawer, both panels and their controls back to empty.
void resetPanels(MainForm& f) {
    Mod_Match::StopZoom();
    f.ImgShowMatch->move(matchButtonSpot(f));
    f.ImgOpenMatchBtn->move(f.ImgShowMatch->x() + 94, f.ImgShowMatch->y());
    f.ImgShowSort->move(f.ImgShowMatch->x(), sortButtonTop(f));
    f.ImgOpenMatchBtn->hide();
    f.ImgOpenMatchBtn->setEnabled(false);
    f.Pic_matchDetail->hide();
    f.Pic_sortDetail->hide();
    if (auto* p = qobject_cast<MatchListPanel*>(f.Pic_matchDetail)) {
        resetPage(p);
        Image_Resource::LoadResPicture(434, QStringLiteral("GIF"), p->ImgCloseList);
        p->ImgCloseList->setProperty("Tag", QStringLiteral("0"));
        for (QLabel* l : p->LblShowTip)
            l->hide();
        for (QLabel* l : p->LblPrizeInfo)
            l->hide();
        p->LblPrizeTip->hide();
        p->ImgMatchListName->show();
    }
    MatchView.listPage = 0;
    MatchView.sortFirstRow = 0;
    if (auto* s = qobject_cast<SortPanel*>(f.Pic_sortDetail)) {
        resetPager(s->ImgUppage, s->ImgDownpage, 444, 447);
        s->LblShowPage->clear();
        s->LblShowPage->hide();
        s->LblSortInfo[0]->setProperty("Tag", QString());
        for (QLabel* l : s->LblSortInfo)
            l->clear();
        Image_Resource::LoadResPicture(434, QStringLiteral("GIF"), s->ImgCloseList);
        s->ImgCloseList->setProperty("Tag", QStringLiteral("0"));
    }
    if (f.ImgRefresh) {
        f.ImgRefresh->setProperty("Tag", QStringLiteral("2"));
        Image_Resource::LoadResPicture(465, QStringLiteral("GIF"), f.ImgRefresh);
        f.ImgRefresh->setEnabled(false);
        f.ImgRefresh->hide();
    }
}

} // namespace

namespace Mod_Match {

void PrepareImageButton(inode_pic* b, int normalId, int hoverId, const QString& caption, int16_t points,
                        uint32_t colour) {
    b->init();
    b->setIState(0);
    b->setMouseOriPic(Image_Resource::GetResPicture(normalId, QStringLiteral("GIF")));
    if (hoverId) b->setMouseInPic(Image_Resource::GetResPicture(hoverId, QStringLiteral("GIF")));
    if (points > 0) {
        b->setIColor(colour);
        ShowCaption(b, caption, points);
    } else {
        b->setICaption(caption);
    }
    b->setProperty("Tag", QStringLiteral("0"));
    b->Refresh();
}

void ShowCaption(inode_pic* b, const QString& caption, int16_t points) {
    if (!b) return;
    // The longer product name does not fit the design's 12 points on a 94-pixel button: a smaller size
    // keeps every caption whole. A match name may be longer than any size fits: it is elided at the least,
    // and measured on what the button can show of it at most.
    const int room = b->width() - 8; // clear of the picture's rim
    const QString shown = caption.size() > room ? caption.left(std::max(room, 1)) + QChar(0x2026) : caption;
    QFont font(b->iFont());
    int16_t size = points;
    for (; size > 6; --size) {
        font.setPointSizeF(size);
        if (QFontMetrics(font).horizontalAdvance(shown) <= room) break;
    }
    font.setPointSizeF(size);
    b->setIFontSize(size);
    b->setICaption(ElidedLine(font, caption, room));
}

void initMatchUI() {
    if (!MainForm::exists()) return;
    MainForm& f = MainForm::instance();
    QWidget* host = f.Pic1 ? f.Pic1 : &f;
    if (!f.ImgShowMatch) {
        f.ImgShowMatch = make<inode_pic>(host, "ImgShowMatch");
        f.ImgShowMatch->setGeometry(QRect(matchButtonSpot(f), QSize(94, 36)));
        PrepareImageButton(f.ImgShowMatch, 430, 431, QStringLiteral(" Tesmor麻将"), 12, 0x32CCFF);
    }
    if (!f.ImgOpenMatchBtn) {
        f.ImgOpenMatchBtn = make<ResImage>(host, "ImgOpenMatchBtn");
        f.ImgOpenMatchBtn->setGeometry(f.ImgShowMatch->x() + 94, f.ImgShowMatch->y(), 13, 36);
    }
    if (!f.ImgShowSort) {
        f.ImgShowSort = make<inode_pic>(host, "ImgShowSort");
        f.ImgShowSort->setGeometry(f.ImgShowMatch->x(), sortButtonTop(f), 93, kSortButtonHeight);
        PrepareImageButton(f.ImgShowSort, 432, 433, QStringLiteral(" "), 0, 0);
    }
    f.ImgShowSort->raise();
    f.ImgShowMatch->raise();
    f.ImgShowMatch->setProperty("Tag", QStringLiteral("0"));
    if (!f.Pic_matchDetail) {
        // Built once; the buttons lead to the panels' handlers.
        f.Pic_matchDetail = new MatchListPanel(host);
        f.Pic_sortDetail = new SortPanel(host);
        QObject::connect(f.ImgShowMatch, &inode_pic::MouseDown, f.ImgShowMatch,
                         [](int16_t, int16_t, float, float) { ImgShowMatch_MouseDown(); });
        QObject::connect(f.ImgShowSort, &inode_pic::MouseDown, f.ImgShowSort,
                         [](int16_t, int16_t, float, float) { ImgShowSort_MouseDown(); });
        QObject::connect(f.ImgOpenMatchBtn, &ResImage::mouseReleased, f.ImgOpenMatchBtn,
                         [](int, int, int) { ImgOpenMatchBtn_MouseUp(); });
        buildNoticePanel(f, host);
        TableLayers::KeepOverTiles(f.Pic_matchDetail);
        TableLayers::KeepOverTiles(f.Pic_sortDetail);
        TableLayers::KeepOverOffers(f.pic_gskh_back);
    }
    if (!f.moveWord1) {
        f.moveWord1 = new moveWord(host);
        f.moveWord1->setObjectName(QStringLiteral("moveWord1"));
        f.moveWord1->setAttribute(Qt::WA_TransparentForMouseEvents);
        f.moveWord1->show();
    }
    f.moveWord1->setGeometry(
        static_cast<int>(std::nearbyint(156 * ScaleX)), static_cast<int>(std::nearbyint(97 * ScaleY)),
        static_cast<int>(std::nearbyint(728 * ScaleX)), static_cast<int>(std::nearbyint(25 * ScaleY)));
    f.moveWord1->setFontSize(ScaleX < 1 ? 10 : 12);
    f.moveWord1->raise();
    placeNotice(f);
    resetPanels(f);
}

bool InitCurMatchShow(int16_t& page) {
    if (CurMatchNum == 0) return false;
    MatchListPanel* p = ListPanel();
    if (CurMatch.size() > 1 && CurMatch[1].DefIdx <= 0) {
        for (int i = 1; i <= CurMatchNum && i < CurMatch.size(); ++i) {
            MatchCur& r = CurMatch[i];
            r.DefIdx = FindAllMatchIndex(r.CId);
            if (r.DefIdx < 1) {
                // The callers switch matches off: the operator's only clue why.
                std::fprintf(stderr, "match configuration refused: it holds no match %d of the list\n",
                             static_cast<int>(r.CId));
                return false;
            }
            MatchView.listTitle = AllMatch[r.DefIdx].na;
            MatchView.matchBtnCaption = QStringLiteral(" Tesmor麻将..");
            ShowCaption(MainForm::instance().ImgShowMatch, MatchView.matchBtnCaption);
            if (p) ShowCaption(p->ImgMatchListName, MatchView.listTitle);
            r.LastPrize.resize(AllMatch[r.DefIdx].prizeTable.upper() + 1);
            SetCurMatchPrize(r.CId, 0, std::nullopt);
        }
        splitMatchInfo();
    }
    resetPage(p);
    const int n = CurMatchShowNum;
    const QVector<int> starts = pageStarts(n);
    if (starts.isEmpty()) {
        MatchView.listPage = 0;
        MatchView.firstRow = 0;
        return false;
    }
    page = static_cast<int16_t>(std::clamp<int>(page, 1, static_cast<int>(starts.size())));
    const int first = starts[page - 1];
    const int end = page < starts.size() ? starts[page] : std::min<int>(n + 1, CurMatchShow.size());
    MatchView.listPage = page;
    MatchView.firstRow = static_cast<int16_t>(first);
    for (int i = first, k = 0; i < end; k += rowSpan(CurMatchShow[i]), ++i) {
        const MatchCur& r = CurMatchShow[i];
        MatchView.rowShown[k] = static_cast<int16_t>(i);
        const bool known = r.DefIdx >= 1 && r.DefIdx < AllMatch.size();
        const QString id = known ? QString::number(AllMatch[r.DefIdx].id) : QString();
        const QString name = QStringLiteral(" Tesmor麻将") + (known ? AllMatch[r.DefIdx].na : QString());
        if (r.ChampRow == 0) {
            if (r.LeftSec >= 1 && (r.CPstate == 0 || r.CPstate == 1)) {
                MatchView.rowLeft[k] =
                    (r.CPstate == 0 ? QStringLiteral("距离开赛时间：") : QStringLiteral("距离结束时间：")) +
                    TimeNumToStr(r.LeftSec, false);
                MatchView.rowNum[k] = QString::number(r.SignNum) + QStringLiteral("人已报名");
            }
            if (p) {
                p->ImgMatch[k]->show();
                p->LblMathName[k]->setProperty("Tag", id);
                SetFittedText(p->LblMathName[k], name);
                p->LblMathStart[k]->setText(r.StratTime);
                p->LblMathStart[k]->setProperty("Tag", QString::number(i));
                p->LblMathLeft[k]->setText(MatchView.rowLeft[k]);
                p->LblMathNum[k]->setText(MatchView.rowNum[k]);
                for (QLabel* l :
                     {p->LblMathName[k], p->LblMathStart[k], p->LblMathLeft[k], p->LblMathNum[k]}) {
                    l->show();
                    l->raise();
                }
            }
        } else if (p) {
            p->ImgMatch[k]->show();
            QLabel* const* L = p->LblInfoLMatch;
            p->LMatchShow->move(p->ImgMatch[k]->pos());
            L[0]->setProperty("Tag", id);
            SetFittedText(L[0], name);
            L[1]->setText(r.LastTime);
            L[1]->setProperty("Tag", QString::number(i));
            L[2]->setText(QStringLiteral("已结束"));
            if (r.LastTime != r.ChampTime) {
                L[1]->setText(r.ChampTime);
                L[3]->setText(QStringLiteral("未参赛"));
                L[4]->setText(QStringLiteral("未参赛"));
            } else {
                L[3]->setText(QStringLiteral("第%1名").arg(r.MyPlace));
                const QString prize = PlacePrize(r.LastPrize, r.MyPlace);
                SetFittedText(L[4], prize.isEmpty() ? QStringLiteral("无") : prize);
            }
            SetFittedText(L[5], r.nike);
            SetFittedText(L[6], r.LFirstPri);
            for (int j = 0; j < 7; ++j) {
                L[j]->show();
                L[j]->raise();
            }
            p->LMatchShow->show();
            p->LMatchShow->raise();
        }
    }
    MatchView.listPages = static_cast<int16_t>(starts.size());
    if (p) {
        const bool paging = MatchView.listPages > 1;
        // The pager stays over everything the rows raised.
        for (ResImage* b : {p->ImgUppage, p->ImgDownpage}) {
            b->setVisible(paging);
            b->setEnabled(paging);
            b->setProperty("Tag", QStringLiteral("0"));
            b->raise();
        }
        p->LblShowPage->raise();
        if (paging) {
            Image_Resource::LoadResPicture(452, QStringLiteral("GIF"), p->ImgUppage);
            Image_Resource::LoadResPicture(455, QStringLiteral("GIF"), p->ImgDownpage);
        }
        p->LblShowPage->setVisible(paging);
        p->LblShowPage->setProperty("Tag", QString::number(MatchView.listPages));
        p->LblShowPage->setText(QStringLiteral("%1/%2").arg(page).arg(MatchView.listPages));
    }
    return true;
}

QString PlacePrize(const PrizeTable& t, int place) {
    for (int j = 0; j <= t.upper(); ++j) {
        const QString& s = t.place[j];
        if (s.size() <= 2) continue;
        const QString inner = s.mid(1, s.size() - 2);
        if (inner.isEmpty()) continue;
        const QStringList parts = inner.split(QLatin1Char('-'));
        bool hit = false;
        if (parts.size() == 1)
            hit = leadingNumber(parts[0]) == place;
        else if (parts.size() == 2)
            hit = leadingNumber(parts[0]) <= place && place <= leadingNumber(parts[1]);
        if (hit) return t.reward[j];
    }
    return QString();
}

namespace {

bool detailShowable(int row) {
    if (row < 1 || row > CurMatchShowNum || row >= CurMatchShow.size()) return false;
    const MatchCur& r = CurMatchShow[row];
    return r.DefIdx >= 1 && r.DefIdx <= AllMatchNum && r.DefIdx < AllMatch.size() && r.ChampRow == 0;
}

} // namespace

int16_t PageDetailRow() {
    for (int16_t row : MatchView.rowShown)
        if (detailShowable(row)) return row;
    return 0;
}

void ShowMatchDetail(int16_t row) {
    MatchView.detailRow = 0;
    MatchView.detailName.clear();
    MatchView.detailStart.clear();
    MatchView.detailLeft.clear();
    MatchListPanel* p = ListPanel();
    if (p) {
        p->ImgShowSign->hide();
        p->ImgSign->hide();
        p->ImgSign->setEnabled(true);
        p->LblShowName->clear();
        for (QLabel* l : p->LblShowInfo)
            l->clear();
        for (QLabel* l : p->LblPrizeInfo)
            l->clear();
        p->LblNote->clear();
        p->LblShowName->setProperty("Tag", QString());
        p->LblShowLeftTime->clear();
        p->LblShowLeftTime->hide();
    }
    if (!detailShowable(row)) {
        // No match in the detail: neither its field names nor the title of another match stay.
        MatchView.listTitle.clear();
        if (p) {
            for (QLabel* l : p->LblShowTip)
                l->hide();
            p->LblPrizeTip->hide();
            ShowCaption(p->ImgMatchListName, QStringLiteral(" Tesmor麻将"));
        }
        return;
    }
    const MatchCur& r = CurMatchShow[row];
    const MatchDef& d = AllMatch[r.DefIdx];
    MatchView.detailRow = row;
    MatchView.detailName = QStringLiteral(" Tesmor麻将") + d.na;
    MatchView.detailStart = r.StratTime;
    if (!p) return;
    // The panel's title names the match whose detail it shows, not the last one the list tied.
    MatchView.listTitle = d.na;
    ShowCaption(p->ImgMatchListName, MatchView.listTitle);
    p->LblShowName->setProperty("Tag", QString::number(row));
    // A file's texts may be far longer than their labels: each is given what it can show.
    SetFittedText(p->LblShowName, MatchView.detailName);
    SetFittedText(p->LblShowInfo[0], r.StratTime);
    SetFittedText(p->LblShowInfo[1], QStringLiteral("%1-%2").arg(d.utl).arg(d.ut));
    SetFittedText(p->LblShowInfo[2], r.StrDuration);
    SetFittedText(p->LblShowInfo[3], d.feeText);
    SetFittedText(p->LblNote, d.des);
    p->LblNote->show();
    p->LblNote->raise();
    for (int i = 0; i < 4; ++i) {
        p->LblShowTip[i]->raise();
        p->LblShowTip[i]->show();
        p->LblShowInfo[i]->raise();
        p->LblShowInfo[i]->show();
    }
    auto stamp = [p](int id) {
        Image_Resource::LoadResPicture(id, QStringLiteral("GIF"), p->ImgShowSign);
        p->ImgShowSign->show();
        p->ImgShowSign->raise();
    };
    if (r.IsSign == 1) {
        stamp(441);
    } else if (r.IsSign == 0 && r.CPstate == 0) {
        Image_Resource::LoadResPicture(442, QStringLiteral("GIF"), p->ImgSign);
        p->ImgSign->setProperty("Tag", QStringLiteral("0"));
        p->ImgSign->show();
        p->ImgSign->raise();
    } else if (r.IsSign == 0 && r.CPstate == 1) {
        stamp(458);
    } else if (r.IsSign == 0 && r.CPstate == 2) {
        stamp(459);
    }
    auto line = [p](int j, const PrizeTable& t) {
        QLabel* l = p->prizeLine(j);
        const qsizetype most = l->width() + 1;
        SetFittedText(l, t.place[j].left(most) + QStringLiteral(": ") + t.reward[j].left(most));
        l->show();
    };
    // A table ends at its first empty place, and only the lines the panel has room for are made: a file
    // may name a quarter of a million lines.
    auto lines = [&](const PrizeTable& t) {
        for (int j = 0; j <= t.upper() && !t.place[j].isEmpty() && p->prizeLineFits(j); ++j)
            line(j, t);
    };
    lines(r.Prize);
    if (p->LblPrizeInfo[0]->text().isEmpty()) lines(d.prizeTable);
    p->LblPrizeTip->show();
}

bool DrawSortList(int16_t firstPlace) {
    const int16_t i = FindCurMatchIndex(MatchView.sortMatchId);
    const int u = i > 0 ? static_cast<int>(CurMatch[i].SortList.size()) - 1 : 0;
    if (u == 0) {
        MatchView.sortFirstRow = 0;
        if (SortPanel* s = RankPanel()) s->update();
        return false;
    }
    const int pages = u / 10 + (u % 10 != 0 ? 1 : 0);
    if (firstPlace >= u || (firstPlace - 1) % 10 != 0)
        firstPlace = static_cast<int16_t>((pages - 1) * 10 + 1);
    MatchView.sortFirstRow = firstPlace;
    MatchView.sortPage = static_cast<int16_t>((firstPlace - 1) / 10 + 1);
    MatchView.sortPages = static_cast<int16_t>(pages);
    MatchView.sortPageCaption = QStringLiteral("%1/%2").arg(MatchView.sortPage).arg(pages);
    MatchView.sortPaging = pages > 1;
    if (SortPanel* s = RankPanel()) s->update();
    return pages > 1;
}

} // namespace Mod_Match
