#include "dispatch/HandEnd.h"

// Seats that stay, new seating and gold shortage are handled with the seating commands.
namespace HandEnd {
void SeatsStay(MsgHead& /*info*/) {}
void NewSeating(MsgHead& /*info*/) {}
void GoldShortage(MsgHead& /*info*/) {}
} // namespace HandEnd
