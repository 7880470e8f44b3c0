// The weights file: written and read back bit for bit, and every kind of damage
// refused with a message that says what is wrong.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "rules/strong/WeightsFile.h"

namespace bg {
namespace {

// Takes one network with known parameters through bytes and temporary files and checks what comes
// back. Sample feeds each test except the last, which loads the shipped file. The damage cases
// each edit a fresh serialized copy, and those aimed at a check behind the checksum reseal it
// first. Sample's parameters climb from -1 in steps of 0.001, so a value read from its neighbour's
// place shows. Its game count and seed both need more than 32 bits, so a lost upper half shows
// too.
Network Sample() {
    Network network(16);
    float value = -1.0f;
    for (float& p : network.Parameters()) {
        p = value;
        value += 0.001f;
    }
    network.trainedGames = 123456789012ull;
    network.trainingSeed = 0xFEDCBA9876543210ull;
    return network;
}

std::string TemporaryPath(const std::string& name) {
    return testing::TempDir() + "strong-weights-" + name;
}

// Overwrites four bytes from `at`, lowest byte first, so 12 becomes 0C 00 00 00. The vector must
// already reach `at` + 4, since nothing here grows it.
void PutLittle(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) {
        bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
    }
}

// Puts a correct checksum back after a change, so the check after it is reached.
void Reseal(std::vector<std::uint8_t>& bytes) {
    // The checksum covers everything before it, header included. The bytes must be at least
    // kChecksumSize long, or this unsigned subtraction wraps.
    const std::size_t body = bytes.size() - WeightsFile::kChecksumSize;
    PutLittle(bytes, body, WeightsFile::Crc32(std::span(bytes).first(body)));
}

TEST(WeightsFile, ReadsBackWhatItWrites) {
    const Network network = Sample();
    const std::vector<std::uint8_t> bytes = WeightsFile::Serialize(network);
    EXPECT_EQ(bytes.size(), WeightsFile::kHeaderSize + 4 * network.Parameters().size() +
                                WeightsFile::kChecksumSize);
    const Network read = WeightsFile::Parse(bytes);
    EXPECT_EQ(read.HiddenCount(), 16);
    EXPECT_EQ(read.Parameters(), network.Parameters());
    EXPECT_EQ(read.trainedGames, network.trainedGames);
    EXPECT_EQ(read.trainingSeed, network.trainingSeed);
    const MoverPosition start = MoverPosition::FromBoard(Board());
    // Comparing the bits is stricter than comparing floats, where 0.0 and -0.0 count as equal.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(read.Evaluate(start)),
              std::bit_cast<std::uint32_t>(network.Evaluate(start)));
}

// One way to spoil a valid file: `apply` edits the bytes in place, and `message` must then appear
// somewhere in the error text.
struct Damage {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> apply;
    const char* message;  // part of the error
};

class WeightsFileRefuses : public testing::TestWithParam<Damage> {};

// Cases that skip Reseal also pin the order of the checks: a hidden count of 0 or 12 must be named
// although the checksum no longer matches.
TEST_P(WeightsFileRefuses, WithAClearMessage) {
    std::vector<std::uint8_t> bytes = WeightsFile::Serialize(Sample());
    GetParam().apply(bytes);
    try {
        WeightsFile::Parse(bytes);
        FAIL() << "accepted";
    } catch (const WeightsError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the message begins with this prefix.
        EXPECT_EQ(std::string(error.what()).rfind("strong weights: ", 0), 0u) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, WeightsFileRefuses,
    testing::Values(
        Damage{"Empty", [](auto& b) { b.clear(); }, "truncated (0 bytes"},
        Damage{"HeaderOnly", [](auto& b) { b.resize(20); }, "truncated (20 bytes"},
        Damage{"CutShort", [](auto& b) { b.pop_back(); }, "truncated"},
        Damage{"TrailingBytes", [](auto& b) { b.push_back(0); }, "too long"},
        Damage{"OtherMagic", [](auto& b) { b[0] = 'P'; }, "not a weights file"},
        Damage{"NextVersion",
               [](auto& b) {
                   // The expected text spells out version 2, so raising kVersion means changing
                   // that text as well.
                   PutLittle(b, 4, WeightsFile::kVersion + 1);
                   Reseal(b);
               },
               "format version 2 is not supported"},
        Damage{"OtherEncoding",
               [](auto& b) {
                   PutLittle(b, 8, Network::kInputCount - 1);
                   Reseal(b);
               },
               "inputs; this build has"},
        Damage{"NoHiddenUnits", [](auto& b) { PutLittle(b, 12, 0); }, "0 hidden units"},
        Damage{"HiddenNotAWholeBlock", [](auto& b) { PutLittle(b, 12, 12); }, "12 hidden units"},
        Damage{"FlippedBit", [](auto& b) { b[WeightsFile::kHeaderSize + 100] ^= 0x10; }, "damaged"},
        Damage{"FlippedChecksum", [](auto& b) { b.back() ^= 0x01; }, "damaged"},
        Damage{"NotANumber",
               [](auto& b) {
                   // Parameters take four bytes each, so parameter 7 starts 28 bytes after the
                   // header. Without the reseal the changed bytes would be reported as damage, as
                   // in FlippedBit.
                   PutLittle(b, WeightsFile::kHeaderSize + 4 * 7, 0x7FC00000u);
                   Reseal(b);
               },
               "parameter 7 is not a finite number"}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(WeightsFile, SavesWholeAndNamesTheFileItCannotRead) {
    const std::string path = TemporaryPath("saved.bgnet");
    // The target already exists, so Save has to replace it. The temporary stream closes at the end
    // of the statement, before Save runs.
    std::ofstream(path) << "an older file";
    WeightsFile::Save(Sample(), path);
    EXPECT_EQ(WeightsFile::Load(path).Parameters(), Sample().Parameters());
    EXPECT_FALSE(std::ifstream(path + ".tmp").good());

    // Four bytes are too few for a header, and the error from Load must also carry the path, which
    // Parse never sees.
    std::ofstream(path, std::ios::trunc) << "BGNW";
    try {
        WeightsFile::Load(path);
        FAIL() << "accepted";
    } catch (const WeightsError& error) {
        EXPECT_NE(std::string(error.what()).find("truncated"), std::string::npos);
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos);
    }
    std::remove(path.c_str());
    // With the file gone, a failed open must surface as the same WeightsError as bad content.
    EXPECT_THROW(WeightsFile::Load(path), WeightsError);
}

TEST(WeightsFile, RefusesAFileLargerThanAnyWeightsFileUnread) {
    const std::string path = TemporaryPath("large.bgnet");
    std::vector<std::uint8_t> bytes = WeightsFile::Serialize(Sample());
    // Grows the valid bytes to 1 MiB with zeros. Parse calls trailing bytes "too long", so the
    // different message expected below shows that Load refused the file by its size.
    bytes.resize(1 << 20);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    try {
        WeightsFile::Load(path);
        FAIL() << "accepted";
    } catch (const WeightsError& error) {
        EXPECT_NE(std::string(error.what()).find("larger than any weights file"), std::string::npos)
            << error.what();
    }
    std::remove(path.c_str());
}

TEST(WeightsFile, TheShippedWeightsLoad) {
    const Network shipped = WeightsFile::Load(BG_STRONG_WEIGHTS_PATH);
    EXPECT_GT(shipped.trainedGames, 0u);
    const float chance = shipped.Evaluate(MoverPosition::FromBoard(Board()));
    EXPECT_GT(chance, 0.4f);  // the side to move at the start has the edge
    EXPECT_LT(chance, 0.7f);
}

}  // namespace
}  // namespace bg
