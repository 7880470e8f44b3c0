// A blocking relay WebSocket client for tests: reads the challenge, binds with the
// allocation's key, sends and receives frames, and reports the close code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace bg::server::testing {

struct Frame {
    std::uint8_t type = 0;
    std::uint32_t peer = 0;
    std::string payload;
};

class RelayClient {
public:
    static constexpr std::uint8_t kBind = 0x02, kBound = 0x03, kData = 0x10, kConnected = 0x20,
                                  kDisconnected = 0x21, kPing = 0x30, kPong = 0x31,
                                  kDealRequest = 0x40, kDeal = 0x41, kRevealRequest = 0x42,
                                  kReveal = 0x43;

    // Connects and reads the server's challenge.
    explicit RelayClient(int port);
    ~RelayClient();

    // Sends BIND for `allocation` (an allocation answer); `keyOverride` signs with another key.
    void SendBind(const nlohmann::json& allocation, const std::string& keyOverride = "");
    // Binds and reads BOUND; answers the client id.
    std::uint32_t Bind(const nlohmann::json& allocation);
    // What BOUND carried: the commitment to the match's dice.
    const std::string& Commitment() const { return commitment_; }
    void Send(std::uint8_t type, std::uint32_t peer, const std::string& payload = "");
    void SendBytes(const std::string& bytes);
    // Writes `count` copies of one relay frame as WebSocket frames in a single write below
    // the WebSocket layer, to flood the relay quickly.
    void SendMany(std::uint8_t type, std::uint32_t peer, const std::string& payload,
                  std::size_t count);
    // The next frame; throws boost::system::system_error when the connection closes.
    Frame Read();
    // Reads until the server closes; answers the close code (0 when none was given).
    int ReadUntilClosed();
    void Close();
    // The server's WebSocket pings seen by the reads so far (each answered with a pong).
    int PingsReceived() const;

    static std::string Decode64(const std::string& text);
    static std::string Frame5(std::uint8_t type, std::uint32_t peer, const std::string& payload);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string nonce_;
    std::string commitment_;
};

}  // namespace bg::server::testing
