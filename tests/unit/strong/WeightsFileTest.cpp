// The weights file: both versions written and read back bit for bit, every kind of
// damage refused with a message that says what is wrong, and the evaluator refusing a
// set of networks that does not cover every position.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "rules/strong/Evaluator.h"
#include "rules/strong/WeightsFile.h"

namespace bg {
namespace {

void Fill(Network& network, float start) {
    float value = start;
    for (float& p : network.Parameters()) {
        p = value;
        value += 0.001f;
    }
    // Larger than 32 bits can hold, so a count cut to its low half would not read back equal; the
    // seed's two halves differ for the same reason, so swapping them shows too.
    network.trainedGames = 123456789012ull;
    network.trainingSeed = 0xFEDCBA9876543210ull;
}

// A contact network and a race network, as training makes them.
std::vector<Network> Sample() {
    std::vector<Network> networks;
    // The two networks differ in phase, size and starting value, so reading them in the wrong
    // order or with each other's size cannot pass.
    networks.emplace_back(Network::Kind::Outcomes, Network::Phase::Contact, 16);
    networks.emplace_back(Network::Kind::Outcomes, Network::Phase::Race, 8);
    Fill(networks[0], -1.0f);
    Fill(networks[1], 0.5f);
    return networks;
}

// One Basic network, as the first strong player's file holds it.
std::vector<Network> BasicSample() {
    std::vector<Network> networks;
    networks.emplace_back(Network::Kind::Basic, Network::Phase::Any, 16);
    Fill(networks[0], -1.0f);
    return networks;
}

std::string TemporaryPath(const std::string& name) {
    return testing::TempDir() + "strong-weights-" + name;
}

// Overwrites four bytes in place, lowest byte first: 200 becomes C8 00 00 00. There is no bounds
// check, so `at + 4` must not pass the end of `bytes`.
void PutLittle(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    for (int k = 0; k < 4; ++k) {
        bytes[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(value >> (8 * k));
    }
}

// Puts a correct checksum back after a change, so the check after it is reached.
void Reseal(std::vector<std::uint8_t>& bytes) {
    // The checksum is the tail of the file and covers everything before it, so resealing has to be
    // the last change made to the bytes.
    const std::size_t body = bytes.size() - WeightsFile::kChecksumSize;
    PutLittle(bytes, body, WeightsFile::Crc32(std::span(bytes).first(body)));
}

// Where the header of network `n` of a version 2 file begins.
std::size_t NetworkHeader(int n) {
    // With `n` equal to the number of networks this is the end of the headers, where the
    // parameters begin; the cases below use NetworkHeader(2) that way for the two networks of
    // Sample().
    return WeightsFile::kHeaderSize + static_cast<std::size_t>(n) * WeightsFile::kNetworkHeaderSize;
}

// The loop runs over `a`, so `b` must hold at least as many networks.
void ExpectSameEvaluation(const std::vector<Network>& a, const std::vector<Network>& b) {
    const MoverPosition start = MoverPosition::FromBoard(Board());
    for (std::size_t n = 0; n < a.size(); ++n) {
        EXPECT_EQ(a[n].GetKind(), b[n].GetKind());
        EXPECT_EQ(a[n].GetPhase(), b[n].GetPhase());
        EXPECT_EQ(a[n].HiddenCount(), b[n].HiddenCount());
        EXPECT_EQ(a[n].Parameters(), b[n].Parameters());
        EXPECT_EQ(a[n].trainedGames, b[n].trainedGames);
        EXPECT_EQ(a[n].trainingSeed, b[n].trainingSeed);
        const GameOutcomes x = a[n].Evaluate(start);
        const GameOutcomes y = b[n].Evaluate(start);
        // Compared as bits because == on doubles takes 0.0 and -0.0 for equal and never matches a
        // NaN with itself.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(x.win), std::bit_cast<std::uint64_t>(y.win));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(x.loseGammon),
                  std::bit_cast<std::uint64_t>(y.loseGammon));
    }
}

TEST(WeightsFile, ReadsBackWhatItWritesInBothVersions) {
    for (const std::vector<Network>& networks : {Sample(), BasicSample()}) {
        const std::vector<std::uint8_t> bytes = WeightsFile::Serialize(networks);
        const std::vector<Network> read = WeightsFile::Parse(bytes);
        ASSERT_EQ(read.size(), networks.size());
        ExpectSameEvaluation(read, networks);
    }
    // Byte 4 is the lowest byte of the version field, right after the four bytes of magic.
    // Serialize is given no version: it follows from the kind of network in the set.
    EXPECT_EQ(WeightsFile::Serialize(BasicSample())[4], WeightsFile::kBasicVersion);
    EXPECT_EQ(WeightsFile::Serialize(Sample())[4], WeightsFile::kVersion);
}

// One way to spoil a valid file. `apply` edits the serialized bytes in place and may change their
// length.
struct Damage {
    // Also the name of the generated test, so it must be unique and made of letters and digits; a
    // name beginning with "Basic" selects the file of BasicSample().
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> apply;
    const char* message;  // part of the error
};

class WeightsFileRefuses : public testing::TestWithParam<Damage> {};

TEST_P(WeightsFileRefuses, WithAClearMessage) {
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for the prefix.
    const bool basic = std::string(GetParam().name).rfind("Basic", 0) == 0;
    std::vector<std::uint8_t> bytes = WeightsFile::Serialize(basic ? BasicSample() : Sample());
    GetParam().apply(bytes);
    try {
        WeightsFile::Parse(bytes);
        // Reached only if Parse returned without throwing. An exception of another type passes the
        // handler below, and the test fails on that.
        FAIL() << "accepted";
    } catch (const WeightsError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
        EXPECT_EQ(std::string(error.what()).rfind("strong weights: ", 0), 0u) << error.what();
    }
}

// The cases also fix the order of the checks. One that leaves the checksum stale yet expects
// something other than "damaged" shows that its check comes before the checksum; those that call
// Reseal are about checks behind it. HiddenOfAnotherFile sets 16, a size Sample() itself uses, so
// the file is refused only for having too few bytes for it.
INSTANTIATE_TEST_SUITE_P(
    Files, WeightsFileRefuses,
    testing::Values(
        Damage{"Empty", [](auto& b) { b.clear(); }, "truncated (0 bytes"},
        Damage{"HeaderOnly", [](auto& b) { b.resize(10); }, "truncated (10 bytes"},
        Damage{"CutShort", [](auto& b) { b.pop_back(); }, "truncated"},
        Damage{"CutInTheHeaders", [](auto& b) { b.resize(NetworkHeader(1) + 8); }, "truncated"},
        Damage{"TrailingBytes", [](auto& b) { b.push_back(0); }, "too long"},
        Damage{"OtherMagic", [](auto& b) { b[0] = 'P'; }, "not a weights file"},
        Damage{"NextVersion",
               [](auto& b) {
                   // The expected message spells out 3, which is kVersion + 1 while kVersion is 2;
                   // raising the version means changing that text as well.
                   PutLittle(b, 4, WeightsFile::kVersion + 1);
                   Reseal(b);
               },
               "format version 3 is not supported"},
        Damage{"NoNetworks", [](auto& b) { PutLittle(b, 8, 0); }, "0 networks"},
        Damage{"TooManyNetworks", [](auto& b) { PutLittle(b, 8, 9); }, "9 networks"},
        Damage{"OtherKind", [](auto& b) { PutLittle(b, NetworkHeader(1), 7); },
               "network 2: kind 7 is not known"},
        Damage{"OtherPhase", [](auto& b) { PutLittle(b, NetworkHeader(0) + 4, 3); },
               "network 1: phase 3 is not known"},
        Damage{"OtherEncoding",
               [](auto& b) {
                   // Within a network's header the kind is at offset 0, the phase at 4, the input
                   // count at 8 and the hidden units at 12.
                   PutLittle(b, NetworkHeader(0) + 8, 200);
                   Reseal(b);
               },
               "made for 200 inputs; this build has"},
        Damage{"NoHiddenUnits", [](auto& b) { PutLittle(b, NetworkHeader(0) + 12, 0); },
               "0 hidden units"},
        Damage{"HiddenNotAWholeBlock", [](auto& b) { PutLittle(b, NetworkHeader(1) + 12, 12); },
               "12 hidden units"},
        Damage{"HiddenOfAnotherFile", [](auto& b) { PutLittle(b, NetworkHeader(1) + 12, 16); },
               "truncated"},
        Damage{"FlippedBit", [](auto& b) { b[NetworkHeader(2) + 100] ^= 0x10; }, "damaged"},
        Damage{"FlippedChecksum", [](auto& b) { b.back() ^= 0x01; }, "damaged"},
        Damage{"NotANumber",
               [](auto& b) {
                   // 0x7FC00000 is a quiet NaN as a 32-bit float. Parameters take four bytes each,
                   // so 4 * 7 reaches parameter 7, counted from 0, of the first network.
                   PutLittle(b, NetworkHeader(2) + 4 * 7, 0x7FC00000u);
                   Reseal(b);
               },
               "network 1: parameter 7 is not a finite number"},
        Damage{"BasicOtherEncoding",
               [](auto& b) {
                   // In a Basic file offset 8 holds the input count, where a version 2 file has
                   // its number of networks.
                   PutLittle(b, 8, 200);
                   Reseal(b);
               },
               "made for 200 inputs; this build has 201"},
        Damage{"BasicCutShort", [](auto& b) { b.resize(b.size() - 8); }, "truncated"},
        Damage{"BasicFlippedBit", [](auto& b) { b[WeightsFile::kBasicHeaderSize + 9] ^= 0x01; },
               "damaged"}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(WeightsFile, SavesWholeAndNamesTheFileItCannotRead) {
    const std::string path = TemporaryPath("saved.bgnet");
    // Save has to replace a file that already exists. The temporary stream closes at the end of
    // the statement, so the text is on disk before Save runs.
    std::ofstream(path) << "an older file";
    WeightsFile::Save(Sample(), path);
    ExpectSameEvaluation(WeightsFile::Load(path), Sample());
    // No file under the temporary name may be left beside the saved one.
    EXPECT_FALSE(std::ifstream(path + ".tmp").good());

    std::ofstream(path, std::ios::trunc) << "BGNW";
    try {
        WeightsFile::Load(path);
        FAIL() << "accepted";
    } catch (const WeightsError& error) {
        EXPECT_NE(std::string(error.what()).find("truncated"), std::string::npos);
        // Parse sees only bytes, so the path in the message has to come from Load.
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos);
    }
    std::remove(path.c_str());
    // A missing file is reported with the same exception type as a damaged one.
    EXPECT_THROW(WeightsFile::Load(path), WeightsError);
}

TEST(WeightsFile, RefusesAFileLargerThanAnyWeightsFileUnread) {
    const std::string path = TemporaryPath("large.bgnet");
    std::vector<std::uint8_t> bytes = WeightsFile::Serialize(Sample());
    // Pads a valid file with zeros to 8 MiB. Parse would call trailing bytes "too long", so the
    // different message expected below shows that the size was checked first.
    bytes.resize(8 << 20);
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

// A set must rate every position: one network for all, or one per phase.
TEST(Evaluator, RefusesASetThatLeavesAPhaseOut) {
    // Three ways to fail: contact twice with no race, race alone, and a network for any phase
    // beside one for the race.
    std::vector<Network> twoContact = Sample();
    twoContact[1] = Network(Network::Kind::Outcomes, Network::Phase::Contact, 8);
    std::vector<Network> onlyRace = Sample();
    onlyRace.erase(onlyRace.begin());
    std::vector<Network> anyAndRace = Sample();
    anyAndRace[0] = Network(Network::Kind::Outcomes, Network::Phase::Any, 8);
    // Pointers, because the elements of an initializer list are const and could not be moved from;
    // each set is given up to its Evaluator and not used again.
    for (std::vector<Network>* set : {&twoContact, &onlyRace, &anyAndRace}) {
        EXPECT_THROW(Evaluator{std::move(*set)}, WeightsError);
    }
    EXPECT_NO_THROW(Evaluator{Sample()});
    EXPECT_NO_THROW(Evaluator{BasicSample()});
}

TEST(WeightsFile, TheShippedAndTheBaselineWeightsLoad) {
    for (const char* path : {BG_STRONG_WEIGHTS_PATH, BG_BASELINE_WEIGHTS_PATH}) {
        const Evaluator evaluator(WeightsFile::Load(path));
        // A count above zero shows that the file holds a trained network and not freshly
        // initialised weights.
        EXPECT_GT(evaluator.Networks()[0].trainedGames, 0u) << path;
        const double chance = evaluator.Evaluate(MoverPosition::FromBoard(Board())).win;
        EXPECT_GT(chance, 0.4) << path;  // the side to move at the start has the edge
        EXPECT_LT(chance, 0.7) << path;
    }
}

}  // namespace
}  // namespace bg
