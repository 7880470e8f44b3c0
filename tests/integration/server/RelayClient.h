// A blocking relay WebSocket client for tests: reads the challenge, binds with the
// allocation's key (or takes a held seat back with its secret), sends and receives frames,
// and reports the close code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace bg::server::testing {

struct Frame {
    std::uint8_t type = 0;
    std::uint32_t peer = 0;
    std::string payload;
};

class RelayClient {
public:
    static constexpr std::uint8_t kBind = 0x02, kBound = 0x03, kSeat = 0x04, kResume = 0x05,
                                  kResumed = 0x06, kData = 0x10, kConnected = 0x20,
                                  kDisconnected = 0x21, kAbsent = 0x22, kPing = 0x30, kPong = 0x31,
                                  kDealRequest = 0x40, kDeal = 0x41, kRevealRequest = 0x42,
                                  kReveal = 0x43, kMove = 0x50;

    // Connects and reads the server's challenge.
    explicit RelayClient(int port);
    ~RelayClient();

    // Sends BIND for `allocation` (an allocation answer); `keyOverride` signs with another key;
    // `version` > 0 adds the relay protocol version byte (2: the seat can be resumed).
    void SendBind(const nlohmann::json& allocation, const std::string& keyOverride = "",
                  int version = 0);
    // Binds and reads BOUND (and SEAT, from version 2); answers the client id.
    std::uint32_t Bind(const nlohmann::json& allocation, int version = 0);
    // What BOUND carried: the commitment to the match's dice; and SEAT: the seat secret.
    const std::string& Commitment() const { return commitment_; }
    const std::string& Secret() const { return secret_; }
    // Sends RESUME for `allocation`'s seat with `secret`, having seen `dealsSeen` deals.
    void SendResume(const nlohmann::json& allocation, const std::string& secret,
                    std::uint32_t dealsSeen);
    // Resumes and reads up to RESUMED; answers the frames before it (deals, the others).
    // Throws std::runtime_error when another frame type ends the reading (a MOVE).
    std::vector<Frame> Resume(const nlohmann::json& allocation, const std::string& secret,
                              std::uint32_t dealsSeen = 0);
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
    // Drops the TCP connection without a close frame, as a lost network does.
    void Drop();
    // The server's WebSocket pings seen by the reads so far (each answered with a pong).
    int PingsReceived() const;

    static std::string Decode64(const std::string& text);
    static std::string Frame5(std::uint8_t type, std::uint32_t peer, const std::string& payload);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string Mac(const std::string& key, const std::string& id,
                    const std::string& connection) const;

    std::string nonce_;
    std::string commitment_;
    std::string secret_;
};

}  // namespace bg::server::testing
