// One device of a paced match through a cluster (relay_load match): it binds as a device
// that can resume (relay protocol 2), numbers its frames with the game's RelayLink, and
// when its connection is lost takes its seat back as the game does: at once on the relay a
// MOVE named, else again on its relay, and after two failures on the relay the API names,
// within the 60 s grace. The host sends stamped frames on the pacer, the client echoes
// them; the host checks their order and keeps the longest pause between two echoes.
#pragma once

#include <boost/beast/websocket.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <thread>
#include <vector>

#include "LoadSupport.h"
#include "online/RelayLink.h"

namespace bg::bench {

// Asks an API process, on a thread of its own, where an allocation's match is served now.
class RelayLocator {
public:
    using Answer = std::function<void(std::optional<tcp::endpoint>)>;
    RelayLocator();
    ~RelayLocator();
    void Ask(int apiPort, std::string allocationId, std::string token, Answer answer);

private:
    struct Question {
        int apiPort;
        std::string allocationId;
        std::string token;
        Answer answer;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::queue<Question> questions_;
    bool stopping_ = false;
    std::thread thread_;
};

struct MatchCounters {
    std::atomic<std::uint64_t> resumes{0};
    std::atomic<std::uint64_t> lost{0};  // devices whose seat was lost for good
    std::atomic<std::int64_t> longestPauseMicros{0};
};

class MatchPeer : public std::enable_shared_from_this<MatchPeer> {
public:
    struct Setup {
        nlohmann::json allocation;
        std::string token;
        int apiPort = 0;
        bool host = false;
        std::size_t payload = 32;
        double rate = 10;
    };
    MatchPeer(net::io_context& context, Setup setup, Stats& stats, MatchCounters& counters,
              std::atomic<int>& ready, RelayLocator& locator);

    void Start();
    bool Lost() const { return lost_.load(); }

    // The host's frames sent and echoes delivered.
    std::atomic<std::uint64_t> sent{0};
    std::atomic<std::uint64_t> delivered{0};

private:
    using Stream = boost::beast::websocket::stream<boost::beast::tcp_stream>;

    void Connect(const tcp::endpoint& relay);
    void Read(unsigned generation);
    void Handle(const std::string& bytes);
    void Say(const std::string& message);
    void Write(std::string frame);
    void DoWrite(unsigned generation);
    // The connection went (`closeCode`: the relay's, 0 without one).
    void OnLost(unsigned generation, int closeCode);
    void RetryIn(Clock::duration wait, const tcp::endpoint& relay);
    void GiveUp();

    net::io_context& context_;
    Setup setup_;
    Stats& stats_;
    MatchCounters& counters_;
    std::atomic<int>& ready_;
    RelayLocator& locator_;
    Pacer pacer_;
    net::steady_timer retry_;

    std::optional<Stream> ws_;
    unsigned generation_ = 0;
    boost::beast::flat_buffer buffer_;
    std::vector<std::string> queue_;
    tcp::endpoint relay_;
    std::optional<tcp::endpoint> moveTo_;
    std::string secret_;
    RelayLink link_;
    bool linked_ = false;
    bool countedReady_ = false;
    bool sending_ = false;
    int failures_ = 0;
    std::optional<Clock::time_point> lostAt_;
    std::uint64_t expected_ = 0;
    std::optional<Clock::time_point> lastEcho_;
    std::atomic<bool> lost_{false};
};

}  // namespace bg::bench
