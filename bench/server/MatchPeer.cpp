/*
 * Plays one device of a match over a websocket and keeps its seat through lost connections, with a
 * helper thread that asks the API where a match is served. Connect opens a stream, Read passes
 * each message to Handle, and Handle answers the challenge, tracks the seat and echoes or measures
 * data. A failure goes to OnLost, which gives up or leads through RetryIn to a new Connect.
 * generation_ ties handlers to their stream: it moves on at each Connect and each loss, so late
 * handlers do nothing. Once lost_ is set, the device neither sends nor reconnects.
 */
#include "MatchPeer.h"

#include <openssl/hmac.h>

#include <cstdio>

#include "protocol/RelayFrame.h"

namespace bg::bench {

namespace websocket = boost::beast::websocket;

namespace {

// Counted from the first loss of a row and tested only when another loss is reported, so an
// attempt under way is not cut short.
constexpr auto kGrace = std::chrono::seconds(60);
// Unless a move was named, the first two losses of a row go back to the known relay, and from the
// third on the locator is asked.
constexpr int kFailuresBeforeAsking = 2;

Clock::duration RetryDelay(int failures) {
    using std::chrono::milliseconds;
    // As the game's transport: at once, then a quarter, then every half second.
    return failures == 0 ? milliseconds(0) : failures == 1 ? milliseconds(250) : milliseconds(500);
}

// The seat is not taken back after these: the other left (1000) or a refusal.
bool EndsTheSeat(int code) {
    return code == 1000 || (code >= 4001 && code <= 4007);
}

// The last colon splits address and port. Without a colon, or with an address that does not parse,
// the result is empty, and OnLost goes on as if no move had been named.
std::optional<tcp::endpoint> ParseEndpoint(std::string_view text) {
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    boost::system::error_code ec;
    const auto address = net::ip::make_address(std::string(text.substr(0, colon)), ec);
    if (ec) {
        return std::nullopt;
    }
    return tcp::endpoint(
        address, static_cast<unsigned short>(std::stoi(std::string(text.substr(colon + 1)))));
}

tcp::endpoint RelayOf(const nlohmann::json& allocation) {
    return tcp::endpoint(net::ip::make_address(std::string(allocation["relay"]["ipv4"])),
                         allocation["relay"]["port"].get<unsigned short>());
}

}  // namespace

// ---- the locator

RelayLocator::RelayLocator() : thread_([this] { Run(); }) {}

// Waits for a request under way to finish; questions still queued are dropped without an answer.
RelayLocator::~RelayLocator() {
    {
        // Set under the lock, so that Run cannot test the flag, miss the change and sleep through
        // the notification.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void RelayLocator::Ask(int apiPort, std::string allocationId, std::string token, Answer answer) {
    {
        std::lock_guard lock(mutex_);
        questions_.push({apiPort, std::move(allocationId), std::move(token), std::move(answer)});
    }
    wake_.notify_one();
}

// The thread may start before the constructor returns; thread_ is declared last, so the members
// used here already exist.
void RelayLocator::Run() {
    for (;;) {
        Question question;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !questions_.empty(); });
            if (stopping_) {
                return;
            }
            // Moved out under the lock, which is released before the HTTP call, so that Ask does
            // not wait for the network.
            question = std::move(questions_.front());
            questions_.pop();
        }
        std::optional<tcp::endpoint> where;
        // A failed connection or a status of 300 or above throws. The answer is still called, with
        // no endpoint, because the peer makes no further attempt until it hears back.
        try {
            Http api(question.apiPort);
            const auto answer =
                api.Send("GET", "/v1/relay/allocations/" + question.allocationId + "/relay", "",
                         question.token);
            where = RelayOf(answer);
        } catch (const std::exception&) {
        }
        question.answer(where);
    }
}

// ---- one device

MatchPeer::MatchPeer(net::io_context& context, Setup setup, Stats& stats, MatchCounters& counters,
                     std::atomic<int>& ready, RelayLocator& locator)
    : context_(context),
      setup_(std::move(setup)),
      stats_(stats),
      counters_(counters),
      ready_(ready),
      locator_(locator),
      pacer_(context, setup_.rate > 0 ? setup_.rate : 1, stats.sending),
      retry_(context),
      relay_(RelayOf(setup_.allocation)) {}

void MatchPeer::Start() {
    net::post(context_, [self = shared_from_this()] { self->Connect(self->relay_); });
}

// Starts over with a new stream: what was queued or half read for the earlier one is dropped. The
// given relay becomes the one that later retries go to.
void MatchPeer::Connect(const tcp::endpoint& relay) {
    relay_ = relay;
    linked_ = false;
    queue_.clear();
    buffer_.consume(buffer_.size());
    ws_.emplace(context_);
    const unsigned generation = ++generation_;
    boost::beast::get_lowest_layer(*ws_).expires_after(std::chrono::seconds(5));
    boost::beast::get_lowest_layer(*ws_).async_connect(
        relay, [self = shared_from_this(), generation](boost::beast::error_code ec) {
            if (generation != self->generation_) {
                return;
            }
            if (ec) {
                return self->OnLost(generation, 0);
            }
            auto& lowest = boost::beast::get_lowest_layer(*self->ws_);
            // The deadline is for the connect alone; left in place it would also end the
            // websocket's later reads and writes.
            lowest.expires_never();
            lowest.socket().set_option(tcp::no_delay(true));
            self->ws_->async_handshake("127.0.0.1", "/v1/relay/ws",
                                       [self, generation](boost::beast::error_code ec) {
                                           if (generation != self->generation_) {
                                               return;
                                           }
                                           if (ec) {
                                               return self->OnLost(generation, 0);
                                           }
                                           self->ws_->binary(true);
                                           self->Read(generation);
                                       });
        });
}

void MatchPeer::Read(unsigned generation) {
    ws_->async_read(
        buffer_, [self = shared_from_this(), generation](boost::beast::error_code ec, std::size_t) {
            if (generation != self->generation_) {
                return;
            }
            if (ec) {
                // Only a close frame brings a code. Any other failure becomes 0, which EndsTheSeat
                // does not match, so it is retried.
                const int code = ec == websocket::error::closed ? self->ws_->reason().code : 0;
                return self->OnLost(generation, code);
            }
            const std::string bytes = boost::beast::buffers_to_string(self->buffer_.data());
            // The next read appends to this buffer, so without this its message would follow the
            // present one's bytes.
            self->buffer_.consume(self->buffer_.size());
            self->Handle(bytes);
            if (generation == self->generation_) {
                self->Read(generation);
            }
        });
}

void MatchPeer::Handle(const std::string& bytes) {
    const auto frame = protocol::RelayFrame::Parse(bytes);
    if (!frame) {
        return;
    }
    using protocol::FrameType;
    const std::uint32_t other = setup_.host ? 1 : 0;
    switch (frame->type) {
        case FrameType::Challenge: {
            const std::string id = Decode64(setup_.allocation["allocationIdBytes"]);
            const std::string conn = Decode64(setup_.allocation["connectionData"]);
            const std::string key = Decode64(setup_.allocation["key"]);
            const std::string message = protocol::BindMessage(frame->payload, id, conn);
            unsigned char mac[EVP_MAX_MD_SIZE];
            unsigned int n = 0;
            // Proves that the device has the key without sending it; n comes back as 32, the
            // length of a SHA-256 MAC.
            HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
                 reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &n);
            const std::string bind = id + conn + std::string(reinterpret_cast<char*>(mac), n);
            // The secret comes with the Seat frame. A connection lost before that binds afresh;
            // later ones resume the seat.
            if (secret_.empty()) {
                Write(protocol::BuildFrame(
                    FrameType::Bind, 0,
                    bind + static_cast<char>(protocol::RelayFrame::kResumableVersion)));
            } else {
                Write(protocol::BuildFrame(FrameType::Resume, 0,
                                           bind + secret_ + protocol::Uint32Bytes(0)));
            }
            return;
        }
        case FrameType::Bound:
            linked_ = true;
            // A device can be bound twice if it had no secret yet when its connection went, but it
            // counts as ready once.
            if (!countedReady_) {
                countedReady_ = true;
                ready_.fetch_add(1);
            }
            return;
        case FrameType::Seat:
            secret_ = std::string(frame->payload);
            return;
        case FrameType::Resumed:
            linked_ = true;
            // The row of losses ends here and not at the connect, so a relay that accepts
            // connections without resuming the seat still uses up the grace period.
            failures_ = 0;
            lostAt_.reset();
            counters_.resumes.fetch_add(1);
            for (const std::string& payload : link_.Unacknowledged()) {
                Write(protocol::BuildFrame(FrameType::Data, other, payload));
            }
            return;
        case FrameType::Connected:
            // Connected can come again, and a second start would break the pacer's schedule. The
            // client never sets sending_, so it takes the other branch.
            if (setup_.host && !sending_) {
                sending_ = true;
                pacer_.Start([self = shared_from_this()] {
                    self->Say(Stamp(self->setup_.payload, self->sent.fetch_add(1)));
                });
            } else if (linked_) {
                for (const std::string& payload : link_.Unacknowledged()) {
                    Write(protocol::BuildFrame(FrameType::Data, other, payload));
                }
            }
            return;
        case FrameType::Disconnected:
            GiveUp();  // the other device left for good
            return;
        case FrameType::Move:
            // Only noted here; OnLost follows it when this connection ends.
            moveTo_ = ParseEndpoint(frame->payload);
            return;
        case FrameType::Data: {
            const auto message = link_.Receive(frame->payload);
            if (!message) {
                return;
            }
            if (!setup_.host) {
                Say(*message);  // the echo
                return;
            }
            // The expected number rises by one for each echo, whatever came: echoes 0, 1, 3, 4
            // meet 0, 1, 2, 3 and count two desyncs for one gap.
            if (SeqOf(*message) != expected_++) {
                stats_.desyncs.fetch_add(1);
            }
            delivered.fetch_add(1);
            stats_.Record(StampOf(*message), 2);
            const auto now = Clock::now();
            // The last echo's time is also kept outside the measured period, so the first pause
            // measured may have begun before it.
            if (lastEcho_ && stats_.measuring.load(std::memory_order_relaxed)) {
                const auto gap =
                    std::chrono::duration_cast<std::chrono::microseconds>(now - *lastEcho_).count();
                std::int64_t longest = counters_.longestPauseMicros.load();
                // A failed exchange reloads longest, so the loop ends once this gap is stored or
                // another peer has stored one at least as long.
                while (gap > longest &&
                       !counters_.longestPauseMicros.compare_exchange_weak(longest, gap)) {
                }
            }
            lastEcho_ = now;
            return;
        }
        default:
            return;
    }
}

void MatchPeer::Say(const std::string& message) {
    // The pacer has no stop and keeps calling after the seat is lost; this is what silences it.
    if (lost_) {
        return;
    }
    const auto payload = link_.Send(message);
    if (!payload) {
        GiveUp();
        return;
    }
    // While unlinked nothing is written; after Resumed, Handle sends whatever link_ lists as
    // unacknowledged.
    if (linked_) {
        Write(protocol::BuildFrame(protocol::FrameType::Data, setup_.host ? 1 : 0, *payload));
    }
}

void MatchPeer::Write(std::string frame) {
    queue_.push_back(std::move(frame));
    // A longer queue means that a write is under way, whose handler carries on with the rest; the
    // websocket allows one write at a time.
    if (queue_.size() == 1) {
        DoWrite(generation_);
    }
}

void MatchPeer::DoWrite(unsigned generation) {
    ws_->async_write(net::buffer(queue_.front()), [self = shared_from_this(), generation](
                                                      boost::beast::error_code ec, std::size_t) {
        // A late handler must not touch the queue, whose front may by now belong to the new
        // stream.
        if (generation != self->generation_ || ec) {
            return;  // the read reports the loss
        }
        self->queue_.erase(self->queue_.begin());
        if (!self->queue_.empty()) {
            self->DoWrite(generation);
        }
    });
}

void MatchPeer::OnLost(unsigned generation, int closeCode) {
    if (generation != generation_ || lost_) {
        return;
    }
    ++generation_;  // the old stream's handlers are done
    linked_ = false;
    queue_.clear();
    if (EndsTheSeat(closeCode)) {
        GiveUp();
        return;
    }
    const auto now = Clock::now();
    if (!lostAt_) {
        lostAt_ = now;
        failures_ = 0;
    } else if (now - *lostAt_ > kGrace) {
        GiveUp();
        return;
    }
    // A move is used once and not counted as a failure, so if the target fails too, the retries
    // there begin with the delay for the count so far.
    if (moveTo_) {
        const tcp::endpoint target = *moveTo_;
        moveTo_.reset();
        RetryIn(Clock::duration::zero(), target);
        return;
    }
    const int failures = failures_++;
    if (failures >= kFailuresBeforeAsking) {
        locator_.Ask(setup_.apiPort, setup_.allocation["allocationId"], setup_.token,
                     [self = shared_from_this(), failures](std::optional<tcp::endpoint> where) {
                         // The answer runs on the locator's thread, so it is posted back to the
                         // context that runs the peer's handlers. Without an endpoint the last
                         // relay is tried again.
                         net::post(self->context_, [self, where, failures] {
                             self->RetryIn(RetryDelay(failures), where.value_or(self->relay_));
                         });
                     });
        return;
    }
    RetryIn(RetryDelay(failures), relay_);
}

// Setting the timer cancels an earlier wait, whose handler then gets an error and connects
// nothing, so at most one retry is pending.
void MatchPeer::RetryIn(Clock::duration wait, const tcp::endpoint& relay) {
    retry_.expires_after(wait);
    retry_.async_wait([self = shared_from_this(), relay](boost::beast::error_code ec) {
        if (!ec && !self->lost_) {
            self->Connect(relay);
        }
    });
}

void MatchPeer::GiveUp() {
    // Several paths lead here, and the exchange lets only the first one count and print. The
    // stream is not closed, so reading may go on.
    if (!lost_.exchange(true)) {
        counters_.lost.fetch_add(1);
        std::fprintf(stderr, "a %s lost its seat\n", setup_.host ? "host" : "client");
    }
}

}  // namespace bg::bench
