#pragma once
// RelayLink: the delivery of this device's messages to one other device of the match, and of
// that device's messages here, once each and in order, across lost connections and relay
// processes. Inside every DATA payload: the message's sequence number (1, 2, 3, ... per
// direction; 0 for an acknowledgement alone), the number of the last message delivered here
// from the other device (the acknowledgement), both unsigned 32-bit big-endian, then the
// message. A sent message is kept until the other device acknowledges it, and sent again
// after a resume; a received one is delivered only when it is the next in order (a repeat or
// one after a gap is dropped: the gap comes again from the sender). Plain logic, no I/O.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bg {

class RelayLink {
public:
    static constexpr std::size_t kHeaderBytes = 8;
    // What one link keeps unacknowledged at most; beyond it the link has failed (the other
    // device has been away far longer than a resume allows).
    static constexpr std::size_t kMaxKeptMessages = 512;
    static constexpr std::size_t kMaxKeptBytes = 128 * 1024;

    // What a restarted process needs to carry the link on.
    struct State {
        std::uint32_t lastSent = 0;
        std::uint32_t lastDelivered = 0;
        std::vector<std::pair<std::uint32_t, std::string>> kept;  // number, message
        bool operator==(const State&) const = default;
    };

    RelayLink() = default;
    explicit RelayLink(State state);

    // The DATA payload of a new message, which is kept until acknowledged; nullopt when the
    // link keeps too much already (it has failed).
    std::optional<std::string> Send(std::string_view message);
    // A DATA payload from the other device: its acknowledgement is taken, and the message is
    // answered when it is the next to deliver (nullopt otherwise, and for malformed ones).
    std::optional<std::string> Receive(std::string_view payload);
    // An acknowledgement alone, when something delivered has not been acknowledged in a
    // payload sent since, or a repeat came (the other missed the acknowledgement); nullopt
    // otherwise.
    std::optional<std::string> TakeAcknowledgement();
    // Every kept message as a payload carrying the acknowledgement now, to send again.
    std::vector<std::string> Unacknowledged();

    bool Failed() const { return failed_; }
    State Save() const;

private:
    std::string Payload(std::uint32_t number, std::string_view message);

    std::uint32_t lastSent_ = 0;
    std::uint32_t lastDelivered_ = 0;
    std::uint32_t lastAcknowledgedSent_ = 0;  // the acknowledgement we last told the other
    bool repeatHeard_ = false;
    std::deque<std::pair<std::uint32_t, std::string>> kept_;
    std::size_t keptBytes_ = 0;
    bool failed_ = false;
};

}  // namespace bg
