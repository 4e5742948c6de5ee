/*
 * Holds the shared table input variables; the reset clears the chord and hover ones, leaving the
 * others untouched.
 */
#include "ui/table/InputState.h"

int16_t StartBtnOn = 0;
QString AdName;
int16_t OtherLeft = 0;
int16_t OpFlags[5] = {};
int16_t opSent = 0;
int16_t ReadyClicked = 0;
int16_t AltCKeys[2] = {0, 0};
int16_t HoverVideoSeat = 0;
int16_t HoverVideoAsked = 0;

void ResetTableHoverState() {
    AltCKeys[0] = AltCKeys[1] = 0;
    HoverVideoSeat = 0;
    HoverVideoAsked = 0;
}
