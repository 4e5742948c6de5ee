// Cutting the client's link (--cut): at random moments of each hand (during the deal, at a prompt, between
// a claim and its broadcast, during the settlement) the server stops writing to the client and closes its
// side of the link. It goes on reading until the client closes too, so nothing the client sent is lost on
// the way; the client reconnects and is sent the table as it stands (TableRejoin.cpp).
#include "Server.h"

#include <cstdio>
#include <sys/socket.h>

namespace {

const char* const kMomentNames[] = {"during the deal", "at a prompt", "between a claim and its broadcast",
                                    "during the settlement"};

void Say(const QString& line) {
    std::fputs(line.toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

void PracticeServer::PlanCuts() {
    // Every hand is cut once at each of the four moments, at a random occurrence: one of the twelve deal
    // frames, one of the first three prompts, the first claim (or the win), one of the four results.
    static constexpr int kMost[kCutMoments] = {12, 3, 1, 4};
    for (int m = 0; m < kCutMoments; ++m)
        cutPlan_[size_t(m)] = CutPlan{1 + int(cutRng_() % uint32_t(kMost[m])), 0};
}

bool PracticeServer::CutDue(CutMoment m) {
    CutPlan& p = cutPlan_[size_t(m)];
    if (p.at == 0) return false;
    if (++p.seen < p.at) return false;
    p.at = 0;
    return true;
}

void PracticeServer::CutLink(CutMoment m) {
    ++cuts_;
    Say(QStringLiteral("cut %1: %2").arg(cuts_).arg(QString::fromLatin1(kMomentNames[m])));
    cutLink_ = client_;
    // What was written still reaches the client; then it reads the end of the link.
    client_->flush();
    ::shutdown(int(client_->socketDescriptor()), SHUT_WR);
}

bool PracticeServer::WriteToClient(const Wire::Frame& f) {
    if (!client_ || client_->state() != QAbstractSocket::ConnectedState || client_ == cutLink_) return false;
    const bool own = (f[6] & 15) == Table::Bit(opt_.table.clientSeat);
    if (opt_.cut) {
        // A new hand, not the table picture of a reconnect.
        if (f[3] == Wire::kSetJoker && table_->handNo() != plannedHand_) {
            plannedHand_ = table_->handNo();
            PlanCuts();
        }
        // The claim is decided, its broadcast is lost with the link.
        if (f[3] == Wire::kClaim && CutDue(kCutClaim)) {
            CutLink(kCutClaim);
            return false;
        }
    }
    client_->write(reinterpret_cast<const char*>(f.data()), Wire::kSize);
    if (!opt_.cut) return true;
    if ((f[3] == Wire::kDeal && CutDue(kCutDeal)) ||
        (f[3] == Wire::kPrompt && own && f[7] != 0 && CutDue(kCutPrompt)))
        CutLink(f[3] == Wire::kDeal ? kCutDeal : kCutPrompt);
    else if (f[3] == Wire::kResult && CutDue(kCutSettlement))
        CutLink(kCutSettlement);
    return true;
}

void PracticeServer::LogReceived(const Wire::Frame& f) const {
    // One line per frame of the client, named by what tells it apart: the prompt it answers, the hand it
    // is ready for.
    Say(QStringLiteral("received: link %1, command %2, prompt %3, value0 %4, value3 %5, hand %6")
            .arg(linkNo_)
            .arg(f[3])
            .arg(f[7])
            .arg(Wire::Low(f, 0))
            .arg(Wire::Low(f, 3))
            .arg(table_->stats().hands + 1));
}
