// A client that reconnects is sent the table as it stands: the seating when it missed one, the hand under
// way as four command-40 frames behind its 41 and 4, the hand's end when it missed that, and the open
// prompt when it never reached the client (a claim offer with the discard it is on). Frames the client queued
// while away come first: the picture waits a moment after the reconnect, and while a prompt the client did
// see is open it waits for the answer, so the picture already holds what the client did.
//
// The picture has no kind for covered tiles. Every other seat's covering follows it as the announcement
// of command 8, once per group, which lays that many of the seat's tiles face down again, so its reveal
// lays open. The client lays its own covering only from its accept button, so a rejoining client's
// covered tiles (also those the computer covered while it was away) are ordinary tiles from then on:
// they may be discarded and no longer double its payments. After a missed hand's end the reveal comes
// again between the picture and the results.
#include "Table.h"

void Table::ClientMissed(const Wire::Frame& f) {
    if (f[3] == Wire::kPrompt && f[7] != 0) promptDelivered_ = false;
    if (f[3] == Wire::kPlayerName) seatingOwed_ = true;
    if (recordEnd_ || endReplaying_) endMissed_ = true;
}

void Table::RejoinIfDue(int64_t now) {
    if (rejoinAt_ < 0 || now < rejoinAt_ || !linked_) return;
    if (promptOpen_ && promptDelivered_) return; // its answer may still be queued on the client
    Rejoin(now);
}

void Table::Rejoin(int64_t now) {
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
    const bool promptMissed = promptOpen_ && !promptDelivered_;
    // A claim offer on a discard the client never saw: the prompt does not name the tile, and the client
    // claims the one it was last shown discarded. The picture holds the hand from before that discard,
    // and the discard follows it.
    const bool discardMissed = promptMissed && phase_ == Phase::Claims && !robbing_;
    if (inHand) {
        SendTablePicture(discardMissed);
        SendCoversAgain();
        FreeClientCover();
    }
    if (discardMissed) Send(Wire::Discard(Bit(discarder_), discardTile_));
    if (endMissed) SendEndAgain(now);
    if (promptMissed) {
        // The client counts the prompt's seconds from this offer, so the wait for its answer starts
        // again too.
        Send(Wire::Prompt(Bit(c), serial_, promptBits_, opt_.promptSeconds));
        if (step_ == Step::ClientTurnDeadline || step_ == Step::ClientClaimDeadline)
            Schedule(now + opt_.promptSeconds * 1000 + opt_.graceMs, step_);
        if (say)
            say(QStringLiteral("rejoin: hand %1, prompt %2 offered again%3")
                    .arg(handNo_)
                    .arg(serial_)
                    .arg(discardMissed ? QStringLiteral(" after the discard of seat %1").arg(discarder_)
                                       : QString()));
    }
    if (coverOffered_) {
        // The koupai offer still waits. The client counts its 5 s from this offer, not from the one its
        // link lost, so the wait for its answer starts again too.
        Send(Wire::Koupai(Bit(c), Wire::kKoupaiOffer));
        Schedule(now + kCoverAnswerMs + opt_.graceMs, Step::ClientCoverDeadline);
    }
}

void Table::SendEndAgain(int64_t now) {
    // The client keeps what it was sent of the end across a reconnect: it is sent the rest. Without any
    // of it, the hand (whose last move it may have missed) comes again as its picture and its reveal.
    endMissed_ = false;
    endReplaying_ = true;
    if (endDelivered_ == 0) {
        SendTablePicture(false);
        SendCoversAgain();
        const std::vector<Wire::Frame> reveal = reveal_;
        for (const Wire::Frame& f : reveal)
            Send(f);
    }
    // A cut in this replay leaves the rest for the next rejoin.
    const std::vector<Wire::Frame> end = handEnd_;
    const size_t from = endDelivered_;
    for (size_t i = from; i < end.size() && !endMissed_; ++i) {
        Send(end[i]);
        if (!endMissed_) endDelivered_ = i + 1;
    }
    endReplaying_ = false;
    if (endMissed_) return;
    // The client's countdown to its ready starts with the prompt it was sent now.
    handEndAt_ = now;
    if (step_ == Step::ClientReadyDeadline) Schedule(now + opt_.readyWaitMs, Step::ClientReadyDeadline);
    if (say)
        say(QStringLiteral("rejoin: hand %1, its end sent again from frame %2 of %3")
                .arg(handNo_)
                .arg(from + 1)
                .arg(end.size()));
}

void Table::SendCoversAgain() {
    for (int d = 0; d < 4; ++d) {
        const int s = (dealer_ + d) % 4;
        if (s == opt_.clientSeat) continue;
        for (int g = 0; g < seats_[size_t(s)].CoverGroups(); ++g)
            Send(Wire::Koupai(Bit(s), Wire::kKoupaiCovered));
    }
}

void Table::FreeClientCover() {
    SeatState& s = seats_[size_t(opt_.clientSeat)];
    if (s.covered.empty()) return;
    s.covered.clear();
    s.coveredMelded.clear();
    if (say)
        say(QStringLiteral("koupai: hand %1, seat %2 rejoined, its covered tiles are free")
                .arg(handNo_)
                .arg(opt_.clientSeat));
}
