/*
 * Speaks the relay's binary protocol over a blocking WebSocket, one relay frame in each message.
 * The constructor connects and keeps the server's challenge, which is mixed into the MAC of a
 * later bind or resume, so nothing can be signed before it has been read. Binding and resuming
 * build on the same framing, sending and reading helpers, and they store the commitment and seat
 * secret they receive. SendMany goes round the WebSocket layer and writes hand-made frames to the
 * socket.
 */
#include "RelayClient.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <stdexcept>

namespace bg::server::testing {

namespace beast = boost::beast;
namespace net = boost::asio;
namespace websocket = beast::websocket;

struct RelayClient::Impl {
    net::io_context ioc;
    // Built on `ioc`, so it must stay declared after it: members are destroyed in reverse order
    // and the stream has to go first.
    websocket::stream<beast::tcp_stream> ws{ioc};
    int pings = 0;
};

RelayClient::RelayClient(int port) : impl_(std::make_unique<Impl>()) {
    beast::get_lowest_layer(impl_->ws).connect(net::ip::tcp::endpoint(
        net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
    impl_->ws.handshake("127.0.0.1", "/v1/relay/ws");
    impl_->ws.binary(true);
    impl_->ws.read_message_max(1 << 20);
    // Runs inside calls that read from the stream, so a ping goes uncounted while nobody reads.
    // The raw pointer stays good because Impl lives on the heap and owns the stream that holds
    // this callback.
    impl_->ws.control_callback(
        [impl = impl_.get()](websocket::frame_type kind, beast::string_view) {
            if (kind == websocket::frame_type::ping) {
                ++impl->pings;
            }
        });
    const Frame challenge = Read();
    if (challenge.type != 0x01 || challenge.payload.size() != 32) {
        throw std::runtime_error("no challenge");
    }
    nonce_ = challenge.payload;
}

// Defaulted here and not in the header, because unique_ptr can delete Impl only where the type is
// complete.
RelayClient::~RelayClient() = default;

std::string RelayClient::Decode64(const std::string& text) {
    std::string out(text.size(), '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()));
    if (n < 0) {
        throw std::runtime_error("bad base64");
    }
    // EVP_DecodeBlock counts padding as decoded zero bytes, so they are cut off here: 24
    // characters ending in "==" give 18 bytes, of which 16 are kept.
    std::size_t padding = 0;
    while (padding < text.size() && text[text.size() - 1 - padding] == '=') {
        ++padding;
    }
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

// The header is one type byte and the peer in four bytes, highest first: peer 258 becomes 00 00 01
// 02. Read() undoes this.
std::string RelayClient::Frame5(std::uint8_t type, std::uint32_t peer, const std::string& payload) {
    std::string frame(1, static_cast<char>(type));
    for (int shift = 24; shift >= 0; shift -= 8) {
        frame.push_back(static_cast<char>((peer >> shift) & 0xff));
    }
    return frame + payload;
}

std::string RelayClient::Mac(const std::string& key, const std::string& id,
                             const std::string& connection) const {
    // The nonce ties the MAC to this connection, so one computed for another challenge does not
    // match.
    const std::string message = "bg-relay-bind" + nonce_ + id + connection;
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &length);
    return std::string(reinterpret_cast<char*>(mac), length);
}

void RelayClient::SendBind(const nlohmann::json& allocation, const std::string& keyOverride,
                           int version) {
    const std::string id = Decode64(allocation.at("allocationIdBytes"));
    const std::string connection = Decode64(allocation.at("connectionData"));
    // The allocation's key is base64, but an override is taken as raw bytes.
    const std::string key = keyOverride.empty() ? Decode64(allocation.at("key")) : keyOverride;
    std::string payload = id + connection + Mac(key, id, connection);
    if (version > 0) {
        payload.push_back(static_cast<char>(version));
    }
    Send(kBind, 0, payload);
}

std::uint32_t RelayClient::Bind(const nlohmann::json& allocation, int version) {
    SendBind(allocation, "", version);
    const Frame bound = Read();
    if (bound.type != kBound) {
        throw std::runtime_error("not bound");
    }
    commitment_ = bound.payload;
    // Below version 2 no SEAT is awaited, as a second read could block or swallow the next frame;
    // `secret_` then keeps its old value.
    if (version < 2) {
        return bound.peer;
    }
    const Frame seat = Read();
    if (seat.type != kSeat || seat.payload.size() != 32) {
        throw std::runtime_error("no seat secret");
    }
    secret_ = seat.payload;
    return bound.peer;
}

void RelayClient::SendResume(const nlohmann::json& allocation, const std::string& secret,
                             std::uint32_t dealsSeen) {
    const std::string id = Decode64(allocation.at("allocationIdBytes"));
    const std::string connection = Decode64(allocation.at("connectionData"));
    std::string seen;
    for (int shift = 24; shift >= 0; shift -= 8) {
        seen.push_back(static_cast<char>((dealsSeen >> shift) & 0xff));
    }
    // The secret and the deal count follow the MAC and are not covered by it.
    Send(kResume, 0,
         id + connection + Mac(Decode64(allocation.at("key")), id, connection) + secret + seen);
}

std::vector<Frame> RelayClient::Resume(const nlohmann::json& allocation, const std::string& secret,
                                       std::uint32_t dealsSeen) {
    SendResume(allocation, secret, dealsSeen);
    std::vector<Frame> before;
    for (;;) {
        Frame frame = Read();
        if (frame.type == kResumed) {
            commitment_ = frame.payload;
            secret_ = secret;
            return before;
        }
        // These may arrive ahead of RESUMED and are handed back in order, so the caller can check
        // what was replayed.
        if (frame.type != kDeal && frame.type != kReveal && frame.type != kConnected &&
            frame.type != kAbsent) {
            throw std::runtime_error("not resumed: frame type " + std::to_string(frame.type));
        }
        before.push_back(std::move(frame));
    }
}

void RelayClient::Send(std::uint8_t type, std::uint32_t peer, const std::string& payload) {
    SendBytes(Frame5(type, peer, payload));
}

void RelayClient::SendBytes(const std::string& bytes) {
    impl_->ws.write(net::buffer(bytes));
}

void RelayClient::SendMany(std::uint8_t type, std::uint32_t peer, const std::string& payload,
                           std::size_t count) {
    const std::string frame = Frame5(type, peer, payload);
    // FIN + binary, masked with the zero key (the bytes stay as they are).
    std::string wire(1, static_cast<char>(0x82));
    // Lengths up to 125 fit in the second byte; 126 there announces a 16-bit length, highest byte
    // first. A payload of 4200 makes a frame of 4205 bytes, sent as 0x10 0x6d. This form holds at
    // most 65535.
    if (frame.size() < 126) {
        wire += static_cast<char>(0x80 | frame.size());
    } else {
        wire += static_cast<char>(0x80 | 126);
        wire += static_cast<char>(frame.size() >> 8);
        wire += static_cast<char>(frame.size() & 0xff);
    }
    wire += std::string(4, '\0') + frame;
    std::string bytes;
    bytes.reserve(wire.size() * count);
    for (std::size_t i = 0; i < count; ++i) {
        bytes += wire;
    }
    // Written beneath `ws`, so it must not overlap a Send() on the same client, or the bytes of
    // the two would mix.
    net::write(beast::get_lowest_layer(impl_->ws).socket(), net::buffer(bytes));
}

Frame RelayClient::Read() {
    beast::flat_buffer buffer;
    impl_->ws.read(buffer);
    const std::string bytes = beast::buffers_to_string(buffer.data());
    if (bytes.size() < 5) {
        throw std::runtime_error("short frame");
    }
    Frame frame;
    frame.type = static_cast<std::uint8_t>(bytes[0]);
    for (int i = 1; i < 5; ++i) {
        frame.peer =
            (frame.peer << 8) | static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(i)]);
    }
    frame.payload = bytes.substr(5);
    return frame;
}

int RelayClient::ReadUntilClosed() {
    try {
        for (;;) {
            Read();
        }
    } catch (const boost::system::system_error&) {
        return impl_->ws.reason().code;
    }
}

void RelayClient::Close() {
    impl_->ws.close(websocket::close_code::normal);
}

void RelayClient::Drop() {
    // Errors are ignored because the peer may already have closed the connection.
    boost::system::error_code ignored;
    beast::get_lowest_layer(impl_->ws).socket().shutdown(net::ip::tcp::socket::shutdown_both,
                                                         ignored);
    beast::get_lowest_layer(impl_->ws).socket().close(ignored);
}

int RelayClient::PingsReceived() const {
    return impl_->pings;
}

}  // namespace bg::server::testing
