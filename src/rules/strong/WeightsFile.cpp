/*
 * Reads and writes a network as a little-endian byte image: a header, the parameters as 32-bit
 * floats and a CRC-32 over all that precedes it. Parse checks the image from the outside in, each
 * check making the next read or size calculation valid, and builds the network only when the
 * checksum agrees. Load and Save wrap Parse and Serialize with file handling, so the format itself
 * is known only to those two. Any change of the layout has to be made in both.
 */
#include "rules/strong/WeightsFile.h"

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace bg {

namespace {

constexpr std::array<std::uint8_t, 4> kMagic = {'B', 'G', 'N', 'W'};

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) {
            // One step of the bitwise CRC-32 in its reflected form, low bit first. Eight steps
            // give the effect of a whole byte, so Crc32 can take a byte per lookup.
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        }
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// Starts at the highest byte and shifts it up, so the result does not depend on the machine's byte
// order: bytes 01 02 give 0x0201 = 513. There is no range check; the caller must know that `at +
// size` lies within the bytes.
std::uint64_t ReadLittle(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
    std::uint64_t value = 0;
    for (int k = size - 1; k >= 0; --k) {
        value = (value << 8) | bytes[at + static_cast<std::size_t>(k)];
    }
    return value;
}

void AppendLittle(std::vector<std::uint8_t>& out, std::uint64_t value, int size) {
    for (int k = 0; k < size; ++k) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * k)));
    }
}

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

std::uint32_t WeightsFile::Crc32(std::span<const std::uint8_t> bytes) {
    // The standard CRC-32 starts from all ones and inverts the result at the end. Starting from
    // ones makes leading zero bytes count.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) {
        crc = kCrcTable[(crc ^ b) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

Network WeightsFile::Parse(std::span<const std::uint8_t> bytes) {
    const std::size_t minimum = kHeaderSize + kChecksumSize;
    // Must come first: the header fields below are read at fixed offsets without further checks.
    if (bytes.size() < minimum) {
        throw Refused("the file is truncated (" + std::to_string(bytes.size()) +
                      " bytes; a weights file has at least " + std::to_string(minimum) + ")");
    }
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin())) {
        throw Refused("not a weights file (it does not begin with \"BGNW\")");
    }
    const std::uint64_t version = ReadLittle(bytes, 4, 4);
    if (version != kVersion) {
        throw Refused("format version " + std::to_string(version) +
                      " is not supported (this build reads version " + std::to_string(kVersion) +
                      ")");
    }
    const std::uint64_t inputs = ReadLittle(bytes, 8, 4);
    if (inputs != static_cast<std::uint64_t>(Network::kInputCount)) {
        throw Refused("made for " + std::to_string(inputs) + " inputs; this build has " +
                      std::to_string(Network::kInputCount));
    }
    const std::uint64_t hidden = ReadLittle(bytes, 12, 4);
    // Checked as the full unsigned value, before the cast to int and before it is used in a size,
    // so a wild count from the file can neither overflow nor ask for a large allocation.
    if (!Network::ValidHiddenCount(hidden)) {
        throw Refused(std::to_string(hidden) + " hidden units; this build takes a multiple of " +
                      std::to_string(kBlock) + " up to " + std::to_string(Network::kMaxHidden));
    }
    const std::size_t parameters = Network::ParameterCountFor(static_cast<int>(hidden));
    // An exact size is required. With 128 units there are 201 * 128 + 2 * 128 + 1 = 25985
    // parameters, which take 103940 bytes between header and checksum.
    const std::size_t expected = kHeaderSize + 4 * parameters + kChecksumSize;
    if (bytes.size() != expected) {
        throw Refused(
            (bytes.size() < expected ? "the file is truncated (" : "the file is too long (") +
            std::to_string(bytes.size()) + " bytes; " + std::to_string(hidden) +
            " hidden units make " + std::to_string(expected) + ")");
    }
    const std::size_t body = expected - kChecksumSize;
    // The checksum covers the header too, so a changed game count or seed is noticed as well.
    if (Crc32(bytes.first(body)) != ReadLittle(bytes, body, 4)) {
        throw Refused("the file is damaged (its checksum does not match)");
    }

    Network network(static_cast<int>(hidden));
    network.trainedGames = ReadLittle(bytes, 16, 8);
    network.trainingSeed = ReadLittle(bytes, 24, 8);
    std::vector<float>& values = network.Parameters();
    for (std::size_t i = 0; i < parameters; ++i) {
        values[i] =
            FloatFromBits(static_cast<std::uint32_t>(ReadLittle(bytes, kHeaderSize + 4 * i, 4)));
        // A matching checksum shows only that the bytes are as they were written. A NaN or
        // infinity stored that way would spread through the sums of an evaluation.
        if (!std::isfinite(values[i])) {
            throw Refused("parameter " + std::to_string(i) + " is not a finite number");
        }
    }
    return network;
}

// The fields land at offsets 0, 4, 8, 12, 16 and 24, the ones Parse reads, and the parameters
// begin at byte 32, which kHeaderSize has to equal.
std::vector<std::uint8_t> WeightsFile::Serialize(const Network& network) {
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    AppendLittle(out, kVersion, 4);
    AppendLittle(out, static_cast<std::uint64_t>(Network::kInputCount), 4);
    AppendLittle(out, static_cast<std::uint64_t>(network.HiddenCount()), 4);
    AppendLittle(out, network.trainedGames, 8);
    AppendLittle(out, network.trainingSeed, 8);
    for (const float value : network.Parameters()) {
        AppendLittle(out, FloatBits(value), 4);
    }
    // The checksum is computed before its own four bytes are appended, so it covers just what
    // stands before it.
    AppendLittle(out, Crc32(out), 4);
    return out;
}

Network WeightsFile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw WeightsError("strong weights: cannot open " + path);
    }
    // Never more than one byte beyond the largest weights file, so that any other file
    // is refused without being read whole.
    const std::size_t limit =
        kHeaderSize + 4 * Network::ParameterCountFor(Network::kMaxHidden) + kChecksumSize + 1;
    std::vector<std::uint8_t> bytes(limit);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
    // Cuts the buffer to what was read. A file shorter than the limit sets the stream's eof and
    // fail bits, which is the normal case here, so the test below asks for bad() alone.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    if (in.bad()) {
        throw WeightsError("strong weights: cannot read " + path);
    }
    // A full buffer means the file has at least one byte too many, since the limit is one above
    // the largest valid size.
    if (bytes.size() == limit) {
        throw WeightsError("strong weights: the file is larger than any weights file (over " +
                           std::to_string(limit - 1) + " bytes): " + path);
    }
    try {
        return Parse(bytes);
    } catch (const WeightsError& error) {
        // Parse knows only bytes, so the path is added here for the message.
        throw WeightsError(std::string(error.what()) + ": " + path);
    }
}

void WeightsFile::Save(const Network& network, const std::string& path) {
    const std::vector<std::uint8_t> bytes = Serialize(network);
    // The new content goes to a neighbouring file first, so a failed write leaves the weights at
    // `path` as they were.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Flushing before the test brings out errors of data still in the buffer. The test also
        // catches a file that could not be opened. The enclosing block closes the stream before
        // the rename.
        out.flush();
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
