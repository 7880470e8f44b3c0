/*
 * Measures plain TCP forwarding between pairs of connections, with both the server and the load
 * client here. The server joins accepted connections two by two and copies bytes each way through
 * a Pipe. The client connects its pairs strictly one after another, because arrival order is all
 * that tells the server which two belong together. In each pair one end sends stamped frames and
 * the other returns them, and the sender records round trips and sequence errors in the shared
 * Stats.
 */
#include "TcpRelay.h"

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

namespace bg::bench {

namespace {

// One direction of a pair on the server: what `from` sends goes to `to`, a read's bytes
// in one write, then the next read (as the echo does).
class Pipe : public std::enable_shared_from_this<Pipe> {
public:
    Pipe(std::shared_ptr<tcp::socket> from, std::shared_ptr<tcp::socket> to)
        : from_(std::move(from)), to_(std::move(to)) {}

    void Read() {
        from_->async_read_some(
            net::buffer(buffer_), [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                if (ec) {
                    return;
                }
                // The next read waits for this write, since both use the one buffer; a slow
                // receiver thereby also slows the sender.
                net::async_write(*self->to_, net::buffer(self->buffer_.data(), n),
                                 [self](beast::error_code ec, std::size_t) {
                                     if (!ec) {
                                         self->Read();
                                     }
                                 });
            });
    }

private:
    std::shared_ptr<tcp::socket> from_, to_;
    std::array<char, 8192> buffer_{};
};

// Keeps the odd connection in first_ until its partner arrives. Its accept handler holds a bare
// pointer, so the object must outlive the running of the acceptor's context.
class PairAcceptor {
public:
    PairAcceptor(tcp::acceptor& acceptor, std::vector<net::io_context*> contexts)
        : acceptor_(acceptor), contexts_(std::move(contexts)) {}

    void Accept() {
        // Both connections of a pair get the same context. With two contexts, connections 0 and 1
        // go to the first, 2 and 3 to the second, 4 and 5 to the first again. The list must not be
        // empty.
        net::io_context& context = *contexts_[(accepted_ / 2) % contexts_.size()];
        acceptor_.async_accept(context, [this](beast::error_code ec, tcp::socket socket) {
            if (!ec) {
                Pair(std::make_shared<tcp::socket>(std::move(socket)));
            }
            Accept();
        });
    }

private:
    void Pair(std::shared_ptr<tcp::socket> socket) {
        socket->set_option(tcp::no_delay(true));
        if (++accepted_ % 2 == 1) {
            first_ = std::move(socket);
            return;
        }
        std::make_shared<Pipe>(first_, socket)->Read();
        // Each pipe is kept alive by its own pending handler, and both share the two sockets.
        // Moving first_ last leaves it empty for the next pair.
        std::make_shared<Pipe>(socket, std::move(first_))->Read();
    }

    tcp::acceptor& acceptor_;
    std::vector<net::io_context*> contexts_;
    std::size_t accepted_ = 0;
    std::shared_ptr<tcp::socket> first_;
};

// One connection of a pair on the client. The first sends stamped frames and times their
// return; the second sends every frame it reads back.
class PairEnd : public std::enable_shared_from_this<PairEnd> {
public:
    // in_ has the exact size of one frame, 5 bytes of header and at least 16 of payload: 37 for a
    // payload of 32, 21 for one of 8. Both ends therefore need the same payload size. The pacer
    // gets a rate of 1 in place of 0, which would divide by zero; it is not started then.
    PairEnd(net::io_context& context, Stats& stats, std::size_t payload, double rate, bool first)
        : socket_(context),
          stats_(stats),
          payload_(payload),
          rate_(rate),
          first_(first),
          pacer_(context, rate > 0 ? rate : 1, stats.sending),
          in_(Frame(0x10, 0, Stamp(payload)).size(), '\0') {}

    void Connect(const tcp::endpoint& endpoint, std::function<void()> connected) {
        socket_.async_connect(endpoint, [self = shared_from_this(),
                                         connected = std::move(connected)](beast::error_code ec) {
            // The callback is not called, so ConnectPair's chain ends here and the ready count
            // stays short of two per pair.
            if (ec) {
                std::fprintf(stderr, "connect: %s\n", ec.message().c_str());
                return;
            }
            self->socket_.set_option(tcp::no_delay(true));
            connected();
        });
    }

    void Begin() {
        Read();
        if (!first_) {
            return;
        }
        if (rate_ > 0) {
            pacer_.Start([self = shared_from_this()] { self->Send(self->NextFrame()); });
        } else {
            // Without a rate one frame is in flight at a time: this one starts the cycle, and each
            // echo read sends the next. This does not wait for the sending flag, as the pacer
            // does.
            Send(NextFrame());
        }
    }

private:
    std::string NextFrame() { return Frame(0x10, 0, Stamp(payload_, sent_++)); }

    void Send(std::string frame) {
        queue_.push_back(std::move(frame));
        // Only an empty queue starts a write; overlapping writes could mix the bytes of two
        // frames.
        if (queue_.size() == 1) {
            Write();
        }
    }
    void Write() {
        net::async_write(socket_, net::buffer(queue_.front()),
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec) {
                                 return;
                             }
                             self->queue_.erase(self->queue_.begin());
                             if (!self->queue_.empty()) {
                                 self->Write();
                             }
                         });
    }
    void Read() {
        // TCP keeps no frame boundaries, so the read completes only when in_ is full, which is one
        // whole frame.
        net::async_read(socket_, net::buffer(in_),
                        [self = shared_from_this()](beast::error_code ec, std::size_t) {
                            if (ec) {
                                return;
                            }
                            if (!self->first_) {
                                // Send takes a copy, so the next read may overwrite in_ while the
                                // echo is still being written.
                                self->Send(self->in_);
                            } else {
                                // Skips the type byte and the four bytes of the peer number.
                                const auto payload = std::string_view(self->in_).substr(5);
                                if (SeqOf(payload) != self->received_++) {
                                    self->stats_.desyncs.fetch_add(1);
                                }
                                self->stats_.Record(StampOf(payload), 2);
                                if (self->rate_ == 0) {
                                    self->Send(self->NextFrame());
                                }
                            }
                            self->Read();
                        });
    }

    tcp::socket socket_;
    Stats& stats_;
    std::size_t payload_;
    double rate_;
    bool first_;
    Pacer pacer_;
    std::string in_;
    std::vector<std::string> queue_;
    std::uint64_t sent_ = 0, received_ = 0;
};

// Shared by the whole chain of connects. stats and ready are references, so the caller's objects
// must outlive it.
struct PairSetup {
    tcp::endpoint endpoint;
    int pairs;
    std::function<net::io_context&()> next;
    Stats& stats;
    std::size_t payload;
    double rate;
    std::atomic<int>& ready;
};

// Pair `index` and, once both its connections are made, the next: the server pairs them
// in the order it accepts them.
void ConnectPair(const std::shared_ptr<PairSetup>& setup, int index) {
    if (index == setup->pairs) {
        return;
    }
    auto first =
        std::make_shared<PairEnd>(setup->next(), setup->stats, setup->payload, setup->rate, true);
    auto second =
        std::make_shared<PairEnd>(setup->next(), setup->stats, setup->payload, setup->rate, false);
    // The second end connects only after the first, so no other connection of this chain comes
    // between them. Two first ends joined by the server would have no one to echo.
    first->Connect(setup->endpoint, [setup, index, first, second] {
        second->Connect(setup->endpoint, [setup, index, first, second] {
            setup->ready.fetch_add(2);
            second->Begin();
            first->Begin();
            ConnectPair(setup, index + 1);
        });
    });
}

}  // namespace

// The acceptor object lives on this stack frame, so run must block for as long as accept handlers
// can still be called.
void ServeTcpPairs(tcp::acceptor& acceptor, std::vector<net::io_context*> contexts,
                   const std::function<void()>& run) {
    PairAcceptor pairs(acceptor, std::move(contexts));
    pairs.Accept();
    run();
}

// Returns before the connections are made; they follow as the contexts run. ready rises by two per
// pair, to 200 for 100 pairs.
void StartTcpPairs(const tcp::endpoint& endpoint, int pairs, std::function<net::io_context&()> next,
                   Stats& stats, std::size_t payload, double rate, std::atomic<int>& ready) {
    ConnectPair(std::make_shared<PairSetup>(
                    PairSetup{endpoint, pairs, std::move(next), stats, payload, rate, ready}),
                0);
}

}  // namespace bg::bench
