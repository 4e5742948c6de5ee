#pragma once
// Controls of the table window owned by this folder; MainForm inherits them so they keep their names
// (MainForm::instance().Name). Mod_Match::initMatchUI creates the match buttons and the server-time
// label on Pic1; the panels (list, detail, ranking) come with their own code. Every control may still
// be missing (null) when a match command arrives, and the match code skips what does not exist.
class QLabel;
class QWidget;
class ResImage;
class inode_pic;
class moveWord;

struct MatchControls {
    QWidget* Pic_matchDetail = nullptr;
    QWidget* Pic_sortDetail = nullptr;
    inode_pic* ImgShowMatch = nullptr;   // the match-list button, its caption the match lines
    inode_pic* ImgShowSort = nullptr;    // the ranking button
    ResImage* ImgOpenMatchBtn = nullptr; // the drawer arrow beside the match button
    ResImage* ImgRefresh = nullptr;      // the ranking panel's refresh button
    moveWord* moveWord1 = nullptr;       // the scrolling ticker over the table (TickerQueue feeds it)
    QLabel* LblServerTime = nullptr;
    // Match-table layout.
    QWidget* pic_matchinfo = nullptr;
    QLabel* lbl_matchtime = nullptr;
    QWidget* Pic_prize = nullptr;
    // Goods and prize side.
    QLabel* Lb_mysmoke = nullptr;
    QWidget* pic_gskh_back = nullptr;
};
