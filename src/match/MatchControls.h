#pragma once
// Controls of the table window owned by this folder; MainForm inherits them so they keep their names
// (MainForm::instance().Name). The folder's layout routine creates them on Pic1.
class QWidget;
class ResImage;

struct MatchControls {
    QWidget* Pic_matchDetail = nullptr;
    QWidget* Pic_sortDetail = nullptr;
    ResImage* ImgShowMatch = nullptr;
    ResImage* ImgShowSort = nullptr;
};
