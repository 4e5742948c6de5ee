#pragma once
// Chat at the practice table: the client's command-19 frames are relayed to every seat as a game server
// relays them, and the computer seats now and then send a quick phrase or an emoticon.
#include "Wire.h"

#include <QString>
#include <random>

namespace Chat {

// The phrase lists the computer seats choose from: the same as the "chat.ini" shipped with the client,
// which looks a phrase number up in its own copy.
const QStringList& Phrases(int list);

// The client's chat frame as the table relays it: the sender's own seat bit in byte 6 (whatever the
// client wrote there), and for phrases and emoticons (value 0 = 1, 2, 3) its account as the sender name.
Wire::Frame Relay(const Wire::Frame& f, uint8_t seatBit, const QByteArray& account);

// A quick phrase (two in three) or an emoticon of a computer seat.
Wire::Frame RobotLine(std::mt19937& rng, uint8_t seatBit, const QByteArray& account, const QString& nick);

} // namespace Chat
