#pragma once
// Controls of the table window owned by this folder; MainForm inherits them so they keep their names
// (MainForm::instance().Name). The folder's layout routine creates them on Pic1.
// The table window's handlers of the local player's mouse on tiles, claim and koupai buttons live here too.
#include <cstdint>

struct InputControls {
    // Per koupai button: -1 while it shows its hover picture.
    int16_t KoupaiHover[2] = {0, 0};

    // Hand tiles: the hover raise, the discard click, the right-click pass and the reveal after a win.
    // Button: 1 left, 2 right, 4 middle.
    void MJ_Image_MouseMove(int16_t Index, int Button, int Shift, float X, float Y);
    void MJ_Image_MouseDown(int16_t Index, int Button, int Shift, float X, float Y);
    // Claim buttons (0 chow, 1 pung, 2 kong, 3 win, 4 pass) and the chow and kong choice pictures.
    void Operation_Click(int16_t Index);
    void Chi_Click(int16_t Index);
    void Gang_Click(int16_t Index);
    // A right click on the bare table passes while the pass button shows.
    void Pic1_MouseUp(int Button, int Shift, float X, float Y);
    void Pic2_MouseUp(int Button, int Shift, float X, float Y);
    // A left click on the bare table hides the pop-up windows.
    void Pic1_Click();
    // Koupai buttons: 0 accept, 1 decline.
    void imgKoupai_Click(int16_t Index);
    void imgKoupai_MouseMove(int16_t Index, int Button, int Shift, float X, float Y);

    // Connects the tile pictures, claim and koupai buttons, choice pictures and the table picture to the
    // handlers above (once the table's controls exist; later calls connect only what is new).
    void ConnectTableInput();
};
