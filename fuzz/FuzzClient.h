#pragma once
// The table client set up once for a fuzz target (offscreen, fake socket, fake clock, picture and sound
// stand-ins, a hall standing by) and fed server bytes the way the socket and the main tick feed it.
#include <cstddef>
#include <cstdint>

namespace FuzzClient {

enum class Mode { Play, Robot, Watch };

// Creates the application and the table window; call once.
void Start();
// Fresh table state for the next input, keeping the window and its controls.
void Fresh(Mode mode);
// Hands the bytes to the socket's data event and runs main ticks until every whole frame has been
// dispatched, then some seconds more so that countdowns run out. A deliberate end (code 0) stops the
// input; an end through a fault handler (code 1) aborts, so the fuzzer reports the input.
void Feed(const uint8_t* data, size_t size);

} // namespace FuzzClient
