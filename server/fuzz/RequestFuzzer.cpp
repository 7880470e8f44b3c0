// libFuzzer target: raw bytes through the HTTP request parser (with the server's limits)
// and the whole API, and through the relay frame parser. Nothing may crash, hang or leak.
// The header "Authorization: Bearer T" is swapped for a real token so the fuzzer also
// reaches the handlers behind sign-in.
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "protocol/RelayFrame.h"
#include "server/app/Api.h"
#include "server/core/Log.h"
#include "server/core/ManualClock.h"
#include "server/relay/WebSocketFrames.h"
#include "server/store/MemoryStore.h"

namespace {

using namespace bg::server;
namespace http = boost::beast::http;

struct Harness {
    Harness()
        : clock(1'800'000'000'000),
          context(clock, store, metrics, Limits{1e9, 1e9, 1e9, 1000, 1000, 1000}, RelayEndpoint{}),
          hub(store, clock, "127.0.0.1:7350"),
          api(context, hub, &clock, [] {}) {
        Log::SetLevel(LogLevel::Error);
        ApiRequest signIn{"POST", "/v1/auth/anonymous", "", "", "127.0.0.1", "", ""};
        const auto body = nlohmann::json::parse(api.Handle(signIn).body);
        token = "Bearer " + body["token"].get<std::string>();
    }

    ManualClock clock;
    MemoryStore store;
    Metrics metrics;
    ServiceContext context;
    RelayHub hub;
    Api api;
    std::string token;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A fresh service now and then, so state (tokens, lobbies) does not pile up.
    static std::unique_ptr<Harness> fresh;
    static int runs = 0;
    if (runs++ % 5000 == 0) {
        fresh = std::make_unique<Harness>();
    }
    Harness& harness = *fresh;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    if (auto frame = bg::protocol::RelayFrame::ParseFromClient(bytes)) {
        std::string copy = bg::protocol::BuildFrame(frame->type, frame->peer, frame->payload);
        bg::protocol::WriteHeader(copy.data(), frame->type, 7);
    }
    // The relay's WebSocket frames: a header read never claims more than the bytes hold.
    const auto head = websocket::ReadClientHeader(bytes, bg::protocol::RelayFrame::kMaxFrameBytes);
    if (head.status == websocket::HeaderRead::Status::Frame &&
        head.frame.headerBytes + head.frame.payloadBytes <= bytes.size()) {
        std::string payload = bytes.substr(head.frame.headerBytes, head.frame.payloadBytes);
        websocket::Unmask(payload.data(), payload.size(), head.frame.mask);
        if (head.frame.opcode == websocket::Opcode::Close) {
            websocket::CloseCodeOf(payload);
        }
    }

    http::request_parser<http::string_body> parser;
    parser.body_limit(16 * 1024);
    parser.header_limit(8 * 1024);
    parser.eager(true);
    boost::beast::error_code ec;
    parser.put(boost::asio::buffer(bytes), ec);
    if (ec || !parser.is_done()) {
        return 0;
    }
    auto request = parser.release();
    std::string authorization(request[http::field::authorization]);
    if (authorization == "Bearer T") {
        authorization = harness.token;
    }
    const std::string target(request.target());
    const std::size_t mark = std::min(target.size(), target.find('?'));
    ApiRequest apiRequest{std::string(request.method_string()),
                          target.substr(0, mark),
                          authorization,
                          request.body(),
                          "127.0.0.1",
                          target.substr(std::min(target.size(), mark + 1)),
                          std::string(request[http::field::accept_language])};
    const ApiResponse response = harness.api.Handle(apiRequest);
    if (response.status == 500) {
        __builtin_trap();  // a handler fault; 503 (capacity) is a fair answer
    }
    return 0;
}
