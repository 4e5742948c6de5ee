#pragma once
// The pass answer and the hand-size test shared by the table's input handlers and the time-out action.

namespace TablePass {

// The hand-size test: true when the local hand has to discard,
// (sum + 4 x covered groups - covered tiles in kongs - 2) Mod 3 = 0.
bool MustDiscard();
// Queues the pass frame (command 7, kind 1) unless the open prompt was answered; never in watch mode.
void QueuePass();
// Stops the decision countdown and hides it.
void StopCountdown();
// A pass the player made: a hand that need not discard stops the countdown, one that must keeps it.
void Pass();

} // namespace TablePass
