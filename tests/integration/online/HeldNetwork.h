#pragma once
// The real network with answers a test may hold back: requests go out at once, but the
// answers of the held ones reach the caller only when the test releases them. Lets a
// test decide what the service has done before a device learns of an answer. It can also
// cut the device off, as a tunnel or a lost network does.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Network.h"

namespace bg::testing {

class HeldNetwork final : public platform::Network {
public:
    explicit HeldNetwork(platform::Network& real) : real_(real) {}

    // Answers to requests whose address contains `urlPart` are held from now on.
    void HoldAnswersTo(std::string urlPart) { holdPart_ = std::move(urlPart); }
    // Stops holding; the held answers are delivered in the next Poll, as real ones are, and
    // those still on their way when they arrive.
    void Release();
    std::size_t HeldCount() const { return held_.size(); }
    // Requests whose answers have not come back yet (a held answer has come back).
    std::size_t OnTheirWay() const { return onTheirWay_; }
    // How many answers to addresses containing `urlPart` have reached their callers.
    std::size_t DeliveredCount(const std::string& urlPart) const;
    // Cuts the device off: its open WebSockets drop (without a close), and until Mend()
    // every new one and every request fails as unreachable, in the next Poll.
    void Cut();
    void Mend() { cut_ = false; }
    // WebSockets opened so far (the relay connections a device made).
    int SocketsOpened() const { return socketsOpened_; }

    void Poll() override;
    void Fetch(platform::HttpRequest request,
               std::function<void(platform::HttpResponse)> done) override;
    std::unique_ptr<platform::WebSocket> OpenWebSocket(
        std::string url, platform::WebSocketHandlers handlers) override;

private:
    class TrackedSocket;
    class DeadSocket;

    platform::Network& real_;
    std::string holdPart_;
    std::vector<std::function<void()>> held_;
    std::vector<std::string> delivered_;  // the address of every answer handed over
    bool released_ = false;
    std::size_t onTheirWay_ = 0;
    bool cut_ = false;
    std::vector<std::function<void()>> failures_;  // delivered in the next Poll
    std::set<TrackedSocket*> open_;
    int socketsOpened_ = 0;
};

}  // namespace bg::testing
