/*
 * Turns tables of bear-off chances into a mover's chances of winning, winning a gammon or losing
 * one, and moves those tables to and from a checksummed binary file. Load hands the bytes of a
 * file to Parse, which checks them and calls the constructor; Save writes what Serialize produces,
 * in the order Parse reads it. Lookups turn a home board into a rank and use that as a table
 * index, so the order of AllSets, the ranking functions and the stored tables must change
 * together. Outcomes relies on the caller having had true from Covers for the same position.
 */
#include "rules/strong/BearOffDatabase.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "rules/strong/LittleEndian.h"
#include "rules/strong/WeightsFile.h"

namespace bg {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'B', 'G', 'B', 'O'};
constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kChecksumSize = 4;
constexpr int kFifteen = Board::kCheckersPerSide;
// The first index of the opponent's home board in the mover's numbering: on 24 points, 24 - 6 =
// 18.
constexpr int kOtherHome = Board::kPointCount - BearOffDatabase::kHomePoints;
// Above the largest tables: every set of fifteen with every roll count, and the
// largest two-sided table.
constexpr std::size_t kMaxFileSize = 32u << 20;

// The number of sets of `length` counts summing to at most `checkers`: C(checkers +
// length, length), from a table (ranks are taken for every position rated).
constexpr int kMostLength = BearOffDatabase::kHomePoints;
constexpr std::array<std::array<std::size_t, kFifteen + 1>, kMostLength + 1> MakeAtMost() {
    std::array<std::array<std::size_t, kFifteen + 1>, kMostLength + 1> table{};
    for (int length = 0; length <= kMostLength; ++length) {
        for (int checkers = 0; checkers <= kFifteen; ++checkers) {
            std::size_t n = 1;
            // After step k, n is C(checkers + k, k), a whole number, so the division leaves no
            // remainder. The multiplication has to come first for that. With length 2 and checkers
            // 3, n goes 1, 4, then 4 * 5 / 2 = 10.
            for (int k = 1; k <= length; ++k) {
                n = n * static_cast<std::size_t>(checkers + k) / static_cast<std::size_t>(k);
            }
            table[length][checkers] = n;
        }
    }
    return table;
}
constexpr auto kAtMost = MakeAtMost();

// The arguments index the table directly: length must be 0 to kMostLength and checkers 0 to
// kFifteen. The ranking functions keep to this as long as a home board holds no more checkers than
// they are told.
std::size_t AtMost(int length, int checkers) {
    return kAtMost[static_cast<std::size_t>(length)][static_cast<std::size_t>(checkers)];
}

// The number summing to exactly `checkers`: C(checkers + length - 1, length - 1).
std::size_t Exactly(int length, int checkers) {
    // Once the other counts are chosen the last one is forced, so only length - 1 counts are free.
    // For two points and three checkers that is AtMost(1, 3) = 4: (0,3), (1,2), (2,1) and (3,0).
    // With no points left, there is one empty set if no checkers remain and none otherwise.
    return length == 0 ? (checkers == 0 ? 1 : 0) : AtMost(length - 1, checkers);
}

int CountOf(const BearOffDatabase::Home& home) {
    int n = 0;
    for (const std::int8_t c : home) {
        n += c;
    }
    return n;
}

BearOffError Refused(const std::string& why) {
    return BearOffError("bear-off database: " + why);
}

// The mover's home board of `position`, and the opponent's as the opponent sees it;
// false when a checker of either is on the bar or outside its home board.
bool Homes(const MoverPosition& position, BearOffDatabase::Home& mover,
           BearOffDatabase::Home& other) {
    // Only occupied points are written below, so both arrays must arrive zeroed. After a false
    // result they may be partly filled.
    if (position.bar[0] > 0 || position.bar[1] > 0) {
        return false;
    }
    for (int k = 0; k < Board::kPointCount; ++k) {
        const int count = position.points[k];
        if ((count > 0 && k >= BearOffDatabase::kHomePoints) || (count < 0 && k < kOtherHome)) {
            return false;
        }
        if (count > 0) {
            mover[k] = static_cast<std::int8_t>(count);
        } else if (count < 0) {
            // The opponent's checkers are negative counts, and its 1 point is the mover's last
            // index. On 24 points, -3 at index 23 becomes 3 at index 0, and index 18 maps to 5.
            other[Board::kPointCount - 1 - k] = static_cast<std::int8_t>(-count);
        }
    }
    return true;
}

// Reads the distributions of `count` sets at `at`, advancing it; `end` is where the
// entries must stop.
std::vector<BearOffDatabase::Distribution> ReadDistributions(std::span<const std::uint8_t> bytes,
                                                             std::size_t& at, std::size_t end,
                                                             std::size_t count) {
    std::vector<BearOffDatabase::Distribution> read(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (at + 2 > end) {
            throw Refused("the file is truncated (its tables stop early)");
        }
        read[i].first = bytes[at];
        const int n = bytes[at + 1];
        at += 2;
        // Keeps the end of the range within kMaxRolls, so first and the count also fit the single
        // bytes that Stored and the file give them.
        if (read[i].first + n > BearOffDatabase::kMaxRolls) {
            throw Refused("set " + std::to_string(i) + " has a roll count beyond " +
                          std::to_string(BearOffDatabase::kMaxRolls));
        }
        if (at + 2 * static_cast<std::size_t>(n) > end) {
            throw Refused("the file is truncated (its tables stop early)");
        }
        for (int k = 0; k < n; ++k) {
            read[i].chances.push_back(static_cast<std::uint16_t>(ReadLittle(bytes, at, 2)));
            at += 2;
        }
    }
    return read;
}

void AppendDistributions(std::vector<std::uint8_t>& out,
                         const std::vector<BearOffDatabase::Distribution>& all) {
    for (const BearOffDatabase::Distribution& d : all) {
        out.push_back(static_cast<std::uint8_t>(d.first));
        out.push_back(static_cast<std::uint8_t>(d.chances.size()));
        for (const std::uint16_t c : d.chances) {
            AppendLittle(out, c, 2);
        }
    }
}

}  // namespace

// Each count runs upward from 0 and the recursion fixes the 1 point first, which is the order Rank
// computes without a list. Any change to this order must be made in Rank and FifteenRank too, and
// makes existing files unreadable in meaning.
std::vector<BearOffDatabase::Home> BearOffDatabase::AllSets(int checkers) {
    std::vector<Home> sets;
    sets.reserve(SetCount(checkers));
    Home home{};
    // Lexicographic, the 1 point's count most significant.
    const auto fill = [&](auto&& self, int point, int left) -> void {
        if (point == kHomePoints) {
            sets.push_back(home);
            return;
        }
        for (int c = 0; c <= left; ++c) {
            home[point] = static_cast<std::int8_t>(c);
            self(self, point + 1, left - c);
        }
        home[point] = 0;
    };
    fill(fill, 0, checkers);
    return sets;
}

std::size_t BearOffDatabase::SetCount(int checkers) {
    return AtMost(kHomePoints, checkers);
}

std::size_t BearOffDatabase::Rank(const Home& home, int checkers) {
    std::size_t rank = 0;
    int left = checkers;
    for (int point = 0; point < kHomePoints; ++point) {
        // Every smaller count c at this point heads a block of sets that come earlier, one for
        // each way of placing at most left - c checkers on the points after it. For checkers = 2
        // and {1,0,0,0,0,1}, the first point adds AtMost(5, 2) = 21 and the last adds AtMost(0, 1)
        // = 1, giving rank 22.
        for (int c = 0; c < home[point]; ++c) {
            rank += AtMost(kHomePoints - 1 - point, left - c);
        }
        left -= home[point];
    }
    return rank;
}

// Works like Rank, but counts only sets that sum to exactly fifteen, so `home` must hold all
// fifteen. The last point is left out of the loop because the other five decide it. {0,0,0,0,0,15}
// has rank 0 and {0,0,0,0,1,14} has rank 1.
std::size_t BearOffDatabase::FifteenRank(const Home& home) {
    std::size_t rank = 0;
    int left = kFifteen;
    for (int point = 0; point + 1 < kHomePoints; ++point) {
        for (int c = 0; c < home[point]; ++c) {
            rank += Exactly(kHomePoints - 1 - point, left - c);
        }
        left -= home[point];
    }
    return rank;
}

BearOffDatabase::BearOffDatabase(int oneSidedCheckers, std::vector<Distribution> off,
                                 std::vector<Distribution> firstOff, int twoSidedCheckers,
                                 std::vector<std::uint16_t> twoSided)
    : oneSidedCheckers_(oneSidedCheckers),
      twoSidedCheckers_(twoSidedCheckers),
      twoSided_(std::move(twoSided)) {
    Store(off, off_);
    Store(firstOff, firstOff_);
}

// Both one-sided tables append to the same chances_, so the offset must be taken before the new
// chances are inserted.
void BearOffDatabase::Store(const std::vector<Distribution>& from, std::vector<Stored>& index) {
    index.reserve(from.size());
    for (const Distribution& d : from) {
        index.push_back({static_cast<std::uint32_t>(chances_.size()),
                         static_cast<std::uint8_t>(d.first),
                         static_cast<std::uint8_t>(d.chances.size())});
        chances_.insert(chances_.end(), d.chances.begin(), d.chances.end());
    }
}

double BearOffDatabase::ChanceIn(const std::vector<Stored>& index,
                                 const std::vector<std::uint16_t>& all, std::size_t at, int rolls) {
    const Stored& s = index[at];
    // Roll counts outside the stored range have no chance and take no space. With first 3, count 2
    // and offset 100, 4 rolls reads element 101, while 2 or 5 rolls gives 0.
    if (rolls < s.first || rolls >= s.first + s.count) {
        return 0.0;
    }
    return all[s.offset + static_cast<std::size_t>(rolls - s.first)] / kScale;
}

double BearOffDatabase::OffIn(const Home& home, int rolls) const {
    return ChanceIn(off_, chances_, Rank(home, oneSidedCheckers_), rolls);
}

double BearOffDatabase::FirstOffIn(const Home& home, int rolls) const {
    return ChanceIn(firstOff_, chances_, FifteenRank(home), rolls);
}

double BearOffDatabase::TwoSidedWin(const Home& mover, const Home& other) const {
    const std::size_t n = SetCount(twoSidedCheckers_);
    // The mover's rank picks the row and the other's the column. With one checker a side there are
    // 7 sets, so ranks 2 and 3 read entry 2 * 7 + 3 = 17.
    return twoSided_[Rank(mover, twoSidedCheckers_) * n + Rank(other, twoSidedCheckers_)] / kScale;
}

bool BearOffDatabase::Covers(const MoverPosition& position) const {
    Home mover{};
    Home other{};
    // A side with no checkers left has finished the game, so such a position is not covered.
    return Homes(position, mover, other) && CountOf(mover) <= oneSidedCheckers_ &&
           CountOf(other) <= oneSidedCheckers_ && CountOf(mover) > 0 && CountOf(other) > 0;
}

GameOutcomes BearOffDatabase::Outcomes(const MoverPosition& position) const {
    Home mover{};
    Home other{};
    // The result is ignored because Covers has already established that both sides are home; the
    // call only fills the two arrays.
    Homes(position, mover, other);
    const int moverCount = CountOf(mover);
    const int otherCount = CountOf(other);
    GameOutcomes chances{0.0, 0.0, 0.0, 0.0, 0.0};
    // Parse allows at most kMaxTwoSidedCheckers here, so in a parsed database both sides have
    // already borne checkers off and the gammon chances stay zero.
    if (moverCount <= twoSidedCheckers_ && otherCount <= twoSidedCheckers_) {
        chances.win = TwoSidedWin(mover, other);
        return chances;
    }
    // The mover's n-th roll comes before the other's n-th: the mover wins when it is
    // off in n rolls and the other is not in n - 1.
    const bool otherGammonable = otherCount == kFifteen && oneSidedCheckers_ == kFifteen;
    // A side can lose a gammon only while all fifteen checkers are still on the board, and
    // firstOff_ is read from a file only when the one-sided tables go up to fifteen.
    const bool moverGammonable = moverCount == kFifteen && oneSidedCheckers_ == kFifteen;
    const Stored& moverOff = off_[Rank(mover, oneSidedCheckers_)];
    const Stored& otherOff = off_[Rank(other, oneSidedCheckers_)];
    const Stored* moverFirst = moverGammonable ? &firstOff_[FifteenRank(mover)] : nullptr;
    const Stored* otherFirst = otherGammonable ? &firstOff_[FifteenRank(other)] : nullptr;
    const auto chance = [this](const Stored& s, int n) {
        return n < s.first || n >= s.first + s.count
                   ? 0.0
                   : chances_[s.offset + static_cast<std::size_t>(n - s.first)] / kScale;
    };
    // One past the last roll count either side has a chance for; later rounds would add nothing.
    const int last = std::max(moverOff.first + moverOff.count, otherOff.first + otherOff.count);
    double otherNotOff = 1.0;   // the other still has checkers after n - 1 rolls
    double otherNoneOff = 1.0;  // ... and has not borne one off
    double moverNoneOff = 1.0;  // the mover has borne none off in n rolls
    // Each round takes the mover's roll before the other's, and the order of the updates carries
    // that rule. If the mover is off in 1 or 2 rolls with chances 0.5 and 0.5, and the other with
    // 0.4 and 0.6, win is 0.5 * 1 + 0.5 * (1 - 0.4) = 0.8.
    for (int n = 1; n < last; ++n) {
        const double moverDone = chance(moverOff, n);
        chances.win += moverDone * otherNotOff;
        if (otherFirst != nullptr) {
            chances.winGammon += moverDone * otherNoneOff;
            // Lowered only after winGammon has used it, since the other has had just n - 1 rolls
            // when the mover finishes on its n-th.
            otherNoneOff = std::max(0.0, otherNoneOff - chance(*otherFirst, n));
        }
        const double otherDone = chance(otherOff, n);
        if (moverFirst != nullptr) {
            // Lowered before use, unlike otherNoneOff: when the other finishes on its n-th roll,
            // the mover has already had n.
            moverNoneOff -= chance(*moverFirst, n);
            chances.loseGammon += otherDone * std::max(0.0, moverNoneOff);
        }
        otherNotOff = std::max(0.0, otherNotOff - otherDone);
    }
    // The chances are stored as 16-bit fractions, so their sums can miss 1 slightly. The limits
    // keep win within 0 to 1 and each gammon chance no larger than the win or loss it is part of.
    chances.win = std::clamp(chances.win, 0.0, 1.0);
    chances.winGammon = std::min(chances.winGammon, chances.win);
    chances.loseGammon = std::min(chances.loseGammon, 1.0 - chances.win);
    return chances;
}

std::vector<std::uint8_t> BearOffDatabase::Serialize() const {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    AppendLittle(out, kVersion, 4);
    AppendLittle(out, static_cast<std::uint64_t>(oneSidedCheckers_), 4);
    AppendLittle(out, static_cast<std::uint64_t>(twoSidedCheckers_), 4);
    const auto distributions = [this](const std::vector<Stored>& index) {
        std::vector<Distribution> all;
        for (const Stored& s : index) {
            all.push_back(
                {s.first, std::vector<std::uint16_t>(chances_.begin() + s.offset,
                                                     chances_.begin() + s.offset + s.count)});
        }
        return all;
    };
    AppendDistributions(out, distributions(off_));
    AppendDistributions(out, distributions(firstOff_));
    for (const std::uint16_t w : twoSided_) {
        AppendLittle(out, w, 2);
    }
    // The checksum is computed before its own four bytes are appended, so it covers everything
    // ahead of it, as Parse expects.
    AppendLittle(out, WeightsFile::Crc32(out), 4);
    return out;
}

BearOffDatabase BearOffDatabase::Parse(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kHeaderSize + kChecksumSize) {
        throw Refused("the file is truncated (" + std::to_string(bytes.size()) + " bytes)");
    }
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
        throw Refused("not a bear-off database (it does not begin with \"BGBO\")");
    }
    const std::size_t body = bytes.size() - kChecksumSize;
    // Checked before any header number is used, so a damaged version or checker count is reported
    // as damage and not as an unsupported format.
    if (WeightsFile::Crc32(bytes.first(body)) != ReadLittle(bytes, body, 4)) {
        throw Refused("the file is damaged (its checksum does not match)");
    }
    const std::uint64_t version = ReadLittle(bytes, 4, 4);
    if (version != kVersion) {
        throw Refused("format version " + std::to_string(version) +
                      " is not supported (this build reads version " + std::to_string(kVersion) +
                      ")");
    }
    const std::uint64_t oneSided = ReadLittle(bytes, 8, 4);
    const std::uint64_t twoSided = ReadLittle(bytes, 12, 4);
    if (oneSided < 1 || oneSided > static_cast<std::uint64_t>(kFifteen)) {
        throw Refused(std::to_string(oneSided) + " one-sided checkers (1 to 15 are possible)");
    }
    if (twoSided > static_cast<std::uint64_t>(kMaxTwoSidedCheckers) || twoSided > oneSided) {
        throw Refused(std::to_string(twoSided) + " two-sided checkers (at most " +
                      std::to_string(std::min<std::uint64_t>(kMaxTwoSidedCheckers, oneSided)) +
                      ")");
    }
    const int one = static_cast<int>(oneSided);
    const int two = static_cast<int>(twoSided);
    std::size_t at = kHeaderSize;
    // SetCount(0) is 1, so a file with no two-sided checkers still carries one two-sided entry.
    // With eight checkers there are 3003 sets and 3003 * 3003 pairs.
    const std::size_t pairs = SetCount(two) * SetCount(two);
    // Must come before the subtraction below, which is unsigned and would wrap round if the body
    // were too short.
    if (body < at + 2 * pairs) {
        throw Refused("the file is truncated (its tables stop early)");
    }
    // The one-sided entries vary in length, so their end is found by counting back from the
    // fixed-size two-sided table. The two reads below share `at` and must stay in this order.
    const std::size_t tablesEnd = body - 2 * pairs;
    std::vector<Distribution> off = ReadDistributions(bytes, at, tablesEnd, SetCount(one));
    std::vector<Distribution> firstOff = ReadDistributions(
        bytes, at, tablesEnd, one == kFifteen ? Exactly(kHomePoints, kFifteen) : 0);
    // An exact match also leaves `at` on the first two-sided entry, where the loop below starts.
    if (at != tablesEnd) {
        throw Refused("the file is too long for its tables");
    }
    std::vector<std::uint16_t> wins(pairs);
    for (std::size_t i = 0; i < pairs; ++i, at += 2) {
        wins[i] = static_cast<std::uint16_t>(ReadLittle(bytes, at, 2));
    }
    return BearOffDatabase(one, std::move(off), std::move(firstOff), two, std::move(wins));
}

BearOffDatabase BearOffDatabase::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw BearOffError("bear-off database: cannot open " + path);
    }
    // Never more than one byte beyond the largest database, so that any other file is
    // refused without being read whole.
    const std::size_t limit = kMaxFileSize + 1;
    std::vector<std::uint8_t> bytes(limit);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // Reading a file shorter than the limit sets the end and fail flags, which is the normal case,
    // so only bad() counts as an error here.
    if (in.bad()) {
        throw BearOffError("bear-off database: cannot read " + path);
    }
    if (bytes.size() == limit) {
        throw BearOffError("bear-off database: the file is larger than any database (over " +
                           std::to_string(kMaxFileSize) + " bytes): " + path);
    }
    // Parse knows nothing of files, so the path is added to its message here.
    try {
        return Parse(bytes);
    } catch (const BearOffError& error) {
        throw BearOffError(std::string(error.what()) + ": " + path);
    }
}

void BearOffDatabase::Save(const std::string& path) const {
    const std::vector<std::uint8_t> bytes = Serialize();
    const std::string temporary = path + ".tmp";
    {
        // The inner scope closes the stream, which flushes its buffer, before the file is renamed
        // over the old one.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            throw std::runtime_error("cannot write " + temporary);
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        throw std::runtime_error("cannot replace " + path + ": " + std::strerror(errno));
    }
}

}  // namespace bg
