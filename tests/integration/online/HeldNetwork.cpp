#include "HeldNetwork.h"

namespace bg::testing {

void HeldNetwork::Fetch(platform::HttpRequest request,
                        std::function<void(platform::HttpResponse)> done) {
    if (holdPart_.empty() || request.url.find(holdPart_) == std::string::npos) {
        real_.Fetch(std::move(request), std::move(done));
        return;
    }
    real_.Fetch(std::move(request), [this, done = std::move(done)](platform::HttpResponse answer) {
        held_.push_back([done, answer = std::move(answer)] { done(answer); });
    });
}

void HeldNetwork::Release() {
    holdPart_.clear();
    released_ = true;
}

void HeldNetwork::Poll() {
    real_.Poll();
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
