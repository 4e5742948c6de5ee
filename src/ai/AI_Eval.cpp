// Hand evaluation of the computer player: greedy group extraction per suit and a weight for what is left.
// Everything here only reads the local seat's record; a hand that does not fit (odd codes, a slot range
// outside the record) is counted as far as it fits and never ends the program.
#include "ai/AI.h"

#include "link/SmallRoutines.h"
#include "table/SeatRec.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

int16_t TileCount[4][10] = {};
int16_t GroupedCount[4][10] = {};
int16_t LinkScore[4][10] = {};
int16_t ClaimPick1 = 0;
int16_t ClaimPick2 = 0;

namespace {

constexpr int kGroupWorth = 1000;
constexpr int kNoScore = -20000;

int SuitOf(int code) {
    return SeatIdx(static_cast<uint8_t>((code & 0xFF) >> 4));
}
int NumOf(int code) {
    return code & 0x0F;
}
int16_t CodeOf(int s, int n) {
    return static_cast<int16_t>(Pow2(static_cast<int16_t>(s)) * 16 + n);
}
int16_t Clamp16(int v) {
    return static_cast<int16_t>(
        std::clamp(v, int{std::numeric_limits<int16_t>::min()}, int{std::numeric_limits<int16_t>::max()}));
}

// The concealed slot range of the local hand, cut to the record.
void HandRange(int& lo, int& hi) {
    const SeatRec& c = custom[0];
    lo = std::max<int>(c.First, 0);
    hi = std::min<int>(c.First + c.sum - 1, kSlots - 1);
}

// Count of number i of suit s; a number outside 1..9 counts as none.
int C(int s, int i) {
    return i >= 1 && i <= 9 ? TileCount[s][i] : 0;
}

// First concealed slot holding code (low bytes compared), or -1.
int SlotOf(int code) {
    int lo, hi;
    HandRange(lo, hi);
    for (int k = lo; k <= hi; ++k)
        if ((custom[0].mj[k].value & 0xFF) == (code & 0xFF)) return k;
    return -1;
}

// One pass of the group search on suit s: takes the least linked complete group out; false when there is
// none.
bool TakeOneGroup(int s) {
    int bits[10] = {};
    for (int i = 1; i <= 9; ++i) {
        LinkScore[s][i] = 0;
        const int c = C(s, i);
        if (c <= 0) continue;
        int link = 3 * c;
        int b = 0;
        if (s > 0) {
            link += 2 * C(s, i - 1) + 2 * C(s, i + 1) + C(s, i - 2) + C(s, i + 2);
            if (i >= 3 && C(s, i - 2) > 0 && C(s, i - 1) > 0) b |= 1;
            if (i >= 2 && i <= 8 && C(s, i - 1) > 0 && C(s, i + 1) > 0) b |= 2;
            if (i <= 7 && C(s, i + 1) > 0 && C(s, i + 2) > 0) b |= 4;
        }
        if (c >= 3) b |= 8;
        bits[i] = b;
        LinkScore[s][i] = Clamp16(b ? link : 0);
    }
    int cand = 0, least = 20000;
    for (int i = 1; i <= 9; ++i)
        if (LinkScore[s][i] > 0 && LinkScore[s][i] < least) {
            least = LinkScore[s][i];
            cand = i;
        }
    if (cand == 0) return false;
    auto L = [s](int i) { return i >= 1 && i <= 9 ? int{LinkScore[s][i]} : 0; };
    const int i = cand;
    // Groups in the order tried: pung, run upwards, run round i, run downwards.
    struct Option {
        int bit, first, step, value;
    };
    const Option options[4] = {{8, i, 0, 2 * L(i)},
                               {4, i, 1, L(i + 1) + L(i + 2)},
                               {2, i - 1, 1, L(i - 1) + L(i + 1)},
                               {1, i - 2, 1, L(i - 2) + L(i - 1)}};
    const Option* pick = nullptr;
    for (const Option& o : options)
        if ((bits[i] & o.bit) && (!pick || o.value < pick->value)) pick = &o;
    for (int k = 0; k < 3; ++k) {
        const int m = pick->first + k * pick->step;
        --TileCount[s][m];
        ++GroupedCount[s][m];
    }
    return true;
}

// Weight of the tiles that the group search left in suit s.
int Leftover(int s) {
    int score = 0;
    if (s == 0) {
        for (int i = 1; i <= 7; ++i) {
            const int c = C(0, i);
            if (c <= 0) continue;
            score += (c == 1 ? -100 : -30) - 2 * SeenTiles[0][i] + 50 * GroupedCount[0][i];
        }
        return score;
    }
    const int c2 = C(s, 2), c5 = C(s, 5), c8 = C(s, 8);
    for (int i = 1; i <= 9; ++i) {
        if (C(s, i) <= 0) continue;
        int v = -60 - 2 * SeenTiles[s][i];
        if (i == 2 || i == 5 || i == 8) {
            if (c2 >= 2 || c5 >= 2 || c8 >= 2)
                v += 54;
            else
                v += 10 + (c2 + c5 + c8 == 1 ? 8 : 0);
        }
        v += 4 - std::abs(5 - i);
        for (int m = 1; m <= 9; ++m) {
            const int c = C(s, m);
            if (c <= 0) continue;
            const int d = std::abs(i - m);
            if (d <= 1)
                v += 3 * (10 - d) * c / 2;
            else if (d == 2)
                v += (10 - d) * c / 2;
            else if (d <= 4)
                v += (10 - d) * c / 3;
        }
        for (int m = 1; m <= 9; ++m) {
            const int g = GroupedCount[s][m];
            const int d = std::abs(i - m);
            if (g > 0 && d < 3) v += (10 - d) * g / 2;
        }
        score += v;
    }
    return score;
}

// A fresh count, then the score of one suit.
int CountAndEval(int16_t n, int16_t code) {
    AI::CountTiles();
    return AI::EvalSuit(n, code);
}

} // namespace

namespace AI {

void CountTiles() {
    for (int s = 0; s < 4; ++s)
        for (int i = 0; i < 10; ++i) {
            TileCount[s][i] = 0;
            GroupedCount[s][i] = 0;
        }
    int lo, hi;
    HandRange(lo, hi);
    for (int k = lo; k <= hi; ++k) {
        const int code = custom[0].mj[k].value & 0xFF;
        const int n = NumOf(code);
        if (n >= 1 && n <= 9) ++TileCount[SuitOf(code)][n];
    }
}

int16_t EvalSuit(int16_t n, int16_t code) {
    const int s = SuitOf(code);
    const int t = NumOf(code);
    // A tried tile that names no number is not taken out.
    const bool tried = n == 1 && t >= 1 && t <= 9;
    if (tried) --TileCount[s][t];
    int score = 0;
    for (int pass = 0; pass < 5 && TakeOneGroup(s); ++pass)
        if (n < 4) score += kGroupWorth;
    score += Leftover(s);
    if (tried) ++TileCount[s][t];
    return Clamp16(score);
}

int16_t ChooseDiscard() {
    int lo, hi;
    HandRange(lo, hi);
    if (hi < lo) return 0;
    // Each suit evaluation starts from a fresh count, so the suits other than the tried tile's score the
    // same for every slot: score them once.
    int plain[4];
    for (int u = 0; u < 4; ++u)
        plain[u] = CountAndEval(0, CodeOf(u, 1));
    int best = kNoScore, pick = hi;
    for (int k = lo; k <= hi; ++k) {
        const int16_t code = static_cast<int16_t>(custom[0].mj[k].value & 0xFF);
        const int s = SuitOf(code);
        int total = 0;
        for (int u = 0; u < 4; ++u)
            if (u != s) total += plain[u];
        total += CountAndEval(1, code);
        if (total > best) {
            best = total;
            pick = k;
        }
    }
    return static_cast<int16_t>(custom[0].mj[pick].value & 0xFF);
}

int16_t WantClaim(int16_t kind, int16_t tile) {
    tile = static_cast<int16_t>(tile & 0xFF);
    const int s = SuitOf(tile);
    const int t = NumOf(tile);
    ClaimPick1 = 0;
    ClaimPick2 = 0;
    // A code that names no tile is no claim to make.
    if (t < 1 || t > 9) return 0;
    int best = kNoScore;
    if (kind == 1) {
        const int partners[3][2] = {{t - 2, t - 1}, {t - 1, t + 1}, {t + 1, t + 2}};
        const bool tried[3] = {t >= 3, t >= 2 && t <= 8, t <= 7};
        for (int r = 0; r < 3; ++r) {
            if (!tried[r]) continue;
            CountTiles();
            const int a = partners[r][0], b = partners[r][1];
            if (C(s, a) <= 0 || C(s, b) <= 0) continue;
            --TileCount[s][a];
            --TileCount[s][b];
            const int score = EvalSuit(2, tile) + kGroupWorth;
            if (score > best) {
                best = score;
                ClaimPick1 = CodeOf(s, a);
                ClaimPick2 = CodeOf(s, b);
            }
        }
        if (ClaimPick1 != 0) {
            const int k1 = SlotOf(ClaimPick1), k2 = SlotOf(ClaimPick2);
            if (k1 >= 0) ClaimPick1 = static_cast<int16_t>(k1);
            if (k2 >= 0) ClaimPick2 = static_cast<int16_t>(k2);
        }
    } else {
        CountTiles();
        ClaimPick1 = CodeOf(s, t);
        // Fewer than two copies in the hand: no pung to make.
        if (C(s, t) < 2) return 0;
        TileCount[s][t] = static_cast<int16_t>(TileCount[s][t] - 2);
        best = EvalSuit(3, tile) + kGroupWorth;
    }
    const int current = CountAndEval(0, tile);
    return best - current > 150 ? -1 : 0;
}

int16_t IsHuHand() {
    int total = 0;
    for (int u = 0; u < 4; ++u)
        total += CountAndEval(4, CodeOf(u, 1));
    return total > -100 ? -1 : 0;
}

} // namespace AI
