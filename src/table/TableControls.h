#pragma once
// Controls of the table window owned by this folder; MainForm inherits them so they keep their names
// (MainForm::instance().MJ_Image[n]). NewGame::CreateDeskControls creates the design's controls on Pic1
// (element 0 of each array, or all elements where the design holds them); the start-up layout creates the
// further elements as hidden copies. Each control's objectName is its system name ("MJ_Image(5)").
#include "controls/ucAniGIF.h"
#include "platform/ControlArray.h"
#include "platform/ResImage.h"
#include "video/VShow.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QWidget>

class Timer;
class WebBrowser;

struct TableControls {
    bool DeskControlsCreated = false;

    // Start-countdown animation (the dispatcher runs it) and its timer.
    ControlArray<ResImage> Picture_ani{0, 2};
    Timer* Timer_ani = nullptr;
    // Wild-tile frame and the wild tile's large face.
    ResImage* Orvik = nullptr;
    ResImage* QV_Image = nullptr;
    // Avatars and VIP badges per relative seat.
    ControlArray<ResImage> Tou{0, 3};
    ControlArray<ResImage> img_vip{0, 3};
    ResImage* ImgJadeExch = nullptr;
    ControlArray<QLabel> lbl_matchinfo{0, 2};
    // Video panels of the seats (frames, toolbar strips, camera switches, viewers, buttons).
    ControlArray<ResImage> ImgKuang{1, 3};
    ControlArray<QWidget> PicLocal{0, 3};
    ControlArray<ResImage> ImgShow{0, 3};
    ControlArray<vshow> vshow1{1, 3};
    ControlArray<ResImage> ImCmd{0, 15};
    vshow* vcap1 = nullptr; // the camera's own picture
    QLabel* Proponeself = nullptr;
    // Toolbar, ready marks, speech pictures, koupai buttons.
    ControlArray<ResImage> AnNiu{0, 8};
    ControlArray<ResImage> OK{0, 3};
    ControlArray<ResImage> Speak{0, 2};
    ControlArray<ResImage> tsSpeak{0, 2};
    ControlArray<ResImage> imgKoupai{0, 1};
    // Dice-double and wealth-double group.
    ResImage* imgBeishu = nullptr;
    QLabel* lblDifen = nullptr;
    ResImage* Imgwealth = nullptr;
    QLabel* lbwealth = nullptr;
    ControlArray<ResImage> imgsezi{0, 1};
    ControlArray<QLabel> lbfont{0, 2};
    ResImage* Bank = nullptr;
    // Emoticon players, one per relative seat.
    ControlArray<ucAniGIF> ucAni_BBQS{0, 3};
    // Seat information blocks and the room bar.
    ControlArray<QLabel> Nid{0, 3};
    ControlArray<QLabel> Cash{0, 3};
    ControlArray<QLabel> Level{0, 3};
    ControlArray<QLabel> lbl_score{0, 3};
    ControlArray<QLabel> lbl_sort{0, 3};
    QLabel* Location = nullptr;
    ResImage* imgword1 = nullptr;
    ResImage* imgword2 = nullptr;
    ResImage* imgLocation = nullptr;
    // Compass, decision clock, claim buttons.
    ResImage* ZhiNan = nullptr;
    ResImage* Time_Img = nullptr;
    QLabel* Number = nullptr;
    ControlArray<ResImage> Operation{0, 4};
    // One image per physical tile; the dice store and the two dice on the table.
    ControlArray<ResImage> MJ_Image{0, 135};
    ControlArray<ResImage> SZ_Image{0, 15};
    ControlArray<ResImage> Sai_Image{0, 1};
    // Dealer badge and its wind.
    ResImage* Host = nullptr;
    QLabel* Zhuang = nullptr;
    // System ticker, chat button and input, advert panel.
    ControlArray<QListWidget> Sysmsg{0, 1};
    QLabel* Lbchat = nullptr;
    QLineEdit* Chat = nullptr;
    ResImage* Bird = nullptr;
    WebBrowser* WebBrowser1 = nullptr;
    // Seat-shuffle display between hands: picture, cycling caption, its timer and the advert page.
    ucAniGIF* ImgShuffle = nullptr; // plays picture 2072 while shown
    QLabel* LblShuffle = nullptr;
    Timer* TimerShuffle = nullptr;
    WebBrowser* WebBrowser2 = nullptr;
};
