/*
 * Decides what a hand may do, using tile codes for single tiles and an array of 34 counts for
 * whole hands. IsComplete sets a pair aside and leaves the rest to Sets, which searches
 * recursively for triplets and runs with wild tiles filling gaps. OptionsOnDiscard and
 * OptionsOnTurn build on that check and add the kongs, pungs and chows. The functions keep no
 * state, and the conversions between codes and kinds must agree in both directions.
 */
#include "Rules.h"

#include <algorithm>

namespace Rules {

namespace {

int SuitIndex(int suitBit) {
    switch (suitBit) {
    case 0x1:
        return 0;
    case 0x2:
        return 1;
    case 0x4:
        return 2;
    case 0x8:
        return 3;
    default:
        return -1;
    }
}

// Kinds 0 to 6 are the honours; from 7 on come three blocks of nine, one per suit.
bool IsSuitedKind(int k) {
    return k >= 7;
}
int NumberOfKind(int k) {
    return k < 7 ? k + 1 : (k - 7) % 9 + 1;
}

// Can the counted tiles and `wild` wild tiles be split into sets only?
bool Sets(Counts& c, int wild) {
    int i = 0;
    while (i < kKinds && c[i] == 0)
        ++i;
    // Wild tiles left over must form sets by themselves, hence a multiple of three.
    if (i == kKinds) return wild % 3 == 0;
    // Triplet of kind i, wild tiles filling what is missing.
    for (int real = std::min(c[i], 3); real >= 1; --real) {
        int need = 3 - real;
        if (need > wild) continue;
        c[i] -= real;
        bool ok = Sets(c, wild - need);
        c[i] += real;
        if (ok) return true;
    }
    // Honours form no runs, so a failed triplet ends the search here.
    if (!IsSuitedKind(i)) return false;
    // Runs that contain kind i; kinds below i are used up, so they can only be wild tiles.
    int n = NumberOfKind(i);
    // The limits keep the run within 1 to 9 and so inside its own suit. For an 8 the starts are 6
    // and 7, giving 6-7-8 and 7-8-9.
    for (int start = std::max(1, n - 2); start <= std::min(n, 7); ++start) {
        int base = i - (n - start);
        int need = 0;
        std::array<bool, 3> real{};
        for (int m = 0; m < 3; ++m) {
            int k = base + m;
            real[m] = (k == i) || (k > i && c[k] > 0);
            if (!real[m]) ++need;
        }
        if (need > wild) continue;
        for (int m = 0; m < 3; ++m)
            if (real[m]) --c[base + m];
        bool ok = Sets(c, wild - need);
        for (int m = 0; m < 3; ++m)
            if (real[m]) ++c[base + m];
        if (ok) return true;
    }
    return false;
}

void SplitWild(const std::vector<Tile>& tiles, Tile wild, Counts& c, int& wilds) {
    c.fill(0);
    wilds = 0;
    for (Tile t : tiles) {
        // Wild tiles are kept out of the counts, otherwise one could be used both as itself and as
        // a substitute.
        if (t == wild) {
            ++wilds;
            continue;
        }
        int k = KindOf(t);
        if (k >= 0) ++c[k];
    }
}

} // namespace

bool IsTile(int code) {
    int suit = (code >> 4) & 0xF, n = code & 0xF;
    if (code < 0 || code > 0xFF) return false;
    if (suit == 0x1) return n >= 1 && n <= 7;
    if (suit == 0x2 || suit == 0x4 || suit == 0x8) return n >= 1 && n <= 9;
    return false;
}

bool IsHonour(Tile t) {
    return (t >> 4) == 0x1;
}

int KindOf(Tile t) {
    if (!IsTile(t)) return -1;
    int s = SuitIndex(t >> 4), n = t & 0xF;
    // Tile 0x42 has suit index 2 and number 2, so its kind is 7 + 9 + 1 = 17; TileOfKind(17) leads
    // back to 0x42.
    return s == 0 ? n - 1 : 7 + (s - 1) * 9 + (n - 1);
}

Tile TileOfKind(int kind) {
    if (kind < 0 || kind >= kKinds) return 0;
    if (kind < 7) return Tile(0x10 | (kind + 1));
    int s = (kind - 7) / 9, n = (kind - 7) % 9 + 1;
    return Tile(((0x2 << s) << 4) | n);
}

Tile WildAfter(Tile indicator) {
    int n = indicator & 0xF;
    if (IsHonour(indicator)) {
        // Winds are 1 to 4 and dragons 5 to 7, each group with its own wrap: 0x14 gives 0x11 and
        // 0x17 gives 0x15.
        if (n <= 4) return Tile(0x10 | (n % 4 + 1));
        return Tile(0x10 | (n == 7 ? 5 : n + 1));
    }
    return Tile((indicator & 0xF0) | (n % 9 + 1));
}

bool ClientOrderLess(Tile a, Tile b) {
    if ((a >> 4) != (b >> 4)) return (a >> 4) > (b >> 4);
    return (a & 0xF) < (b & 0xF);
}

Counts CountOf(const std::vector<Tile>& tiles) {
    Counts c{};
    for (Tile t : tiles) {
        int k = KindOf(t);
        if (k >= 0) ++c[k];
    }
    return c;
}

std::vector<Tile> ShuffledWall(std::mt19937& rng) {
    std::vector<Tile> wall;
    wall.reserve(kWallSize);
    for (int k = 0; k < kKinds; ++k)
        for (int i = 0; i < 4; ++i)
            wall.push_back(TileOfKind(k));
    // Fisher-Yates with our own index draw, so the wall is the same on every standard library.
    for (int i = kWallSize - 1; i > 0; --i) {
        // The index may equal i, leaving the tile in place; positions above i are already final.
        int j = int(rng() % uint32_t(i + 1));
        std::swap(wall[i], wall[j]);
    }
    return wall;
}

bool IsSevenPairs(const std::vector<Tile>& concealed, Tile wild) {
    if (concealed.size() != 14) return false;
    Counts c;
    int wilds;
    SplitWild(concealed, wild, c, wilds);
    // Only parity counts, so four equal tiles pass as two pairs. Each kind with an odd count needs
    // one wild tile, and the wild tiles beyond those must pair up among themselves.
    int odd = 0;
    for (int n : c)
        odd += n % 2;
    return odd <= wilds && (wilds - odd) % 2 == 0;
}

bool IsComplete(const std::vector<Tile>& concealed, Tile wild) {
    // Sets take three tiles each and the pair two, so any other size cannot be complete.
    if (concealed.size() % 3 != 2) return false;
    if (IsSevenPairs(concealed, wild)) return true;
    Counts c;
    int wilds;
    SplitWild(concealed, wild, c, wilds);
    // The pair can come from three sources: two wild tiles here, two equal tiles, or one tile with
    // a wild one in the loop below. Each leaves Sets a different number of wild tiles.
    if (wilds >= 2 && Sets(c, wilds - 2)) return true;
    for (int k = 0; k < kKinds; ++k) {
        if (c[k] >= 2) {
            c[k] -= 2;
            bool ok = Sets(c, wilds);
            c[k] += 2;
            if (ok) return true;
        }
        if (c[k] >= 1 && wilds >= 1) {
            c[k] -= 1;
            bool ok = Sets(c, wilds - 1);
            c[k] += 1;
            if (ok) return true;
        }
    }
    return false;
}

bool IsOneSuit(const std::vector<Tile>& concealed, const std::vector<Meld>& melds, Tile wild) {
    int suit = 0;
    auto same = [&](Tile t) {
        if (t == wild) return true;
        if (IsHonour(t)) return false;
        // The first tile that is not wild fixes the suit that the others must match.
        if (suit == 0) suit = t >> 4;
        return (t >> 4) == suit;
    };
    for (Tile t : concealed)
        if (!same(t)) return false;
    for (const Meld& m : melds)
        if (!same(m.tile)) return false;
    // A hand of nothing but wild tiles never fixes a suit and does not count as one.
    return suit != 0;
}

int ClaimOptions::Bits() const {
    // Pass is the starting value, so it is offered with every choice: pung and win together give 1
    // + 8 + 128 = 137.
    int bits = kPass;
    if (!chows.empty()) bits |= kChow;
    if (pung) bits |= kPung;
    if (kong) bits |= kKongDiscard;
    if (win) bits |= kWin;
    return bits;
}

ClaimOptions OptionsOnDiscard(const std::vector<Tile>& concealed, Tile t, Tile wild, bool mayChow,
                              bool wallLeft) {
    ClaimOptions o;
    // A wild discard yields no options at all, not even a win.
    if (!IsTile(t) || t == wild) return o;
    std::vector<Tile> with = concealed;
    with.push_back(t);
    o.win = IsComplete(with, wild);
    int same = CountTile(concealed, t);
    o.pung = same >= 2;
    // A kong also needs tiles left in the wall; with three alike and an empty wall only the pung
    // remains.
    o.kong = same >= 3 && wallLeft;
    if (mayChow && !IsHonour(t)) {
        int n = t & 0xF;
        auto has = [&](int num) {
            if (num < 1 || num > 9) return false;
            Tile x = Tile((t & 0xF0) | num);
            return x != wild && CountTile(concealed, x) > 0;
        };
        auto code = [&](int num) { return Tile((t & 0xF0) | num); };
        // With 3, 4 and 6 in hand, a discarded 5 gives the pairs 3-4 and 4-6. has() rejects
        // numbers outside 1 to 9, so code() is never asked for a 0 or a 10.
        if (has(n - 2) && has(n - 1)) o.chows.push_back({code(n - 2), code(n - 1)});
        if (has(n - 1) && has(n + 1)) o.chows.push_back({code(n - 1), code(n + 1)});
        if (has(n + 1) && has(n + 2)) o.chows.push_back({code(n + 1), code(n + 2)});
    }
    return o;
}

int TurnOptions::Bits() const {
    int bits = kPass;
    if (!concealedKongs.empty()) bits |= kKongConcealed;
    if (!addedKongs.empty()) bits |= kKongAdded;
    if (win) bits |= kWin;
    return bits;
}

TurnOptions OptionsOnTurn(const std::vector<Tile>& concealed, const std::vector<Meld>& melds, Tile wild,
                          bool wallLeft) {
    TurnOptions o;
    o.win = IsComplete(concealed, wild);
    // Once the wall is empty a win is the only option left besides discarding.
    if (!wallLeft) return o;
    Counts c = CountOf(concealed);
    for (int k = 0; k < kKinds; ++k)
        if (c[k] == 4 && TileOfKind(k) != wild) o.concealedKongs.push_back(TileOfKind(k));
    for (const Meld& m : melds)
        if (m.kind == kPung && CountTile(concealed, m.tile) > 0) o.addedKongs.push_back(m.tile);
    return o;
}

int Rank(int kind) {
    switch (kind) {
    case kWin:
        return 4;
    case kKongDiscard:
        return 3;
    case kPung:
        return 2;
    case kChow:
        return 1;
    // Kongs made on a seat's own turn do not compete for a discard, so they rank with pass.
    default:
        return 0;
    }
}

bool TakeTile(std::vector<Tile>& tiles, Tile t) {
    auto it = std::find(tiles.begin(), tiles.end(), t);
    if (it == tiles.end()) return false;
    // Only the first match goes, and the remaining tiles keep their order.
    tiles.erase(it);
    return true;
}

int CountTile(const std::vector<Tile>& tiles, Tile t) {
    return int(std::count(tiles.begin(), tiles.end(), t));
}

} // namespace Rules
