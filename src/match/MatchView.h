#pragma once
// What the match panels show, kept as data: the match code writes it and the panels draw from it.
// Each field stands for the control text the panels keep it in (named beside it).
#include <QString>
#include <cstdint>

struct MatchViewState {
    int32_t sortMatchId = 0;  // ListSort.Tag: the match whose ranking the ranking panel belongs to
    int16_t listPage = 0;     // Pic_matchDetail.Tag: the list page shown (0: none)
    int16_t listPages = 0;    // LblShowPage(0).Tag
    int16_t firstRow = 0;     // LblMathStart(0).Tag: the CurMatchShow row at the top of the page
    int16_t rowShown[5] = {}; // LblMathStart(r).Tag, LblInfoLMatch(1).Tag: the CurMatchShow row in row r
    int16_t detailRow = 0;    // LblShowName.Tag: the row whose detail is shown (0: none)
    QString detailName;       // LblShowName caption: " Tesmor麻将" and the match name
    QString detailStart;      // LblShowInfo(0) caption: the start text of the round shown
    QString detailLeft;       // LblShowLeftTime caption
    int16_t sortPage = 0;     // LblSortInfo(0).Tag
    int16_t sortPages = 0;    // LblShowPage(1).Tag
    int16_t sortFirstRow = 0; // the ranking row the drawn page starts at (0: nothing drawn)
    QString sortPageCaption;  // LblShowPage(1) caption "page/pages"
    bool sortPaging = false;  // ImgUppage(1)/ImgDownpage(1) shown
    QString ownPlace[3];      // LblSortInfo(0..2): place, score, distance to the leader
    bool ownPlaceShown = false;
    QString sortLeft;            // LblSortInfo(3): time left of the ranked round ("" hidden)
    QString sortTime;            // LblSortTime: start text of the ranked round
    QString lastPrizeLine;       // LblInfoLMatch(4)
    int16_t matchBtnLine = 0;    // ImgShowMatch.Tag: the button line to show next
    QString matchBtnCaption;     // ImgShowMatch.iCaption
    QString listTitle;           // MatchListTitle
    QString rowLeft[5];          // LblMathLeft(r) of the page's rows
    QString rowNum[5];           // LblMathNum(r)
    QString serverTimeText;      // LblServerTime
    QString matchInfo[3];        // lbl_matchinfo(0..2) on a match table
    bool matchTimeShown = false; // lbl_matchtime
    bool refreshEnabled = false; // ImgRefresh enabled
    bool refreshShown = false;
};
extern MatchViewState MatchView;
