#pragma once
// The computer opponents: simple, sound play on the practice table.
#include "Rules.h"

namespace Robot {

using Rules::Tile;

// The tile that helps the hand least: lone honours first, then tiles far from their neighbours.
// Wild tiles are kept.
Tile ChooseDiscard(const std::vector<Tile>& concealed, Tile wild);

// The four tiles the seat covers after the deal: its two lowest pairs (wild tiles aside), which stay
// useful as a pung or the pair of a complete hand; empty when it holds fewer than two pairs.
std::vector<Tile> ChooseCover(const std::vector<Tile>& concealed, Tile wild);

struct TurnChoice {
    int kind = 0; // 0 discard, Rules::kWin, Rules::kKongConcealed or Rules::kKongAdded
    Tile tile = 0;
};
TurnChoice OnTurn(const std::vector<Tile>& concealed, Tile wild, const Rules::TurnOptions& options);

struct ClaimChoice {
    int kind = Rules::kPass;
    std::array<Tile, 2> chow{};
};
ClaimChoice OnDiscard(const std::vector<Tile>& concealed, Tile discard, Tile wild,
                      const Rules::ClaimOptions& options);

} // namespace Robot
