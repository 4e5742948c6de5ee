/*
 * Chooses moves for the computer seats from their own concealed tiles and the options that Rules
 * has already worked out. It holds no state and uses no randomness, so the same hand gives the
 * same move. OnTurn falls back on ChooseDiscard, which compares the scores that Worth gives each
 * tile.
 */
#include "Robot.h"

#include <algorithm>

namespace Robot {

namespace {

// How much a tile is worth keeping in this hand.
int Worth(const std::vector<Tile>& hand, Tile t, Tile wild) {
    if (t == wild) return 1000;
    int same = Rules::CountTile(hand, t);
    // A pair scores 20, three alike 30, four 40, so groups outweigh loose neighbours.
    int worth = same >= 2 ? 20 + 10 * (same - 2) : 0;
    if (Rules::IsHonour(t)) return worth + 1;
    int n = t & 0xF;
    // An adjacent number adds 6, one two steps away 3. A lone 5 beside a 6 scores 6 + 3 = 9, a
    // lone 1 scores 2 and a lone honour 1, so the honour goes first.
    for (int d : {-2, -1, 1, 2}) {
        int m = n + d;
        if (m < 1 || m > 9) continue;
        Tile x = Tile((t & 0xF0) | m);
        if (x != wild && Rules::CountTile(hand, x) > 0) worth += (d == 1 || d == -1) ? 6 : 3;
    }
    if (n == 1 || n == 9)
        worth += 2;
    else
        worth += 3;
    return worth;
}

} // namespace

Tile ChooseDiscard(const std::vector<Tile>& concealed, Tile wild) {
    Tile best = 0;
    int bestWorth = 1 << 30;
    for (Tile t : concealed) {
        int w = Worth(concealed, t, wild);
        // The strict comparison keeps the first of equal tiles. A wild tile, at 1000, is discarded
        // only if the hand holds nothing else; an empty hand gives 0.
        if (w < bestWorth) {
            bestWorth = w;
            best = t;
        }
    }
    return best;
}

std::vector<Tile> ChooseCover(const std::vector<Tile>& concealed, Tile wild) {
    std::vector<Tile> sorted = concealed;
    // Sorting puts equal tiles side by side, which the pair search below relies on.
    std::sort(sorted.begin(), sorted.end(), Rules::ClientOrderLess);
    std::vector<Tile> four;
    for (size_t i = 0; i + 1 < sorted.size() && four.size() < 4; ++i) {
        const Tile t = sorted[i];
        if (t == wild || sorted[i + 1] != t) continue;
        if (!four.empty() && four.back() == t) continue; // a second pair of one kind is a pung's tiles
        four.push_back(t);
        four.push_back(t);
        // Steps over the pair's second tile, so that it cannot start another pair.
        ++i;
    }
    if (four.size() < 4) four.clear();
    return four;
}

TurnChoice OnTurn(const std::vector<Tile>& concealed, Tile wild, const Rules::TurnOptions& options) {
    if (options.win) return {Rules::kWin, 0};
    if (!options.concealedKongs.empty()) return {Rules::kKongConcealed, options.concealedKongs.front()};
    if (!options.addedKongs.empty()) return {Rules::kKongAdded, options.addedKongs.front()};
    return {0, ChooseDiscard(concealed, wild)};
}

ClaimChoice OnDiscard(const std::vector<Tile>& concealed, Tile discard, Tile wild,
                      const Rules::ClaimOptions& options) {
    ClaimChoice c;
    if (options.win)
        c.kind = Rules::kWin;
    else if (options.kong)
        c.kind = Rules::kKongDiscard;
    else if (options.pung)
        c.kind = Rules::kPung;
    else {
        // A run is taken only from tiles that are not pairs already.
        for (const auto& pair : options.chows) {
            // With 4, 4, 5 in hand and a 6 discarded, the run is refused because it would break
            // the pair of 4s. If no run qualifies, the kind stays kPass.
            if (Rules::CountTile(concealed, pair[0]) == 1 && Rules::CountTile(concealed, pair[1]) == 1 &&
                discard != wild) {
                c.kind = Rules::kChow;
                c.chow = pair;
                break;
            }
        }
    }
    return c;
}

} // namespace Robot
