#pragma once
// Network access for the game: asynchronous HTTP requests and WebSocket connections.
//
// Every completion and every WebSocket notification runs inside Poll(), which the frame
// loop calls once per frame on the main thread; nothing here ever calls back from another
// thread. The desktop backend (src/backends/net) implements it with Boost.Beast over Asio;
// a browser backend implements the same interface with fetch() and WebSocket.
//
// A request that got no answer says why in `HttpResponse::failure`, for callers to decide
// by; `HttpResponse::error` describes it for people (the log).

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace bg::platform {

struct HttpRequest {
    std::string method = "GET";
    std::string url;  // "http://host:port/path?query"
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
};

// Why a request got no answer.
enum class FetchFailure {
    None,         // an answer arrived, whatever its status
    Unreachable,  // the host could not be reached: name lookup, connection or TLS handshake
    Broken,       // the address was unusable, or the exchange broke after connecting
};

struct HttpResponse {
    int status = 0;                             // HTTP status; 0 when no answer arrived
    std::string body;                           // response body, as received
    FetchFailure failure = FetchFailure::None;  // why no answer arrived
    std::string error;                          // the failure in words; empty with an answer
};

// An open (or opening) WebSocket connection. Destroying the handle closes the connection
// after the messages already given to Send have gone out; no notification follows it.
class WebSocket {
public:
    virtual ~WebSocket() = default;
    // Queues one binary message; messages leave in the order given.
    virtual void Send(std::string message) = 0;
    // Closes after the queued messages have been written; `onClose` follows.
    virtual void Close() = 0;
    // Drops the connection at once without sending what is queued; `onClose` follows.
    virtual void Abort() = 0;
};

// How a WebSocket connection ended.
struct WebSocketClose {
    // The close code of the server's close frame (1000, 4006, ...); 0 when the connection
    // ended without one (lost, refused, never opened).
    int code = 0;
    // What went wrong; empty after a clean close.
    std::string reason;
};

struct WebSocketHandlers {
    std::function<void()> onOpen;
    std::function<void(std::string message)> onMessage;
    // Called once when the connection ends for any reason (also when it never opened).
    std::function<void(WebSocketClose close)> onClose;
};

class Network {
public:
    virtual ~Network() = default;
    // Runs every completion that is ready, on the calling thread; never blocks.
    virtual void Poll() = 0;
    // Sends one request; `done` runs in a later Poll() with the response or the failure.
    virtual void Fetch(HttpRequest request, std::function<void(HttpResponse)> done) = 0;
    // Opens a WebSocket to "ws://host:port/path"; notifications run in later Poll() calls.
    virtual std::unique_ptr<WebSocket> OpenWebSocket(std::string url,
                                                     WebSocketHandlers handlers) = 0;
};

}  // namespace bg::platform
