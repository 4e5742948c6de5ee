/*
 * Keeps a fixed table of extra matches and turns it into configuration XML, list entries, sign-up
 * answers and a withdrawal notice. All of these read the same table, and start times are offsets
 * added to the login time the caller passes in, so the frames agree with one another.
 */
#include "MatchList.h"

#include <QString>

namespace PracticeMatches {

const std::vector<Listed>& Others() {
    static const std::vector<Listed> list{
        {2, "午间赛", 1800, 1200}, {3, "晚间赛", 3600, 1800},  {4, "周末杯", 7200, 3600},
        {5, "新手赛", 600, 600},   {6, "大师赛", 10800, 3600}, {7, "夜猫赛", 14400, 1800},
    };
    return list;
}

QByteArray ConfigEntries() {
    QString out;
    // Numbering starts at 2 because m1 is the playable match, and n also scales the figures: m2
    // gets g:100, ut 32 and prizes of 4000, 1000 and 200.
    int n = 2;
    for (const Listed& m : Others()) {
        out +=
            QStringLiteral(
                "    <m%1 id=\"%2\" na=\"%3\" rm=\"练习列表\" mtype=\"1\" ex=\"g:%4\" ut=\"%5\" utl=\"4\"\n"
                "        des=\"%3：列表中的练习比赛，按时开赛\" rl=\"积分高者胜\" "
                "pz=\"1;g:%6|2-3;g:%7|4-10;g:%8\"/>\n")
                .arg(n)
                .arg(m.id)
                .arg(QString::fromUtf8(m.name))
                .arg(50 * n)
                .arg(16 * n)
                .arg(2000 * n)
                .arg(500 * n)
                .arg(100 * n);
        ++n;
    }
    return out.toUtf8();
}

void AddListedMatches(Wire::Frame& f, uint32_t loginSecs) {
    for (const Listed& m : Others()) {
        // Entries are 14 bytes from offset 17. With one match already present the next starts at
        // 31, and raising f[16] moves the following one to 45.
        const int at = 17 + 14 * f[16];
        Wire::PutLE(f, at, 4, m.id);
        Wire::PutLE(f, at + 4, 4, loginSecs + uint32_t(m.startIn));
        Wire::PutLE(f, at + 8, 4, uint32_t(m.seconds));
        Wire::PutLE(f, at + 12, 2, 4);
        ++f[16];
    }
}

bool SignUpListed(uint32_t id, uint32_t loginSecs, Wire::Frame& a) {
    for (const Listed& m : Others()) {
        if (m.id != id) continue;
        // Shared by all these matches and kept between calls: the first sign-up reports 6
        // entrants, the next 7.
        static int entrants = 5;
        ++entrants;
        a = Wire::Frame{};
        a[3] = 72;
        Wire::PutLE(a, 16, 4, id);
        Wire::PutLE(a, 20, 4, loginSecs + uint32_t(m.startIn));
        a[24] = 1;
        Wire::PutLE(a, 25, 2, uint32_t(entrants));
        Wire::PutLE(a, 27, 4, uint32_t(entrants));
        Wire::PutBytes(a, 31, 200, Wire::Gbk(QStringLiteral("报名成功")));
        return true;
    }
    return false;
}

Wire::Frame Withdrawal(uint32_t loginSecs) {
    Wire::Frame a{};
    a[3] = 73;
    Wire::PutLE(a, 16, 4, kWithdrawnId);
    for (const Listed& m : Others())
        if (m.id == kWithdrawnId) Wire::PutLE(a, 20, 4, loginSecs + uint32_t(m.startIn));
    a[24] = 1;
    Wire::PutBytes(a, 25, 200, Wire::Gbk(QStringLiteral("夜猫赛报名已被取消：本场练习名额已满")));
    return a;
}

} // namespace PracticeMatches
