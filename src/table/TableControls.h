#pragma once
// Controls of the table window owned by this folder; MainForm inherits them so they keep their names
// (MainForm::instance().Name). The folder's layout routine creates them on Pic1.
class QLabel;
class QListWidget;
class Timer;
class WebBrowser;

struct TableControls {
    // Seat panels, by relative seat.
    QLabel* Nid[4] = {};
    QLabel* Cash[4] = {};
    QLabel* Level[4] = {};
    QLabel* OK[4] = {};
    QLabel* Tou[4] = {};
    QLabel* lbl_score[4] = {};
    QLabel* lbl_sort[4] = {};
    QLabel* img_vip[4] = {};
    // Toolbar buttons.
    QLabel* AnNiu[9] = {};
    // System-message lines under the table.
    QListWidget* Sysmsg[2] = {};
    // Countdown clock and its seconds.
    QLabel* Time_Img = nullptr;
    QLabel* Number = nullptr;
    // Dice sum and wealth badge.
    QLabel* lblDifen = nullptr;
    QLabel* lbwealth = nullptr;
    QLabel* Imgwealth = nullptr;
    // Seat-shuffle display.
    QLabel* ImgShuffle = nullptr;
    QLabel* LblShuffle = nullptr;
    Timer* TimerShuffle = nullptr;
    WebBrowser* WebBrowser2 = nullptr;
};
