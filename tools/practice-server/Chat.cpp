/*
 * Builds chat frames and sends them through the table, both for the human player and for the
 * computer seats. A client frame passes through Relay, which puts the table's own idea of the
 * sender into it. MaybeRobotChat rolls the dice for a computer seat and has RobotLine make the
 * frame, drawing from the same random generator.
 */
#include "Chat.h"

#include "Table.h"

#include <QStringList>

namespace Chat {

// Any number but 2 gives the first list. The order matters, because RobotLine sends the row number
// along with the text.
const QStringList& Phrases(int list) {
    static const QStringList one = {
        QStringLiteral("大家好，很高兴见到各位！"),     QStringLiteral("快点吧，我等到花儿都谢了。"),
        QStringLiteral("你的牌打得太好了！"),           QStringLiteral("不要走，决战到天亮！"),
        QStringLiteral("又断线了，网络怎么这么差啊。"), QStringLiteral("和你合作真是太愉快了！"),
        QStringLiteral("下次再玩吧，我要走了。"),       QStringLiteral("不好意思，我要离开一会儿。"),
    };
    static const QStringList two = {
        QStringLiteral("好牌！"),     QStringLiteral("再来一局！"),     QStringLiteral("手气不错。"),
        QStringLiteral("承让承让。"), QStringLiteral("别急，慢慢来。"),
    };
    return list == 2 ? two : one;
}

Wire::Frame Relay(const Wire::Frame& f, uint8_t seatBit, const QByteArray& account) {
    Wire::Frame out = f;
    out[6] = seatBit;
    const int kind = Wire::Low(f, 0);
    if (kind >= 1 && kind <= 3) {
        // Clears the whole 16-byte name field first, so a short account leaves no tail of what the
        // client wrote.
        for (int i = 217; i <= 232; ++i)
            out[size_t(i)] = 0;
        Wire::PutBytes(out, 217, 16, account);
    }
    return out;
}

Wire::Frame RobotLine(std::mt19937& rng, uint8_t seatBit, const QByteArray& account, const QString& nick) {
    const bool emoticon = rng() % 3 == 0;
    if (emoticon) {
        // The last value is the emoticon's number, 1 to 18.
        Wire::Frame f = Wire::Make(Wire::kChat, seatBit, 3, 0, 0, int(rng() % 18) + 1);
        Wire::PutBytes(f, 217, 16, account);
        return f;
    }
    const int list = rng() % 2 == 0 ? 1 : 2;
    const QStringList& phrases = Phrases(list);
    const int row = int(rng() % uint32_t(phrases.size()));
    // Rows count from 1 in the frame, so phrases[0] is sent as 1.
    Wire::Frame f = Wire::Make(Wire::kChat, seatBit, list, 0, list == 2 ? 97 : 0, row + 1);
    Wire::PutBytes(f, 16, 200, Wire::Gbk(nick + QStringLiteral("说道: ") + phrases[row]));
    Wire::PutBytes(f, 217, 16, account);
    return f;
}

} // namespace Chat

// ---- The table's chat -------------------------------------------------------------------------------

void Table::ChatFromClient(const Wire::Frame& f) {
    const int c = opt_.clientSeat;
    // The one human seat is the sender; the computer seats read nothing.
    Send(Chat::Relay(f, Bit(c), seats_[size_t(c)].account));
}

void Table::MaybeRobotChat(int seat) {
    // A setting of 0 or less turns this chat off and also keeps the modulo below from dividing by
    // zero.
    if (opt_.robotChatEvery <= 0 || !IsComputer(seat) || seat == opt_.clientSeat) return;
    if (chatRng_() % uint32_t(opt_.robotChatEvery) != 0) return;
    const SeatState& s = seats_[size_t(seat)];
    Send(Chat::RobotLine(chatRng_, Bit(seat), s.account, s.nick));
}
