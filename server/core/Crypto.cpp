/*
 * Wraps OpenSSL's generator, digests and HMAC in functions that take string views and return byte
 * strings, and adds the text forms built on them. The functions share no state of their own.
 * RandomHex and RandomCode draw through RandomBytes, Base64Url rewrites the output of Base64, and
 * UuidText slices the output of Hex. Malformed typed codes and UUID texts come back as nullopt,
 * while a failing generator throws.
 */
#include "server/core/Crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace bg::server::crypto {

std::string RandomBytes(std::size_t count) {
    std::string out(count, '\0');
    if (count > 0 &&
        RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) {
        // Throwing keeps the zero-filled buffer from ever being returned as if it were random.
        throw std::runtime_error("random generator failed");
    }
    return out;
}

std::string RandomHex(std::size_t byteCount) {
    return Hex(RandomBytes(byteCount));
}

std::string RandomCode(std::size_t length) {
    // Rejection sampling keeps every character equally likely.
    const auto n = static_cast<unsigned>(kCodeAlphabet.size());
    // With the alphabet's 31 characters, 256 % 31 is 8, so limit is 248, which is 8 * 31. Bytes
    // 248 to 255 are dropped; keeping them would favour the first eight characters.
    const unsigned limit = 256 - 256 % n;
    std::string code;
    while (code.size() < length) {
        // Twice the needed bytes usually suffice in one round. The size check ignores the surplus,
        // and the outer loop draws again if too many bytes were rejected.
        for (unsigned char byte : RandomBytes(length * 2)) {
            if (byte < limit && code.size() < length) {
                code.push_back(kCodeAlphabet[byte % n]);
            }
        }
    }
    return code;
}

std::optional<std::string> NormalizeCode(std::string_view typed, std::size_t length) {
    if (typed.size() != length) {
        return std::nullopt;
    }
    std::string code(typed);
    for (char& c : code) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        // Runs after the upper-casing, so "k" passes as "K", while "0" or "o" is refused and not
        // mapped to a lookalike.
        if (kCodeAlphabet.find(c) == std::string_view::npos) {
            return std::nullopt;
        }
    }
    return code;
}

std::string Sha256(std::string_view data) {
    std::string out(SHA256_DIGEST_LENGTH, '\0');
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(),
           reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

std::string Sha1(std::string_view data) {
    std::string out(SHA_DIGEST_LENGTH, '\0');
    SHA1(reinterpret_cast<const unsigned char*>(data.data()), data.size(),
         reinterpret_cast<unsigned char*>(out.data()));
    return out;
}

std::string HmacSha256(std::string_view key, std::string_view data) {
    // Sized for the largest digest OpenSSL has; HMAC reports the real length, 32 bytes for
    // SHA-256, and the resize cuts the rest.
    std::string out(EVP_MAX_MD_SIZE, '\0');
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(),
         reinterpret_cast<unsigned char*>(out.data()), &length);
    out.resize(length);
    return out;
}

// Collects the differences of all bytes without stopping at the first one, so the time does not
// tell where two values part. Unequal lengths return early, so the length itself is not hidden.
bool ConstantTimeEqual(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return diff == 0;
}

std::string Base64(std::string_view bytes) {
    // EVP_EncodeBlock also writes a terminating NUL, hence the extra byte. For 20 bytes this is 4
    // * 7 + 1 = 29, and n comes back as 28.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()),
                                  static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::string Base64Url(std::string_view bytes) {
    std::string out = Base64(bytes);
    while (!out.empty() && out.back() == '=') {
        out.pop_back();
    }
    for (char& c : out) {
        if (c == '+') {
            c = '-';
        } else if (c == '/') {
            c = '_';
        }
    }
    return out;
}

std::string Hex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

// Expects exactly 16 bytes: longer input loses its tail, and with fewer than 10 substr throws
// std::out_of_range.
std::string UuidText(std::string_view bytes16) {
    const std::string hex = Hex(bytes16);
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" +
           hex.substr(16, 4) + "-" + hex.substr(20, 12);
}

std::optional<std::string> UuidBytes(std::string_view text) {
    if (text.size() != 36) {
        return std::nullopt;
    }
    std::string bytes;
    // The first digit of a pair waiting for its second; -1 means none waits. "7f" stores 7, then
    // pushes 7 * 16 + 15 = 127. The 36 characters less four dashes give 32 digits, so no half pair
    // is left over.
    int high = -1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') {
                return std::nullopt;
            }
            continue;
        }
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) {
            return std::nullopt;
        }
        if (high < 0) {
            high = digit;
        } else {
            bytes.push_back(static_cast<char>(high * 16 + digit));
            high = -1;
        }
    }
    return bytes;
}

}  // namespace bg::server::crypto
