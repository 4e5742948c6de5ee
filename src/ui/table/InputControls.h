#pragma once
// Controls of the table window owned by this folder; MainForm inherits them so they keep their names
// (MainForm::instance().Name). The folder's layout routine creates them on Pic1.
// The table window's handlers of the local player's mouse on tiles, claim and koupai buttons live here too.
#include <cstdint>

class QLabel;
class QWidget;
class Timer;

struct InputControls {
    // Per koupai button: -1 while it shows its hover picture.
    int16_t KoupaiHover[2] = {0, 0};
    // -1 while the goods button Bank shows its hover picture.
    int16_t BankHover = 0;
    // Tips and chest prizes of the props plug-in, and the timer of their lifetime and reveal steps.
    QLabel* LbProp = nullptr;
    Timer* TimerProp = nullptr;

    // Hand tiles: the hover raise, the discard click, the right-click pass and the reveal after a win.
    // Button: 1 left, 2 right, 4 middle.
    void MJ_Image_MouseMove(int16_t Index, int Button, int Shift, float X, float Y);
    void MJ_Image_MouseDown(int16_t Index, int Button, int Shift, float X, float Y);
    // Claim buttons (0 chow, 1 pung, 2 kong, 3 win, 4 pass) and the chow and kong choice pictures.
    void Operation_Click(int16_t Index);
    void Chi_Click(int16_t Index);
    void Gang_Click(int16_t Index);
    // While the link is down no claim button or choice takes a press: the ones on the table are drawn
    // dimmed, and once the reconnect is accepted those whose offer still stands take presses again.
    void ClaimInputLive(bool live);
    // A right click on the bare table passes while the pass button shows.
    void Pic1_MouseUp(int Button, int Shift, float X, float Y);
    void Pic2_MouseUp(int Button, int Shift, float X, float Y);
    // Koupai buttons: 0 accept, 1 decline.
    void imgKoupai_Click(int16_t Index);
    void imgKoupai_MouseMove(int16_t Index, int Button, int Shift, float X, float Y);

    // Toolbar hover pictures and tooltips.
    void AnNiu_MouseMove(int16_t Index);
    // Keys and clicks on the bare table; Pic2 is the 800 x 600 twin of Pic1, not offered on screen.
    void Pic2_KeyDown(int16_t KeyCode, int16_t Shift);
    void Pic1_Click();
    void Pic2_Click();
    // Pointer over the bare table: every hover look goes back to normal.
    void Pic1_MouseMove(int Button, int Shift, float X, float Y);
    // The labels under a portrait show the same player card as the portrait.
    void Nid_MouseMove(int16_t Index);
    void Cash_MouseMove(int16_t Index);
    void Level_MouseMove(int16_t Index);
    // Tooltips of the dice and wealth multipliers, while their multiplier is set.
    void imgBeishu_MouseMove();
    void lblDifen_MouseMove();
    void Imgwealth_MouseMove();
    void lbwealth_MouseMove();

    // Overlays: the start countdown pictures, the props tip and chest reveal, the seat-shuffle caption.
    void Timer_ani_Timer();
    void TimerProp_Timer();
    void TimerShuffle_Timer();
    // Advert panels: WebBrowser1 over Bird, WebBrowser2 under the shuffle picture.
    void WebBrowser1_DocumentComplete();
    void WebBrowser1_NavigateError();
    void WebBrowser2_NavigateError();
    // Places the seat-shuffle display at its design place (picture, caption on it, advert page below it),
    // raised (and its page shortened) so that it ends above the local player's card, inside the table.
    void PlaceShuffleDisplay();
    // Creates the seat-shuffle display, the props label and timer, and connects the overlay timers and
    // advert panels to their handlers (once; later calls do nothing).
    void CreateOverlayControls();

    // Connects the tile pictures, claim and koupai buttons, choice pictures and the table picture to the
    // handlers above (once the table's controls exist; later calls connect only what is new).
    void ConnectTableInput();
};
