/*
 * Numbers outgoing messages, keeps them until the peer acknowledges them, and lets incoming ones
 * through in sequence. Send, Unacknowledged and TakeAcknowledgement build their bytes through
 * Payload, which also notes the acknowledgement as told, so a bare one goes out only when no later
 * payload has carried it or a repeat came.
 */
#include "online/RelayLink.h"

#include "protocol/RelayFrame.h"

namespace bg {

// lastAcknowledgedSent_ starts at 0, so a link restored with deliveries behind it offers an
// acknowledgement again.
RelayLink::RelayLink(State state)
    : lastSent_(state.lastSent),
      lastDelivered_(state.lastDelivered),
      kept_(state.kept.begin(), state.kept.end()) {
    // State has no byte total; without this recount the subtraction in Receive would wrap around.
    for (const auto& [number, message] : kept_) {
        keptBytes_ += message.size();
    }
}

std::string RelayLink::Payload(std::uint32_t number, std::string_view message) {
    lastAcknowledgedSent_ = lastDelivered_;
    repeatHeard_ = false;
    std::string payload = protocol::Uint32Bytes(number) + protocol::Uint32Bytes(lastDelivered_);
    payload.append(message);
    return payload;
}

std::optional<std::string> RelayLink::Send(std::string_view message) {
    // With 512 messages kept, the next one fails the link for good and takes no number.
    if (failed_ || kept_.size() >= kMaxKeptMessages ||
        keptBytes_ + message.size() > kMaxKeptBytes) {
        failed_ = true;
        return std::nullopt;
    }
    const std::uint32_t number = ++lastSent_;
    kept_.emplace_back(number, std::string(message));
    keptBytes_ += message.size();
    return Payload(number, message);
}

std::optional<std::string> RelayLink::Receive(std::string_view payload) {
    if (payload.size() < kHeaderBytes) {
        return std::nullopt;
    }
    const std::uint32_t number = protocol::ReadUint32(payload.substr(0, 4));
    const std::uint32_t acknowledged = protocol::ReadUint32(payload.substr(4, 4));
    // Acknowledgements are cumulative: with 4, 5 and 6 kept, one for 5 drops 4 and 5. Repeats and
    // bare acknowledgements count too, so this comes before the number is judged.
    while (!kept_.empty() && kept_.front().first <= acknowledged) {
        keptBytes_ -= kept_.front().second.size();
        kept_.pop_front();
    }
    if (number != 0 && number <= lastDelivered_) {
        // A repeat: the other has not heard the acknowledgement (lost with a connection).
        repeatHeard_ = true;
        return std::nullopt;
    }
    if (number != lastDelivered_ + 1) {
        return std::nullopt;  // an acknowledgement alone (0), or after a gap
    }
    lastDelivered_ = number;
    return std::string(payload.substr(kHeaderBytes));
}

std::optional<std::string> RelayLink::TakeAcknowledgement() {
    if (lastAcknowledgedSent_ == lastDelivered_ && !repeatHeard_) {
        return std::nullopt;
    }
    return Payload(0, {});
}

std::vector<std::string> RelayLink::Unacknowledged() {
    std::vector<std::string> payloads;
    payloads.reserve(kept_.size());
    for (const auto& [number, message] : kept_) {
        payloads.push_back(Payload(number, message));
    }
    return payloads;
}

RelayLink::State RelayLink::Save() const {
    return {lastSent_, lastDelivered_, {kept_.begin(), kept_.end()}};
}

}  // namespace bg
