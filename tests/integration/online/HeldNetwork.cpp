/*
 * Wraps a real network so that a test can delay answers or simulate lost connectivity. Fetch and
 * OpenWebSocket pass through to the real network, or queue a failure while cut off. Poll drives
 * the real network first, then runs the queued failures, then the answers freed by Release. Queued
 * callbacks therefore run only inside Poll, never within the call that queued them.
 */
#include "HeldNetwork.h"

namespace bg::testing {

namespace {
const std::string kCutOff = "network cut off";
}  // namespace

// A real WebSocket the network can drop when it is cut.
class HeldNetwork::TrackedSocket final : public platform::WebSocket {
public:
    TrackedSocket(HeldNetwork& network, std::unique_ptr<platform::WebSocket> real)
        : network_(network), real_(std::move(real)) {
        // Registers a raw pointer that the destructor removes, so the HeldNetwork must outlive its
        // sockets.
        network_.open_.insert(this);
    }
    ~TrackedSocket() override { network_.open_.erase(this); }
    void Send(std::string message) override { real_->Send(std::move(message)); }
    void Close() override { real_->Close(); }
    void Abort() override { real_->Abort(); }

private:
    HeldNetwork& network_;
    std::unique_ptr<platform::WebSocket> real_;
};

// A WebSocket opened while cut off: it never opens. Once its handle is gone, no
// notification follows.
class HeldNetwork::DeadSocket final : public platform::WebSocket {
public:
    explicit DeadSocket(std::shared_ptr<bool> held) : held_(std::move(held)) {}
    ~DeadSocket() override { *held_ = false; }
    void Send(std::string) override {}
    void Close() override {}
    void Abort() override {}

private:
    std::shared_ptr<bool> held_;
};

std::unique_ptr<platform::WebSocket> HeldNetwork::OpenWebSocket(
    std::string url, platform::WebSocketHandlers handlers) {
    ++socketsOpened_;
    if (cut_) {
        auto held = std::make_shared<bool>(true);
        // The flag is shared with the DeadSocket, whose destructor clears it, so a handle dropped
        // before the next Poll gets no onClose.
        failures_.push_back([held, onClose = std::move(handlers.onClose)] {
            if (*held && onClose) {
                onClose(platform::WebSocketClose{0, kCutOff});
            }
        });
        return std::make_unique<DeadSocket>(held);
    }
    return std::make_unique<TrackedSocket>(
        *this, real_.OpenWebSocket(std::move(url), std::move(handlers)));
}

void HeldNetwork::Cut() {
    cut_ = true;
    // Iterates over a copy because destroying a socket during Abort erases it from open_, which
    // would invalidate the loop's iterator.
    const std::set<TrackedSocket*> open = open_;
    for (TrackedSocket* socket : open) {
        socket->Abort();
    }
}

void HeldNetwork::Fetch(platform::HttpRequest request,
                        std::function<void(platform::HttpResponse)> done) {
    if (cut_) {
        failures_.push_back([done = std::move(done)] {
            done(platform::HttpResponse{0, "", platform::FetchFailure::Unreachable, kCutOff});
        });
        return;
    }
    // An empty holdPart_ means no holding; without the first test, find("") would match every
    // address.
    const bool hold = !holdPart_.empty() && request.url.find(holdPart_) != std::string::npos;
    ++onTheirWay_;
    // Copies the address, since the request itself is moved into the real Fetch below.
    auto deliver = [this, url = request.url,
                    done = std::move(done)](platform::HttpResponse answer) {
        delivered_.push_back(url);
        done(std::move(answer));
    };
    if (!hold) {
        real_.Fetch(std::move(request), [this, deliver](platform::HttpResponse answer) {
            --onTheirWay_;
            deliver(std::move(answer));
        });
        return;
    }
    real_.Fetch(std::move(request), [this, deliver](platform::HttpResponse answer) {
        --onTheirWay_;
        // Checked again on arrival, as Release may have cleared holdPart_ since the request went
        // out.
        if (holdPart_.empty()) {
            deliver(std::move(answer));  // released while it was on its way
            return;
        }
        held_.push_back([deliver, answer = std::move(answer)] { deliver(answer); });
    });
}

std::size_t HeldNetwork::DeliveredCount(const std::string& urlPart) const {
    std::size_t count = 0;
    for (const std::string& url : delivered_) {
        count += url.find(urlPart) != std::string::npos ? 1 : 0;
    }
    return count;
}

void HeldNetwork::Release() {
    holdPart_.clear();
    released_ = true;
}

void HeldNetwork::Poll() {
    real_.Poll();
    // Takes the list out first, so a callback that fetches again while cut off queues its failure
    // for the next Poll instead of growing the vector being looped over.
    auto failures = std::move(failures_);
    failures_.clear();
    for (auto& fail : failures) {
        fail();
    }
    if (released_) {
        released_ = false;
        auto held = std::move(held_);
        held_.clear();
        for (auto& deliver : held) {
            deliver();
        }
    }
}

}  // namespace bg::testing
