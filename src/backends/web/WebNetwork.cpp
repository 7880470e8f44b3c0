/*
 * Carries HTTP requests and WebSocket traffic between the game and the browser. Browser callbacks
 * never call the game directly: they push closures onto ready_, and Poll runs them in order. A
 * socket's SocketState is shared by its Socket handle, the sockets_ map and the queued closures,
 * so it outlives whichever goes first. The detached and closed flags are tested when a closure
 * runs, not when it is queued, because an earlier handler in the same Poll may have dropped the
 * socket.
 */
#include "backends/web/WebNetwork.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <utility>
#include <vector>

namespace bg::platform::web {

// The socket's own handle: sends, closes and, when dropped, detaches from its state.
class WebNetwork::Socket : public WebSocket {
public:
    Socket(WebNetwork& network, std::shared_ptr<SocketState> state)
        : network_(network), state_(std::move(state)) {}
    ~Socket() override {
        // Silences closures already queued for this socket. The browser's later close event still
        // passes through QueueClose, which releases the handle without calling the game.
        state_->detached = true;
        if (!state_->closed) {
            state_->closed = true;
            emscripten_websocket_close(state_->socket, 1000, "");
        }
    }
    void Send(std::string message) override {
        if (state_->closed) {
            return;
        }
        unsigned short readyState = 0;
        emscripten_websocket_get_ready_state(state_->socket, &readyState);
        if (readyState != 1) {
            // Not open yet (or already closing): the browser would throw; keep the order by
            // queueing until the open arrives.
            pending_.push_back(std::move(message));
            FlushWhenOpen();
            return;
        }
        // The browser may have opened the socket before Poll has run the open handler. If "a" was
        // queued while connecting and "b" is sent in that gap, "a" must leave first.
        Flush();
        emscripten_websocket_send_binary(state_->socket, message.data(),
                                         static_cast<uint32_t>(message.size()));
    }
    void Close() override {
        if (state_->closed) {
            return;
        }
        Flush();
        emscripten_websocket_close(state_->socket, 1000, "");
    }
    void Abort() override {
        if (state_->closed) {
            return;
        }
        pending_.clear();
        // Not 1000: to the relay this is a connection lost, not a device that left.
        emscripten_websocket_close(state_->socket, 3000, "aborted");
        // The first QueueClose for a socket wins, so the game hears this reason and the close
        // event that follows finds no entry.
        network_.QueueClose(state_->socket, WebSocketClose{0, "connection aborted"});
    }
    void Flush() {
        for (std::string& message : pending_) {
            emscripten_websocket_send_binary(state_->socket, message.data(),
                                             static_cast<uint32_t>(message.size()));
        }
        pending_.clear();
    }

private:
    void FlushWhenOpen() {
        // The open handler is wrapped once so that queued messages leave before the game
        // hears of the open.
        if (wrapped_) {
            return;
        }
        wrapped_ = true;
        auto onOpen = std::move(state_->handlers.onOpen);
        // Captures `this`, which is valid only while the handle lives; the closure queued by
        // SocketOpened checks `detached` before calling it.
        state_->handlers.onOpen = [this, onOpen = std::move(onOpen)] {
            Flush();
            if (onOpen) {
                onOpen();
            }
        };
    }

    // Used by Abort alone, and held by reference: the network must still exist when Abort runs.
    WebNetwork& network_;
    std::shared_ptr<SocketState> state_;
    std::vector<std::string> pending_;
    bool wrapped_ = false;
};

WebNetwork::~WebNetwork() {
    for (auto& [socket, state] : sockets_) {
        emscripten_websocket_delete(socket);
    }
}

void WebNetwork::Poll() {
    // Handlers may queue more; those run in the next Poll.
    std::deque<std::function<void()>> ready;
    // Looping over a local deque keeps the iteration valid when a handler pushes to ready_.
    ready.swap(ready_);
    for (auto& run : ready) {
        run();
    }
}

void WebNetwork::Fetch(HttpRequest request, std::function<void(HttpResponse)> done) {
    auto pending = std::make_unique<PendingFetch>();
    pending->request = std::move(request);
    pending->done = std::move(done);
    pending->network = this;
    for (const auto& [name, value] : pending->request.headers) {
        pending->headerStrings.push_back(name);
        pending->headerStrings.push_back(value);
    }
    // Pointers are taken only once all the strings are in place, since a growing vector would move
    // them. One header gives name, value, nullptr: the null ends the list.
    for (const std::string& text : pending->headerStrings) {
        pending->headerPointers.push_back(text.c_str());
    }
    pending->headerPointers.push_back(nullptr);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // The init call zeroed the struct, so sparing the last byte keeps a long method name
    // terminated.
    std::strncpy(attr.requestMethod, pending->request.method.c_str(),
                 sizeof(attr.requestMethod) - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.requestHeaders = pending->headerPointers.data();
    attr.requestData = pending->request.body.data();
    attr.requestDataSize = pending->request.body.size();
    attr.onsuccess = &WebNetwork::FetchFinished;
    attr.onerror = &WebNetwork::FetchFinished;
    attr.userData = pending.get();
    if (emscripten_fetch(&attr, pending->request.url.c_str()) == nullptr) {
        auto finish = std::move(pending->done);
        // Even an immediate failure is reported from Poll, so `done` never runs inside Fetch.
        ready_.push_back([finish = std::move(finish)] {
            finish(HttpResponse{0, "", FetchFailure::Unreachable, kUnreachable});
        });
        return;
    }
    pending.release();  // owned by the browser's request until FetchFinished
}

// Serves both success and error, and takes back the ownership Fetch released. Status 0 means no
// HTTP answer came; a 404 has a status, so it is passed on with its body and no failure set. The
// body is copied before emscripten_fetch_close frees the data.
void WebNetwork::FetchFinished(emscripten_fetch_t* fetch) {
    std::unique_ptr<PendingFetch> pending(static_cast<PendingFetch*>(fetch->userData));
    HttpResponse response;
    response.status = fetch->status;
    if (fetch->status == 0) {
        response.failure = FetchFailure::Unreachable;
        response.error = kUnreachable;
    } else if (fetch->data != nullptr) {
        response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
    emscripten_fetch_close(fetch);
    WebNetwork* network = pending->network;
    network->ready_.push_back(
        [done = std::move(pending->done), response = std::move(response)] { done(response); });
}

std::unique_ptr<WebSocket> WebNetwork::OpenWebSocket(std::string url, WebSocketHandlers handlers) {
    auto state = std::make_shared<SocketState>();
    state->handlers = std::move(handlers);
    EmscriptenWebSocketCreateAttributes attributes;
    emscripten_websocket_init_create_attributes(&attributes);
    attributes.url = url.c_str();
    attributes.createOnMainThread = EM_TRUE;
    const EMSCRIPTEN_WEBSOCKET_T socket = emscripten_websocket_new(&attributes);
    if (socket <= 0) {
        state->closed = true;
        // `closed` is already true here so that Send and Close do nothing, which is why this
        // closure tests only `detached`.
        ready_.push_back([state] {
            if (!state->detached && state->handlers.onClose) {
                state->handlers.onClose(WebSocketClose{0, kUnreachable});
            }
        });
        return std::make_unique<Socket>(*this, state);
    }
    state->socket = socket;
    sockets_[socket] = state;
    emscripten_websocket_set_onopen_callback(socket, this, &WebNetwork::SocketOpened);
    emscripten_websocket_set_onmessage_callback(socket, this, &WebNetwork::SocketMessage);
    emscripten_websocket_set_onerror_callback(socket, this, &WebNetwork::SocketError);
    emscripten_websocket_set_onclose_callback(socket, this, &WebNetwork::SocketClosed);
    return std::make_unique<Socket>(*this, state);
}

EM_BOOL WebNetwork::SocketOpened(int, const EmscriptenWebSocketOpenEvent* event, void* self) {
    auto* network = static_cast<WebNetwork*>(self);
    const auto found = network->sockets_.find(event->socket);
    if (found == network->sockets_.end()) {
        return EM_TRUE;
    }
    std::shared_ptr<SocketState> state = found->second;
    network->ready_.push_back([state] {
        if (!state->detached && !state->closed && state->handlers.onOpen) {
            state->handlers.onOpen();
        }
    });
    return EM_TRUE;
}

EM_BOOL WebNetwork::SocketMessage(int, const EmscriptenWebSocketMessageEvent* event, void* self) {
    auto* network = static_cast<WebNetwork*>(self);
    const auto found = network->sockets_.find(event->socket);
    if (found == network->sockets_.end()) {
        return EM_TRUE;
    }
    std::shared_ptr<SocketState> state = found->second;
    std::string message(reinterpret_cast<const char*>(event->data), event->numBytes);
    // The text "hi" arrives as 3 bytes and is cut to 2; a binary frame ending in zero keeps it.
    if (event->isText && !message.empty() && message.back() == '\0') {
        message.pop_back();  // text frames arrive with a terminating zero
    }
    network->ready_.push_back([state, message = std::move(message)]() mutable {
        if (!state->detached && !state->closed && state->handlers.onMessage) {
            state->handlers.onMessage(std::move(message));
        }
    });
    return EM_TRUE;
}

EM_BOOL WebNetwork::SocketError(int, const EmscriptenWebSocketErrorEvent* event, void* self) {
    // The browser follows an error with a close event, which ends the socket.
    static_cast<WebNetwork*>(self)->QueueClose(event->socket, WebSocketClose{0, kUnreachable});
    return EM_TRUE;
}

EM_BOOL WebNetwork::SocketClosed(int, const EmscriptenWebSocketCloseEvent* event, void* self) {
    WebSocketClose close;
    if (event->wasClean) {
        close.code = event->code;  // the server's close frame
    } else {
        // A dropped connection typically shows code 1006, which goes into the text only;
        // `close.code` keeps its default.
        close.reason = "connection lost (code " + std::to_string(event->code) + ")";
    }
    static_cast<WebNetwork*>(self)->QueueClose(event->socket, std::move(close));
    return EM_TRUE;
}

void WebNetwork::QueueClose(EMSCRIPTEN_WEBSOCKET_T socket, WebSocketClose close) {
    const auto found = sockets_.find(socket);
    if (found == sockets_.end()) {
        return;
    }
    std::shared_ptr<SocketState> state = found->second;
    // Erasing the entry at once makes a second report, such as the close after an error, a no-op.
    // Messages queued earlier still reach the game, because `closed` is set only when the closure
    // below runs.
    sockets_.erase(found);
    ready_.push_back([state, socket, close = std::move(close)] {
        emscripten_websocket_delete(socket);
        const bool deliver = !state->detached && !state->closed;
        // Set before onClose is called: if the handler sends on the socket or destroys it, the
        // Socket methods see `closed` and leave the deleted handle alone.
        state->closed = true;
        if (deliver && state->handlers.onClose) {
            state->handlers.onClose(close);
        }
    });
}

}  // namespace bg::platform::web
