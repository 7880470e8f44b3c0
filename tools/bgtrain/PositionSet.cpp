/*
 * Converts labelled positions to and from one checked block of bytes. Save builds the whole file
 * in memory, ends it with a checksum and puts it in place by a rename; Load reads everything and
 * tests it before decoding the first record. The two must go through the fields in the same order
 * and with the same widths, as the file holds no field names.
 */
#include "PositionSet.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "rules/strong/LittleEndian.h"
#include "rules/strong/WeightsFile.h"

namespace bg {

namespace {

constexpr char kMagic[4] = {'B', 'G', 'P', 'S'};
constexpr std::uint32_t kVersion = 1;
constexpr std::size_t kHeaderSize = 16;
// The position is copied as raw memory, so the size and layout of MoverPosition are part of the
// file format. The five chances take 4 bytes each.
constexpr std::size_t kRecordSize = sizeof(MoverPosition) + 5 * 4;

void Append(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

}  // namespace

// This order is also the order in the file and the one Outcomes and the training targets index by,
// so it can only change in all of them together. The values are narrowed from double to float.
void LabelledPosition::Set(const GameOutcomes& outcomes) {
    chances = {static_cast<float>(outcomes.win), static_cast<float>(outcomes.winGammon),
               static_cast<float>(outcomes.winBackgammon), static_cast<float>(outcomes.loseGammon),
               static_cast<float>(outcomes.loseBackgammon)};
}

GameOutcomes LabelledPosition::Outcomes() const {
    return {chances[0], chances[1], chances[2], chances[3], chances[4]};
}

void PositionSet::Save(const std::vector<LabelledPosition>& positions, const std::string& path) {
    std::vector<std::uint8_t> out;
    out.reserve(kHeaderSize + positions.size() * kRecordSize + 4);
    Append(out, kMagic, sizeof kMagic);
    AppendLittle(out, kVersion, 4);
    AppendLittle(out, positions.size(), 8);
    for (const LabelledPosition& p : positions) {
        Append(out, &p.position, sizeof p.position);
        for (const float c : p.chances) {
            // Copying the bits gives the float's exact pattern as an integer, which can then be
            // written in a fixed byte order.
            std::uint32_t bits;
            std::memcpy(&bits, &c, sizeof bits);
            AppendLittle(out, bits, 4);
        }
    }
    // The checksum is computed before its own four bytes are appended, so it covers everything
    // ahead of them.
    AppendLittle(out, WeightsFile::Crc32(out), 4);
    const std::string temporary = path + ".tmp";
    {
        // The inner scope closes the stream before the rename below. A failed write throws first,
        // so a file already at `path` keeps its old content.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(out.data()),
                   static_cast<std::streamsize>(out.size()));
        if (!file) {
            throw std::runtime_error("cannot write " + temporary);
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        throw std::runtime_error("cannot replace " + path);
    }
}

std::vector<LabelledPosition> PositionSet::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("positions: cannot open " + path);
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    const auto refused = [&path](const std::string& why) {
        return std::runtime_error("positions: " + why + ": " + path);
    };
    // Twenty bytes is the length of an empty set: 16 of header and 4 of checksum. Testing the size
    // first keeps the fixed-offset reads below inside the buffer.
    if (bytes.size() < kHeaderSize + 4 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        throw refused("not a position file");
    }
    if (ReadLittle(bytes, 4, 4) != kVersion) {
        throw refused("another version");
    }
    const std::uint64_t count = ReadLittle(bytes, 8, 8);
    // Ten positions, for example, must give 16 + 10 * 48 + 4 = 500 bytes; a file cut short fails
    // here.
    if (bytes.size() != kHeaderSize + count * kRecordSize + 4) {
        throw refused("the file is not as long as its count says");
    }
    const std::size_t body = bytes.size() - 4;
    if (WeightsFile::Crc32(std::span(bytes).first(body)) != ReadLittle(bytes, body, 4)) {
        throw refused("the file is damaged (its checksum does not match)");
    }
    std::vector<LabelledPosition> positions(count);
    std::size_t at = kHeaderSize;
    for (LabelledPosition& p : positions) {
        std::memcpy(&p.position, bytes.data() + at, sizeof p.position);
        at += sizeof p.position;
        for (float& c : p.chances) {
            const auto bits = static_cast<std::uint32_t>(ReadLittle(bytes, at, 4));
            std::memcpy(&c, &bits, sizeof c);
            at += 4;
        }
    }
    return positions;
}

}  // namespace bg
