// WebNetwork: the game's network in a browser: HTTP requests through the browser's fetch
// machinery (Emscripten's fetch API) and WebSocket connections through the browser's
// WebSocket. The browser calls back between frames; every result is queued and handed to
// the game inside Poll(), on the frame loop, as the interface promises.
#pragma once

#include <emscripten/websocket.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/Network.h"

struct emscripten_fetch_t;

namespace bg::platform::web {

class WebNetwork : public Network {
public:
    WebNetwork() = default;
    ~WebNetwork() override;
    WebNetwork(const WebNetwork&) = delete;
    WebNetwork& operator=(const WebNetwork&) = delete;

    void Poll() override;
    void Fetch(HttpRequest request, std::function<void(HttpResponse)> done) override;
    std::unique_ptr<WebSocket> OpenWebSocket(std::string url, WebSocketHandlers handlers) override;

    // The failure text of a request that got no answer (also when the page is offline).
    static constexpr const char* kUnreachable = "cannot reach the destination host";

    // What the browser reported about one socket; delivered in Poll.
    struct SocketState {
        EMSCRIPTEN_WEBSOCKET_T socket = 0;
        WebSocketHandlers handlers;
        bool detached = false;  // the handle is gone: nothing more is delivered
        bool closed = false;    // onClose was delivered (or is queued)
    };

private:
    class Socket;
    struct PendingFetch {
        HttpRequest request;
        std::vector<std::string> headerStrings;
        std::vector<const char*> headerPointers;
        std::function<void(HttpResponse)> done;
        WebNetwork* network = nullptr;
    };

    static void FetchFinished(emscripten_fetch_t* fetch);
    static EM_BOOL SocketOpened(int, const EmscriptenWebSocketOpenEvent* event, void* self);
    static EM_BOOL SocketMessage(int, const EmscriptenWebSocketMessageEvent* event, void* self);
    static EM_BOOL SocketError(int, const EmscriptenWebSocketErrorEvent* event, void* self);
    static EM_BOOL SocketClosed(int, const EmscriptenWebSocketCloseEvent* event, void* self);
    // Queues the end of a socket once; the browser's handle is released after delivery.
    void QueueClose(EMSCRIPTEN_WEBSOCKET_T socket, WebSocketClose close);

    std::deque<std::function<void()>> ready_;
    std::unordered_map<EMSCRIPTEN_WEBSOCKET_T, std::shared_ptr<SocketState>> sockets_;
};

}  // namespace bg::platform::web
