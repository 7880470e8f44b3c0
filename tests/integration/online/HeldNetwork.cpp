/*
 * Passes every request to the real network at once; its answer then goes straight to the caller or
 * waits in a queue. Release only sets a flag, and the next Poll empties the queue in order of
 * arrival.
 */
#include "HeldNetwork.h"

namespace bg::testing {

void HeldNetwork::Fetch(platform::HttpRequest request,
                        std::function<void(platform::HttpResponse)> done) {
    // Fixed when the request goes out, so a later HoldAnswersTo misses requests already sent. An
    // empty part would match every address, hence the first test.
    const bool hold = !holdPart_.empty() && request.url.find(holdPart_) != std::string::npos;
    ++onTheirWay_;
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
    if (released_) {
        released_ = false;
        // Taken out first: a callback may send requests, and answers held meanwhile must not
        // change the list being walked.
        auto held = std::move(held_);
        held_.clear();
        for (auto& deliver : held) {
            deliver();
        }
    }
}

}  // namespace bg::testing
