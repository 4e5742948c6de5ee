// A client that reconnects is sent the table as it stands: the seating when it missed one, the hand under
// way as four command-40 frames behind its 41 and 4, the hand's end when it missed that, and the open
// prompt when it never reached the client. Frames the client queued while away come first: the picture
// waits a moment after the reconnect, and while a prompt the client did see is open it waits for the
// answer, so the picture already holds what the client did.
#include "Table.h"

void Table::ClientMissed(const Wire::Frame& f) {
    if (f[3] == Wire::kPrompt && f[7] != 0) promptDelivered_ = false;
    if (f[3] == Wire::kPlayerName) seatingOwed_ = true;
    if (recordEnd_) endMissed_ = true;
}

void Table::RejoinIfDue(int64_t now) {
    if (rejoinAt_ < 0 || now < rejoinAt_ || !linked_) return;
    if (promptOpen_ && promptDelivered_) return; // its answer may still be queued on the client
    Rejoin(now);
}

void Table::Rejoin(int64_t) {
    rejoinAt_ = -1;
    const int c = opt_.clientSeat;
    if (seatingOwed_) {
        seatingOwed_ = false;
        SendSeating();
        for (const SeatState& s : seats_)
            if (s.ready && s.account != seats_[size_t(c)].account) Send(Wire::Ready(s.account));
    }
    const bool inHand = phase_ == Phase::Cover || phase_ == Phase::Turn || phase_ == Phase::Claims;
    const bool endMissed =
        (phase_ == Phase::HandOver || phase_ == Phase::Finished) && endMissed_ && !seats_[size_t(c)].ready;
    if (inHand || endMissed) SendTablePicture();
    if (endMissed) {
        endMissed_ = false;
        const std::vector<Wire::Frame> end = handEnd_;
        for (const Wire::Frame& f : end)
            Send(f);
    }
    if (promptOpen_ && !promptDelivered_)
        Send(Wire::Prompt(Bit(c), serial_, promptBits_, opt_.promptSeconds));
    if (coverOffered_) Send(Wire::Koupai(Bit(c), Wire::kKoupaiOffer)); // the koupai offer still waits
}
