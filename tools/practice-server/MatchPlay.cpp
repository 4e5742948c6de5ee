/*
 * Runs one practice match beside the table as a timeline driven by repeated Advance calls. Start
 * fixes the clock and the round's start; Advance then announces the match, opens the round,
 * reports places while it runs and closes it. FromClient handles sign-ups, which decide whether
 * the round is played or merely waited out. Scores come from the seats callback, measured against
 * totals noted at the round's start. Table scores go out only between hands, so HandOver and
 * BeforeHand carry a pending one over to the next gap.
 */
#include "MatchPlay.h"

#include "MatchList.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QPointer>
#include <algorithm>

namespace {

constexpr int kTableBase = 100;       // the table's base number, as the table scores its hands
constexpr int64_t kStartScore = 1000; // each seat's match score when the round starts
const char* const kPath = "/match/practice_cup.xml";

// An all-zero frame with the command in byte 3; fields the callers leave alone therefore go out as
// 0.
Wire::Frame Match(uint8_t cmd) {
    Wire::Frame f{};
    f[3] = cmd;
    return f;
}

} // namespace

MatchPlay::MatchPlay(const Options& o, QObject* parent)
    : QObject(parent), opt_(o), http_(kPath, &MatchPlay::ConfigXml) {
    // Counts and reports each download of the configuration; say is optional here as elsewhere.
    http_.served = [this] {
        ++downloads_;
        if (say) say(QStringLiteral("match: configuration downloaded"));
    };
}

bool MatchPlay::Listen(QString* error) {
    if (http_.Listen(error)) return true;
    return false;
}

QString MatchPlay::ConfigUrl() const {
    return http_.Url();
}

// Used both for the download and for the digest in the announcement, so its text must come out the
// same at each call.
QByteArray MatchPlay::ConfigXml() {
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<match>
  <item n="2">
    <g1 id="3" na="香烟" des="下注用的香烟" un="支" sid="0" price="100" pricenorth="120"/>
    <g2 id="9" na="奖杯" des="练习赛的奖杯" un="个" sid="0" price="0" pricenorth="0"/>
  </item>
  <room_chip n="1">
    <roomchipnum1 id="other" num="10"/>
  </room_chip>
  <matchinfo n="%1">
    <m1 id="1" na="练习赛" rm="每局三分钟" mtype="2" ex="g:100" ut="4" utl="2"
        des="一桌四人的练习比赛" rl="积分高者胜" pz="1;g:1000;1:2;9:1|2-4;g:200"/>
%2  </matchinfo>
</match>
)")
        .replace("%1", QByteArray::number(int(PracticeMatches::Others().size()) + 1))
        .replace("%2", PracticeMatches::ConfigEntries());
}

// Turns the caller's millisecond clock into wall-clock seconds, anchored at the login. Part
// seconds are dropped: 2999 ms after the login gives loginSecs_ + 2.
uint32_t MatchPlay::ServerSeconds(int64_t now) const {
    return loginSecs_ + uint32_t((now - login_) / 1000);
}

void MatchPlay::Start(int64_t now) {
    // A second call changes nothing, so the round's start stays where the first login put it.
    if (started_) return;
    started_ = true;
    login_ = now;
    loginSecs_ = uint32_t(QDateTime::currentSecsSinceEpoch());
    roundStart_ = loginSecs_ + uint32_t(opt_.leadSeconds);
    step_ = 0;
}

// Ranks the seats by match score, best first; the index plus one is the place. Without a seats
// callback the result is empty.
std::vector<MatchPlay::Standing> MatchPlay::Standings() const {
    std::vector<Standing> out;
    if (!seats) return out;
    const std::array<Seat, 4> all = seats();
    // Every seat starts the round with kStartScore; the match frames carry no score below 0.
    for (size_t i = 0; i < all.size(); ++i)
        out.push_back({all[i], std::max<int64_t>(0, kStartScore + all[i].total - roundBase_[i])});
    // The stable sort leaves equal scores in seat order, so places do not jump about between
    // frames.
    std::stable_sort(out.begin(), out.end(),
                     [](const Standing& a, const Standing& b) { return a.score > b.score; });
    return out;
}

// Sends the client's own place and score: command 77 during the round, 78 for the final result.
// The other seats matter only for the ranking.
void MatchPlay::SendPlaces(bool final) {
    const std::vector<Standing> st = Standings();
    for (size_t k = 0; k < st.size(); ++k) {
        if (!st[k].seat.client) continue;
        Wire::Frame p = Match(final ? 78 : 77);
        Wire::PutLE(p, 16, 4, kMatchId);
        Wire::PutLE(p, 20, 4, roundStart_);
        Wire::PutLE(p, 24, 4, uint32_t(k + 1));
        Wire::PutLE(p, 28, 4, uint32_t(int32_t(st[k].score)));
        toClient(p);
    }
}

void MatchPlay::SendRanking() {
    const std::vector<Standing> st = Standings();
    Wire::Frame r = Match(79);
    Wire::PutLE(r, 16, 4, kMatchId);
    Wire::PutLE(r, 20, 4, roundStart_);
    Wire::PutLE(r, 24, 2, 1);
    Wire::PutLE(r, 26, 2, uint32_t(st.size()));
    for (size_t j = 0; j < st.size(); ++j) {
        // Each entry takes 36 bytes, 32 for the name and 4 for the score: the first has them at 28
        // and 60, the second at 64 and 96.
        Wire::PutBytes(r, 28 + 36 * int(j), 32, Wire::Gbk(st[j].seat.nick));
        Wire::PutLE(r, 60 + 36 * int(j), 4, uint32_t(int32_t(st[j].score)));
    }
    toClient(r);
}

// Command 47: the table's base number and, per player, the account, the match score and the place. The
// client forgets its seating on it, so the seating follows at once.
void MatchPlay::SendTableScores() {
    tableDue_ = false;
    const std::vector<Standing> st = Standings();
    Wire::Frame t = Match(47);
    Wire::PutLE(t, 16, 4, kTableBase);
    Wire::PutLE(t, 24, 4, uint32_t(st.size()));
    for (size_t k = 0; k < st.size(); ++k) {
        // Entries are 28 bytes apart: the second player's account is at 56, the score at 76 and
        // the place at 80.
        const int at = 28 + 28 * int(k);
        Wire::PutBytes(t, at, 16, st[k].seat.account);
        Wire::PutLE(t, at + 20, 4, uint32_t(int32_t(st[k].score)));
        Wire::PutLE(t, at + 24, 4, uint32_t(k + 1));
    }
    toClient(t);
    if (reseat) reseat();
    ++tableScores_;
    if (say) say(QStringLiteral("match: table scores sent"));
}

void MatchPlay::HandOver() {
    // The players are seated again before the round's next hand, as a match seats its tables.
    if (signedUp_ && step_ == 2) tableDue_ = true;
}

// Sends what was put off while a hand was under way. There is no test of step_, so a final
// standing marked in step 3 still goes out after the timeline has moved on.
void MatchPlay::BeforeHand() {
    if (tableDue_ && toClient) SendTableScores();
}

// Does at most one step per call and must be called again and again. Steps: 0 announces, 1 waits
// for the start, 2 plays, 3 gives the final places, 4 ends the round, 5 is at rest. A player who
// has not signed up goes from 1 straight to 4.
void MatchPlay::Advance(int64_t now) {
    // The send helpers call toClient unchecked and rely on this test, or on the one in BeforeHand.
    if (!started_ || !toClient) return;
    const uint32_t secs = ServerSeconds(now);
    auto send = [this](const Wire::Frame& f) { toClient(f); };
    // Zero means no withdrawal is pending. It is cleared before sending so the notice goes once,
    // and it stands outside the switch because it may fall due in any step.
    if (withdrawAt_ && now >= withdrawAt_) {
        withdrawAt_ = 0;
        send(PracticeMatches::Withdrawal(loginSecs_));
        if (say)
            say(QStringLiteral("match: sign-up to match %1 withdrawn").arg(PracticeMatches::kWithdrawnId));
    }
    switch (step_) {
    case 0: {
        // Announce, open match, clock, sign-up lead.
        Wire::Frame a = Match(80);
        const QByteArray digest = QCryptographicHash::hash(ConfigXml(), QCryptographicHash::Md5).toHex();
        Wire::PutBytes(a, 16, 32, digest);
        const QByteArray url = ConfigUrl().toLatin1();
        Wire::PutBytes(a, 48, url.size(), url);
        // The address has no fixed width, so the fields after it move. An address of 44 bytes
        // gives z = 92, which puts them at 94 and 96.
        const int z = 48 + int(url.size());
        a[z + 2] = 1;
        Wire::PutLE(a, z + 4, 4, 200);
        send(a);
        Wire::Frame o = Match(82);
        // The count must be 1 before AddListedMatches runs, as it places its first entry from this
        // byte, right behind the one written here.
        o[16] = 1;
        Wire::PutLE(o, 17, 4, kMatchId);
        Wire::PutLE(o, 21, 4, roundStart_);
        Wire::PutLE(o, 25, 4, uint32_t(opt_.roundSeconds));
        Wire::PutLE(o, 29, 2, 4);
        PracticeMatches::AddListedMatches(o, loginSecs_);
        send(o);
        Wire::Frame t = Match(81);
        Wire::PutLE(t, 16, 4, secs);
        send(t);
        Wire::Frame lead = Match(90);
        // Five seconds short of the lead but at least 2: a lead of 60 gives 55, a lead of 6 gives
        // 2.
        Wire::PutLE(lead, 16, 4, uint32_t(std::max(2, opt_.leadSeconds - 5)));
        send(lead);
        // The player's own list: nothing signed yet, so the list page shows the open match.
        Wire::Frame l = Match(74);
        send(l);
        if (say) say(QStringLiteral("match: announced, round at +%1 s").arg(opt_.leadSeconds));
        step_ = 1;
        break;
    }
    case 1:
        if (secs < roundStart_) break;
        {
            Wire::Frame s = Match(75);
            Wire::PutLE(s, 16, 4, kMatchId);
            Wire::PutLE(s, 20, 4, roundStart_);
            // Command 75 carries 1 here for the start and 2 in step 4 for the end.
            s[24] = 1;
            Wire::PutBytes(s, 25, 200, Wire::Gbk(QStringLiteral("练习赛开始了，祝您好运！")));
            send(s);
            if (say)
                say(QStringLiteral("match: round started%1").arg(signedUp_ ? "" : " without the player"));
            // The first places follow after 5 seconds, later ones every 15.
            nextPlaces_ = now + 5000;
            step_ = signedUp_ ? 2 : 4;
            if (signedUp_) {
                if (seats) {
                    const std::array<Seat, 4> all = seats();
                    // The totals must be noted before SendTableScores, which ranks by the
                    // difference from them; that way all four seats open at kStartScore whatever
                    // was won earlier.
                    for (size_t i = 0; i < all.size(); ++i)
                        roundBase_[i] = all[i].total;
                }
                // The player's table becomes the round's table: its scores now, or after the hand under way.
                if (betweenHands && betweenHands())
                    SendTableScores();
                else
                    tableDue_ = true;
            }
        }
        break;
    case 2:
        if (now >= nextPlaces_) {
            SendPlaces(false);
            SendRanking();
            nextPlaces_ = now + 15000;
        }
        // Only moves the step on; the final places go out at the next call.
        if (secs >= roundStart_ + uint32_t(opt_.roundSeconds)) step_ = 3;
        break;
    case 3: {
        SendPlaces(true);
        // The final standing at the table, unless a hand is still under way.
        if (betweenHands && betweenHands())
            SendTableScores();
        else
            tableDue_ = true;
        step_ = 4;
        break;
    }
    case 4:
        // After step 3 this time has already passed. Without a sign-up the step waits here until
        // the round's length is over.
        if (secs < roundStart_ + uint32_t(opt_.roundSeconds)) break;
        {
            Wire::Frame e = Match(75);
            Wire::PutLE(e, 16, 4, kMatchId);
            Wire::PutLE(e, 20, 4, roundStart_);
            e[24] = 2;
            send(e);
            Wire::Frame c = Match(89);
            Wire::PutLE(c, 16, 4, kMatchId);
            Wire::PutLE(c, 20, 4, roundStart_);
            const std::vector<Standing> st = Standings();
            // With no seats to rank, the champion's name is left blank.
            const QString champion = st.empty() ? QString() : st.front().seat.nick;
            Wire::PutBytes(c, 24, 32, Wire::Gbk(champion));
            Wire::PutBytes(c, 56, 200, Wire::Gbk(QStringLiteral("1000金币")));
            send(c);
            // A player who took part wins a contest place (goods 4), which shows the client's contest
            // notice.
            if (signedUp_) {
                Wire::Frame g = Match(86);
                Wire::PutLE(g, 16, 2, 4);
                Wire::PutLE(g, 18, 4, 1);
                send(g);
            }
            // The next round, an hour on.
            Wire::Frame n = Match(83);
            Wire::PutLE(n, 16, 4, kMatchId);
            Wire::PutLE(n, 20, 4, roundStart_ + 3600);
            Wire::PutLE(n, 24, 4, uint32_t(opt_.roundSeconds));
            send(n);
            if (say) say(QStringLiteral("match: round ended"));
            step_ = 5;
        }
        break;
    default:
        break;
    }
}

// True means the command belongs to the match, even if nothing is sent back; false leaves the
// frame to the caller.
bool MatchPlay::FromClient(const Wire::Frame& f, int64_t now) {
    if (f[3] != 72 && f[3] != 79 && f[3] != 81) return false;
    if (!started_ || !toClient) return true;
    // The match id is little-endian; bytes 7, 0, 0, 0 give 7. The casts come before the shifts so
    // the top byte is not shifted into a sign bit.
    const uint32_t id =
        uint32_t(f[16]) | uint32_t(f[17]) << 8 | uint32_t(f[18]) << 16 | uint32_t(f[19]) << 24;
    if (f[3] == 81) {
        Wire::Frame t = Match(81);
        Wire::PutLE(t, 16, 4, ServerSeconds(now));
        toClient(t);
    } else if (f[3] == 72 && id != kMatchId) {
        // An id that is not in the list gets no answer.
        if (Wire::Frame a; PracticeMatches::SignUpListed(id, loginSecs_, a)) {
            toClient(a);
            // A sign-up at 20000 ms is withdrawn by the first Advance at 28000 ms or later.
            if (id == PracticeMatches::kWithdrawnId) withdrawAt_ = now + PracticeMatches::kWithdrawAfterMs;
        }
    } else if (f[3] == 72 && id == kMatchId) {
        // Entry closes in the very second the round starts, the same limit step 1 uses, so a
        // sign-up accepted here is in time for that step.
        const bool open = ServerSeconds(now) < roundStart_;
        if (open) {
            signedUp_ = true;
            ++entrants_;
        }
        Wire::Frame a = Match(72);
        Wire::PutLE(a, 16, 4, kMatchId);
        Wire::PutLE(a, 20, 4, roundStart_);
        a[24] = open ? 1 : 0;
        // The same entrant count goes out twice, as a 2-byte and as a 4-byte field, just as
        // SignUpListed fills them.
        Wire::PutLE(a, 25, 2, uint32_t(entrants_ + 1));
        Wire::PutLE(a, 27, 4, uint32_t(entrants_ + 1));
        Wire::PutBytes(
            a, 31, 200,
            Wire::Gbk(open ? QStringLiteral("报名成功") : QStringLiteral("比赛已开始，报名已截止")));
        toClient(a);
        if (say)
            say(open ? QStringLiteral("match: the player signed up")
                     : QStringLiteral("match: late sign-up refused"));
    }
    // A ranking request is answered by the next ranking frame of the timeline.
    return true;
}
