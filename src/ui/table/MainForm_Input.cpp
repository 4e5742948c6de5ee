// Table input handlers that the link code calls (the table's own input handling lands with its owner).
#include "link/MainForm.h"

void MainForm::Pic1_KeyDown(int16_t& KeyCode, int16_t& Shift) {
    // The boss key works from the table as from the window.
    if (KeyCode == 112) Form_KeyDown(KeyCode, Shift);
}

void MainForm::Tou_MouseMove(int16_t&, int16_t&, int16_t&, float&, float&) {}
