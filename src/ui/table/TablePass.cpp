/*
 * Tells whether the local hand must discard, and answers an open prompt with a pass at most once,
 * since queuing the frame sets the opSent flag that blocks the next call.
 */
#include "ui/table/TablePass.h"

#include "link/Frame.h"
#include "link/LinkState.h"
#include "link/MainForm.h"
#include "platform/Clock.h"
#include "table/SeatRec.h"
#include "ui/table/InputState.h"

#include <QLabel>

namespace TablePass {

bool MustDiscard() {
    // With no groups or kongs, 14 tiles give 12 % 3 = 0 (true) and 13 give 11 % 3 = 2 (false).
    return (custom[0].sum + 4 * KouPaiNum - KongCount[0] - 2) % 3 == 0;
}

void QueuePass() {
    if (WatchMode || opSent) return;
    MsgHead h;
    h.cmd = 7;
    h.seat = custom[0].seat;
    h.Value[0] = 1;
    Bianma(h);
    opSent = -1;
}

void StopCountdown() {
    MainForm& f = MainForm::instance();
    TimeLeft = TurnTime;
    CountdownOn = false;
    CountdownStamp = static_cast<float>(Clock::SecondsOfDay());
    if (f.Number) f.Number->hide();
    if (f.Time_Img) f.Time_Img->hide();
}

void Pass() {
    if (!MustDiscard()) StopCountdown();
    QueuePass();
}

} // namespace TablePass
