/*
 * Turns networks into the bytes of a weights file and back, and refuses input whose header, size,
 * checksum or parameters do not fit. Parse looks at the first eight bytes and hands over to the
 * one-network layout or the set layout. Both settle counts and sizes before the checksum, and the
 * checksum before the parameters, so reads stay within the bytes. Load puts a bounded file read in
 * front of Parse, and Save writes what Serialize returns by way of a temporary file. Serialize and
 * the two parsers have to agree on field order and widths.
 */
#include "rules/strong/WeightsFile.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "rules/strong/LittleEndian.h"

namespace bg {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'B', 'G', 'N', 'W'};

// Each entry is the effect of shifting one byte value through the reflected CRC-32 polynomial,
// lowest bit first. Entry 128 shows it: seven shifts bring its only bit down to 1, and the eighth
// yields 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// The bits of a float and back (std::bit_cast is missing from the browser build's
// library).
std::uint32_t FloatBits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FloatFromBits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

WeightsError Refused(const std::string& why) {
    return WeightsError("strong weights: " + why);
}

}  // namespace

// The register starts with all bits set and is inverted at the end, as standard CRC-32 requires;
// empty input gives 0. Each byte selects a table entry through the low eight bits, and the rest of
// the register moves down by eight.
std::uint32_t WeightsFile::Crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) {
        crc = kCrcTable[(crc ^ b) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

namespace {

// The parameters of `network` from `at`, checked to be finite numbers.
void ReadParameters(std::span<const std::uint8_t> bytes, std::size_t at, Network& network,
                    const std::string& which) {
    // The network's own size decides how many values are read, so the caller must have matched the
    // byte count to it first. The finite check still matters after a matching checksum, since a
    // file can be intact and yet hold a NaN.
    std::vector<float>& values = network.Parameters();
    for (std::size_t i = 0; i < values.size(); ++i) {
        values[i] = FloatFromBits(static_cast<std::uint32_t>(ReadLittle(bytes, at + 4 * i, 4)));
        if (!std::isfinite(values[i])) {
            throw Refused(which + "parameter " + std::to_string(i) + " is not a finite number");
        }
    }
}

std::string HiddenRefusal(std::uint64_t hidden) {
    return std::to_string(hidden) + " hidden units; this build takes a multiple of " +
           std::to_string(kBlock) + " up to " + std::to_string(Network::kMaxHidden);
}

std::string SizeRefusal(std::size_t size, std::size_t expected, const std::string& what) {
    return (size < expected ? "the file is truncated (" : "the file is too long (") +
           std::to_string(size) + " bytes; " + what + " make " + std::to_string(expected) + ")";
}

// The checksum over everything before the last four bytes.
void CheckSum(std::span<const std::uint8_t> bytes) {
    // The subtraction is unsigned, so the callers first settle that the file is at least a
    // checksum long.
    const std::size_t body = bytes.size() - WeightsFile::kChecksumSize;
    if (WeightsFile::Crc32(bytes.first(body)) != ReadLittle(bytes, body, 4)) {
        throw Refused("the file is damaged (its checksum does not match)");
    }
}

std::vector<Network> ParseBasic(std::span<const std::uint8_t> bytes) {
    const std::size_t minimum = WeightsFile::kBasicHeaderSize + WeightsFile::kChecksumSize;
    if (bytes.size() < minimum) {
        throw Refused("the file is truncated (" + std::to_string(bytes.size()) +
                      " bytes; a version 1 file has at least " + std::to_string(minimum) + ")");
    }
    // Fields by offset: inputs at 8, hidden units at 12, games at 16 and seed at 24, the last two
    // eight bytes wide. The parameters follow, then the checksum.
    const std::uint64_t inputs = ReadLittle(bytes, 8, 4);
    const int basicInputs = Network::InputCountOf(Network::Kind::Basic);
    if (inputs != static_cast<std::uint64_t>(basicInputs)) {
        throw Refused("made for " + std::to_string(inputs) + " inputs; this build has " +
                      std::to_string(basicInputs));
    }
    const std::uint64_t hidden = ReadLittle(bytes, 12, 4);
    // Checked before the network is built, because the count sets its size and is narrowed to int.
    if (!Network::ValidHiddenCount(hidden)) {
        throw Refused(HiddenRefusal(hidden));
    }
    Network network(Network::Kind::Basic, Network::Phase::Any, static_cast<int>(hidden));
    const std::size_t expected = WeightsFile::kBasicHeaderSize + 4 * network.Parameters().size() +
                                 WeightsFile::kChecksumSize;
    if (bytes.size() != expected) {
        throw Refused(
            SizeRefusal(bytes.size(), expected, std::to_string(hidden) + " hidden units"));
    }
    CheckSum(bytes);
    network.trainedGames = ReadLittle(bytes, 16, 8);
    network.trainingSeed = ReadLittle(bytes, 24, 8);
    ReadParameters(bytes, WeightsFile::kBasicHeaderSize, network, "");
    return {std::move(network)};
}

std::vector<Network> ParseSet(std::span<const std::uint8_t> bytes) {
    const std::size_t minimum = WeightsFile::kHeaderSize + WeightsFile::kChecksumSize;
    if (bytes.size() < minimum) {
        throw Refused("the file is truncated (" + std::to_string(bytes.size()) +
                      " bytes; a weights file has at least " + std::to_string(minimum) + ")");
    }
    const std::uint64_t count = ReadLittle(bytes, 8, 4);
    // The range test comes before the count is multiplied, so headersEnd stays small and cannot
    // wrap.
    if (count < 1 || count > static_cast<std::uint64_t>(WeightsFile::kMaxNetworks)) {
        throw Refused(std::to_string(count) + " networks (a file holds 1 to " +
                      std::to_string(WeightsFile::kMaxNetworks) + ")");
    }
    const std::size_t headersEnd =
        WeightsFile::kHeaderSize + count * WeightsFile::kNetworkHeaderSize;
    // Once this holds, each header read in the loop below lies inside the bytes.
    if (bytes.size() < headersEnd + WeightsFile::kChecksumSize) {
        throw Refused("the file is truncated (" + std::to_string(bytes.size()) + " bytes; " +
                      std::to_string(count) + " network headers make more)");
    }
    std::vector<Network> networks;
    // The headers come first and the parameters after them, so the total is gathered header by
    // header. Two networks with P and Q parameters make 12 + 2 * 32 + 4 * (P + Q) + 4 bytes in the
    // layout Serialize writes.
    std::size_t expected = headersEnd + WeightsFile::kChecksumSize;
    for (std::size_t n = 0; n < count; ++n) {
        const std::size_t at = WeightsFile::kHeaderSize + n * WeightsFile::kNetworkHeaderSize;
        const std::string which = "network " + std::to_string(n + 1) + ": ";
        const std::uint64_t kind = ReadLittle(bytes, at, 4);
        const std::uint64_t phase = ReadLittle(bytes, at + 4, 4);
        const std::uint64_t inputs = ReadLittle(bytes, at + 8, 4);
        const std::uint64_t hidden = ReadLittle(bytes, at + 12, 4);
        if (kind != static_cast<std::uint64_t>(Network::Kind::Outcomes)) {
            throw Refused(which + "kind " + std::to_string(kind) + " is not known to this build");
        }
        // Race is taken as the highest phase, so a Phase numbered above it would be refused here
        // until this bound is raised.
        if (phase > static_cast<std::uint64_t>(Network::Phase::Race)) {
            throw Refused(which + "phase " + std::to_string(phase) + " is not known to this build");
        }
        const int kindInputs = Network::InputCountOf(Network::Kind::Outcomes);
        if (inputs != static_cast<std::uint64_t>(kindInputs)) {
            throw Refused(which + "made for " + std::to_string(inputs) +
                          " inputs; this build has " + std::to_string(kindInputs));
        }
        if (!Network::ValidHiddenCount(hidden)) {
            throw Refused(which + HiddenRefusal(hidden));
        }
        // The reference is used only within this pass, as the next emplace_back may move the
        // networks.
        Network& network = networks.emplace_back(
            Network::Kind::Outcomes, static_cast<Network::Phase>(phase), static_cast<int>(hidden));
        network.trainedGames = ReadLittle(bytes, at + 16, 8);
        network.trainingSeed = ReadLittle(bytes, at + 24, 8);
        expected += 4 * network.Parameters().size();
    }
    if (bytes.size() != expected) {
        throw Refused(SizeRefusal(bytes.size(), expected, "its networks"));
    }
    CheckSum(bytes);
    // The parameter blocks lie back to back in header order, so `at` advances by the size each
    // network was built with.
    std::size_t at = headersEnd;
    for (std::size_t n = 0; n < networks.size(); ++n) {
        ReadParameters(bytes, at, networks[n], "network " + std::to_string(n + 1) + ": ");
        at += 4 * networks[n].Parameters().size();
    }
    return networks;
}

}  // namespace

std::vector<Network> WeightsFile::Parse(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 8) {
        throw Refused("the file is truncated (" + std::to_string(bytes.size()) +
                      " bytes; a weights file has at least " +
                      std::to_string(kHeaderSize + kChecksumSize) + ")");
    }
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
        throw Refused("not a weights file (it does not begin with \"BGNW\")");
    }
    const std::uint64_t version = ReadLittle(bytes, 4, 4);
    if (version == kBasicVersion) {
        return ParseBasic(bytes);
    }
    if (version != kVersion) {
        throw Refused("format version " + std::to_string(version) +
                      " is not supported (this build reads versions 1 and " +
                      std::to_string(kVersion) + ")");
    }
    return ParseSet(bytes);
}

std::vector<std::uint8_t> WeightsFile::Serialize(const std::vector<Network>& networks) {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    // One Basic network gets the layout ParseBasic reads. Anything else is written as a set, which
    // takes Outcomes networks only, so a Basic one among several makes the loop below throw.
    if (networks.size() == 1 && networks[0].GetKind() == Network::Kind::Basic) {
        const Network& network = networks[0];
        AppendLittle(out, kBasicVersion, 4);
        AppendLittle(out, static_cast<std::uint64_t>(network.InputCount()), 4);
        AppendLittle(out, static_cast<std::uint64_t>(network.HiddenCount()), 4);
        AppendLittle(out, network.trainedGames, 8);
        AppendLittle(out, network.trainingSeed, 8);
    } else {
        if (networks.empty() || networks.size() > static_cast<std::size_t>(kMaxNetworks)) {
            throw std::invalid_argument("weights file: 1 to " + std::to_string(kMaxNetworks) +
                                        " networks");
        }
        AppendLittle(out, kVersion, 4);
        AppendLittle(out, networks.size(), 4);
        for (const Network& network : networks) {
            if (network.GetKind() != Network::Kind::Outcomes) {
                throw std::invalid_argument("weights file: a set holds Outcomes networks only");
            }
            // The same order and widths as ParseSet reads: four fields of four bytes and two of
            // eight, 32 in all.
            AppendLittle(out, static_cast<std::uint64_t>(network.GetKind()), 4);
            AppendLittle(out, static_cast<std::uint64_t>(network.GetPhase()), 4);
            AppendLittle(out, static_cast<std::uint64_t>(network.InputCount()), 4);
            AppendLittle(out, static_cast<std::uint64_t>(network.HiddenCount()), 4);
            AppendLittle(out, network.trainedGames, 8);
            AppendLittle(out, network.trainingSeed, 8);
        }
    }
    for (const Network& network : networks) {
        for (const float value : network.Parameters()) {
            AppendLittle(out, FloatBits(value), 4);
        }
    }
    // The argument is computed before anything is appended, so the checksum covers all bytes but
    // its own.
    AppendLittle(out, Crc32(out), 4);
    return out;
}

std::vector<Network> WeightsFile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw WeightsError("strong weights: cannot open " + path);
    }
    // Never more than one byte beyond the largest weights file, so that any other file
    // is refused without being read whole.
    const std::size_t limit =
        kHeaderSize +
        kMaxNetworks * (kNetworkHeaderSize + 4 * Network::ParameterCountFor(Network::Kind::Outcomes,
                                                                            Network::kMaxHidden)) +
        kChecksumSize + 1;
    std::vector<std::uint8_t> bytes(limit);
    // A file shorter than the buffer ends the read with failbit and eofbit set, which is the
    // normal case here. gcount tells how much came, and only bad() is taken as a read error.
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        throw WeightsError("strong weights: cannot read " + path);
    }
    if (bytes.size() == limit) {
        throw WeightsError("strong weights: the file is larger than any weights file (over " +
                           std::to_string(limit - 1) + " bytes): " + path);
    }
    try {
        return Parse(bytes);
    } catch (const WeightsError& error) {
        throw WeightsError(std::string(error.what()) + ": " + path);
    }
}

void WeightsFile::Save(const std::vector<Network>& networks, const std::string& path) {
    // Serializing first means an invalid list throws before any file is touched. The new bytes go
    // to a neighbour of `path` and are renamed over it only when complete, so a failed write
    // leaves the old file as it was.
    const std::vector<std::uint8_t> bytes = Serialize(networks);
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.flush();
        // One test after the flush covers a failed open, write or flush, since stream errors stay
        // set. The end of the enclosing block closes the file before the rename.
        if (!out) {
            std::remove(temporary.c_str());
            throw std::runtime_error("cannot write " + temporary);
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        // Copied before std::remove, which may change errno.
        const std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot replace " + path + ": " + reason);
    }
}

}  // namespace bg
