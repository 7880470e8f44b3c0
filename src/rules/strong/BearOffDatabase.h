// BearOffDatabase: exact bear-off chances, made by tools/bearoff and read from the
// checked file ai/bearoff.bgdb.
//
// A side "bears off" when all its checkers on the board stand in its home board; the
// database covers positions where both sides do (and so no checker can be hit):
//   one-sided  for every set of up to `OneSidedCheckers()` checkers on the six home
//              points, the chance of bearing them all off in exactly n rolls, playing
//              each roll so as to need the fewest rolls on average; and for fifteen
//              checkers (none off yet) the same for bearing off the first one;
//   two-sided  for every pair of sets of up to `TwoSidedCheckers()` checkers each, the
//              exact chance that the side to roll wins, both sides playing to win.
// Outcomes gives the mover's chances from these: exact when both sides fit the
// two-sided table, otherwise from the two one-sided counts of rolls (the usual close
// estimate). Backgammons cannot happen once both sides are home.
//
// File layout (little-endian):
//    0  4  magic "BGBO"
//    4  4  format version (kVersion)
//    8  4  one-sided checkers (1..15; 15 for the first-off table)
//   12  4  two-sided checkers (0..kMaxTwoSidedCheckers; 0 for none)
//   16     one-sided entries, for each set in Rank order: the first roll count n with a
//          chance (1 byte), how many counts follow (1 byte), and each chance as a
//          16-bit fraction of 65535; then the same for the first checker off, for the
//          sets of fifteen; then the two-sided chances, 16 bits each, row by row (the
//          side to roll's set, then the other's).
//  end  4  CRC-32 (IEEE) of every byte before it
// A damaged, truncated or foreign file is refused with a BearOffError that says why.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "rules/GameOutcomes.h"
#include "rules/strong/MoverPosition.h"

namespace bg {

class BearOffError : public std::runtime_error {
public:
    explicit BearOffError(const std::string& message) : std::runtime_error(message) {}
};

class BearOffDatabase {
public:
    static constexpr std::uint32_t kVersion = 1;
    static constexpr int kHomePoints = 6;
    static constexpr int kMaxRolls = 64;  // no set of fifteen needs more
    static constexpr int kMaxTwoSidedCheckers = 8;
    static constexpr double kScale = 65535.0;

    // Checkers on the home points 1..6 (index 0 is the 1 point).
    using Home = std::array<std::int8_t, kHomePoints>;

    // The chances of needing 1, 2, ... rolls, as fractions of 65535, from `first`.
    struct Distribution {
        int first = 0;
        std::vector<std::uint16_t> chances;
    };

    // The sets of up to `checkers` checkers on the home points, in Rank order.
    static std::vector<Home> AllSets(int checkers);
    // The place of `home` among AllSets(checkers); it must hold at most that many.
    static std::size_t Rank(const Home& home, int checkers);
    static std::size_t SetCount(int checkers);

    // Whether both sides of `position` are bearing off (no checker on the bar or out of
    // its home board) and the tables hold them.
    bool Covers(const MoverPosition& position) const;

    // The mover's chances in a covered position, the mover to roll.
    GameOutcomes Outcomes(const MoverPosition& position) const;

    // The chance (0..1) of bearing `home` off in exactly `rolls` rolls, and of taking
    // the first checker of fifteen off in exactly `rolls`.
    double OffIn(const Home& home, int rolls) const;
    double FirstOffIn(const Home& home, int rolls) const;
    // The exact chance that the side to roll with `mover` wins against `other`.
    double TwoSidedWin(const Home& mover, const Home& other) const;

    int OneSidedCheckers() const { return oneSidedCheckers_; }
    int TwoSidedCheckers() const { return twoSidedCheckers_; }

    // Made by the builder; the vectors are in Rank order (first off: the sets of
    // fifteen, in their order within AllSets(15)), `twoSided` row by row.
    BearOffDatabase(int oneSidedCheckers, std::vector<Distribution> off,
                    std::vector<Distribution> firstOff, int twoSidedCheckers,
                    std::vector<std::uint16_t> twoSided);

    static BearOffDatabase Parse(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> Serialize() const;

    // Reads and parses the file at `path`; the error names the path.
    static BearOffDatabase Load(const std::string& path);
    // Writes next to `path` and renames it over, so a file is replaced whole or not.
    void Save(const std::string& path) const;

    // The place of a set of fifteen among the sets of fifteen.
    static std::size_t FifteenRank(const Home& home);

private:
    // Distributions as offsets into one array of chances.
    struct Stored {
        std::uint32_t offset;
        std::uint8_t first;
        std::uint8_t count;
    };
    static double ChanceIn(const std::vector<Stored>& index, const std::vector<std::uint16_t>& all,
                           std::size_t at, int rolls);
    void Store(const std::vector<Distribution>& from, std::vector<Stored>& index);

    int oneSidedCheckers_;
    int twoSidedCheckers_;
    std::vector<Stored> off_;
    std::vector<Stored> firstOff_;
    std::vector<std::uint16_t> chances_;
    std::vector<std::uint16_t> twoSided_;
};

}  // namespace bg
