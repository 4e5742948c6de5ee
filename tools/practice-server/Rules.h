#pragma once
// Mahjong rules of the practice table: tile codes, the wall, complete hands with the wild tile,
// and which claims a hand may make. Nothing here knows about frames or seats on the network.
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace Rules {

using Tile = uint8_t;

// Tile code: high nibble the suit bit (0x10 honours 1..7, 0x20 bamboo, 0x40 characters, 0x80 dots),
// low nibble the number.
constexpr int kKinds = 34;
constexpr int kWallSize = 136;

bool IsTile(int code);
bool IsHonour(Tile t);
int KindOf(Tile t); // 0..33, -1 for a code that is no tile
Tile TileOfKind(int kind);
// The wild tile that an indicator names: the next number of its suit, 9 wrapping to 1; winds wrap
// among themselves, dragons among themselves.
Tile WildAfter(Tile indicator);
// The client's own hand order: dots, characters, bamboo, honours; ascending numbers inside a suit.
bool ClientOrderLess(Tile a, Tile b);

using Counts = std::array<int, kKinds>;
Counts CountOf(const std::vector<Tile>& tiles);

// Claim kinds as they travel in frames.
enum Kind : int {
    kPass = 1,
    kChow = 4,
    kPung = 8,
    kKongDiscard = 16,
    kKongConcealed = 32,
    kKongAdded = 64,
    kWin = 128,
};

struct Meld {
    int kind = 0; // kChow (tile = lowest of the run), kPung, or one of the kongs
    Tile tile = 0;
};

// The 136 tiles, shuffled by the generator.
std::vector<Tile> ShuffledWall(std::mt19937& rng);

// Concealed tiles that (with `melds` already laid) make a complete hand: sets and one pair, the wild
// tile standing for any tile; or seven pairs when nothing is melded. `concealed` holds 3k + 2 tiles.
bool IsComplete(const std::vector<Tile>& concealed, Tile wild);
bool IsSevenPairs(const std::vector<Tile>& concealed, Tile wild);
// Every tile of hand and melds (wild tiles aside) in one of the three suits.
bool IsOneSuit(const std::vector<Tile>& concealed, const std::vector<Meld>& melds, Tile wild);

// What a hand of 3k + 1 concealed tiles may claim on another seat's discard t. The wild tile is never
// claimed; chow only by the seat next after the discarder.
struct ClaimOptions {
    bool win = false;
    bool kong = false;
    bool pung = false;
    std::vector<std::array<Tile, 2>> chows; // the two hand tiles of each possible run
    int Bits() const;                       // option bits of the prompt, pass included
    bool Any() const { return win || kong || pung || !chows.empty(); }
};
ClaimOptions OptionsOnDiscard(const std::vector<Tile>& concealed, Tile t, Tile wild, bool mayChow,
                              bool wallLeft);

// What a hand of 3k + 2 concealed tiles may do on its own turn.
struct TurnOptions {
    bool win = false;
    std::vector<Tile> concealedKongs;
    std::vector<Tile> addedKongs;
    int Bits() const;
};
TurnOptions OptionsOnTurn(const std::vector<Tile>& concealed, const std::vector<Meld>& melds, Tile wild,
                          bool wallLeft);

// Rank of a claim when several seats claim one discard: win over kong over pung over chow.
int Rank(int kind);

// Removes one tile equal to t; false when there is none.
bool TakeTile(std::vector<Tile>& tiles, Tile t);
int CountTile(const std::vector<Tile>& tiles, Tile t);

} // namespace Rules
