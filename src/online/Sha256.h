#pragma once
// SHA-256 and HMAC-SHA256 in plain C++, used to prove knowledge of the relay key when a
// connection binds to its allocation (portable to every build, no crypto library needed).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace bg {

class Sha256 {
public:
    using Digest = std::array<std::uint8_t, 32>;

    Sha256();
    void Update(std::string_view bytes);
    Digest Finish();

    static Digest Hash(std::string_view bytes);
    static Digest Hmac(std::string_view key, std::string_view message);

private:
    void Block(const std::uint8_t* block);

    std::array<std::uint32_t, 8> state_;
    std::array<std::uint8_t, 64> buffer_{};
    std::size_t bufferSize_ = 0;
    std::uint64_t totalBytes_ = 0;
};

}  // namespace bg
