// Load client for the relay benchmark (run by hand through the scripts next to it).
//   relay_load relay --port P --pairs 1000 --seconds 10   pairs ping-pong through the relay
//   relay_load echo --port P --pairs 1000 --seconds 10    the same frames against an echo
//   relay_load echo-server --port P                        a plain TCP echo server
//   relay_load tcp-relay --port P --pairs 1000 --seconds 10
//                                                         the same frames through a plain
//                                                         TCP relay (TcpRelay.h)
//   relay_load tcp-relay-server --port P                   that plain TCP relay
//   relay_load idle --port P --pairs 5000                 holds 2 x pairs bound connections
//   relay_load absent --port P --pairs 1000               holds absent seats full of DATA
//                                                         (see absent-seat-rss.sh)
//   relay_load match --api-a A --api-b B --pairs 1000 --seconds 600
//                                                         the same through the lobby flow
//                                                         of a cluster, as devices that
//                                                         take their seats back when their
//                                                         relay goes (see cluster-load.sh)
// Each pair keeps one frame in flight (closed loop), or with --rate R sends R frames a
// second on a fixed schedule whatever the answers (paced, as matches do; each pair starts
// at a random offset). The round-trip time of every frame is recorded and frames forwarded
// per second (by the relay, or echoed) are reported as JSON with p50/p99/p99.9, echoes out
// of sequence (desyncs) and, for matches, matches lost, resumes, the longest pause between
// two echoes, frames not echoed by the end and call latencies. Every socket sets
// TCP_NODELAY, as the game does. Exits 1 when no round trip completed or any desynced.
#include <utility>  // before Asio, whose awaitable header needs std::exchange

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <iostream>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "LoadSupport.h"
#include "MatchPeer.h"
#include "TcpRelay.h"

namespace websocket = boost::beast::websocket;
using namespace bg::bench;

namespace {

// One relay connection: bind, then the host sends stamped frames and the client echoes.
class RelayPeer : public std::enable_shared_from_this<RelayPeer> {
public:
    RelayPeer(net::io_context& ioc, nlohmann::json allocation, bool host, Stats& stats,
              std::size_t payload, std::atomic<int>& ready, double rate)
        : ws_(ioc),
          allocation_(std::move(allocation)),
          host_(host),
          stats_(stats),
          payload_(payload),
          ready_(ready),
          rate_(rate),
          pacer_(ioc, rate > 0 ? rate : 1, stats.sending) {}

    // Connects, does the websocket handshake and starts reading; from there the relay's frames
    // drive everything through Handle. Each handler holds a shared pointer to the peer, which
    // keeps it alive after main has dropped its own.
    void Start(const tcp::endpoint& endpoint) {
        beast::get_lowest_layer(ws_).async_connect(endpoint, [self = shared_from_this()](
                                                                 beast::error_code ec) {
            if (ec)
                return self->Fail("connect", ec);
            // The lower stream gets no deadline of its own, since one connection lasts for the
            // whole run.
            beast::get_lowest_layer(self->ws_).expires_never();
            beast::get_lowest_layer(self->ws_).socket().set_option(tcp::no_delay(true));
            self->ws_.async_handshake("127.0.0.1", "/v1/relay/ws", [self](beast::error_code ec) {
                if (ec)
                    return self->Fail("handshake", ec);
                // The frames are raw bytes, and a websocket text message would have to be valid
                // UTF-8.
                self->ws_.binary(true);
                self->Read();
            });
        });
    }

private:
    // Reports the first failure only: a broken connection can fail its pending read and its
    // pending write, and the second message is suppressed.
    void Fail(const char* what, beast::error_code ec) {
        if (!stopped_)
            std::fprintf(stderr, "%s: %s\n", what, ec.message().c_str());
        stopped_ = true;
    }

    // Reads one whole message, handles it and only then asks for the next, so Handle sees the
    // frames in the order they arrived. The bytes are copied out and consumed first, which leaves
    // the buffer empty for the next message.
    void Read() {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec)
                return self->Fail("read", ec);
            const std::string bytes = beast::buffers_to_string(self->buffer_.data());
            self->buffer_.consume(self->buffer_.size());
            self->Handle(bytes);
            self->Read();
        });
    }

    // Runs on the one thread of the peer's context, so the queue and the flags need no lock. A
    // frame must have its 5-byte header.
    void Handle(const std::string& bytes) {
        const auto type = static_cast<std::uint8_t>(bytes[0]);
        const std::string_view payload(bytes.data() + 5, bytes.size() - 5);
        if (type == 0x01) {  // challenge: bind
            const std::string id = Decode64(allocation_["allocationIdBytes"]);
            const std::string conn = Decode64(allocation_["connectionData"]);
            const std::string key = Decode64(allocation_["key"]);
            // The proof is an HMAC-SHA256 over a fixed label, the challenge, the allocation id and
            // the connection data, in this order, under the allocation's key. The challenge ties
            // the answer to this connection.
            const std::string message = "bg-relay-bind" + std::string(payload) + id + conn;
            unsigned char mac[EVP_MAX_MD_SIZE];
            unsigned int n = 0;
            HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
                 reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &n);
            // The answer carries the id, the connection data and the digest, but not the key. n is
            // the digest's true length, 32 bytes for SHA-256, while the array has room for the
            // longest digest OpenSSL offers.
            Write(Frame(0x02, 0, id + conn + std::string(reinterpret_cast<char*>(mac), n)));
        } else if (type == 0x03) {
            // Host and client both count here, which is why AwaitBound waits for twice the number
            // of pairs.
            ready_.fetch_add(1);
        } else if (type == 0x20 && host_) {  // the client is there: start sending
            if (rate_ > 0) {
                pacer_.Start([self = shared_from_this()] {
                    self->Write(Frame(0x10, 1, Stamp(self->payload_, self->sent_++)));
                });
            } else {
                // Closed loop: this first frame starts the ping-pong, and each answer then sends
                // the next. It does not wait for the sending flag, so pairs set up early are
                // already busy while later ones are being made.
                Write(Frame(0x10, 1, Stamp(payload_, sent_++)));
            }
        } else if (type == 0x10) {
            if (host_) {
                // received_ is the number the next answer should carry. It goes up by one whatever
                // arrives, so after a lost frame every later echo counts: if 5 is lost, 6 arrives
                // when 5 is due, then 7 when 6 is due.
                if (SeqOf(payload) != received_++) {
                    stats_.desyncs.fetch_add(1);
                }
                stats_.Record(StampOf(payload), 2);
                if (rate_ == 0) {
                    Write(Frame(0x10, 1, Stamp(payload_, sent_++)));
                }
            } else {
                // The client sends the payload back unchanged, so the host finds its own stamp and
                // sequence number in it.
                Write(Frame(0x10, 0, std::string(payload)));
            }
        }
    }

    // A websocket stream allows one asynchronous write at a time. A frame stays in the queue until
    // its write has completed, so a size of 1 after the push means that no write is running and
    // one must be started; otherwise DoWrite goes on to this frame when its turn comes.
    void Write(std::string frame) {
        queue_.push_back(std::move(frame));
        if (queue_.size() == 1)
            DoWrite();
    }
    void DoWrite() {
        ws_.async_write(net::buffer(queue_.front()),
                        [self = shared_from_this()](beast::error_code ec, std::size_t) {
                            if (ec)
                                return self->Fail("write", ec);
                            self->queue_.erase(self->queue_.begin());
                            if (!self->queue_.empty())
                                self->DoWrite();
                        });
    }

    websocket::stream<beast::tcp_stream> ws_;
    nlohmann::json allocation_;
    bool host_;
    Stats& stats_;
    std::size_t payload_;
    std::atomic<int>& ready_;
    double rate_;
    Pacer pacer_;
    beast::flat_buffer buffer_;
    std::vector<std::string> queue_;
    bool stopped_ = false;

public:
    // Frames sent and answers received by a host; more than one apart means a loss.
    std::atomic<std::uint64_t> sent_{0}, received_{0};
};

// One echo connection with the same frames: send, read the echo back, repeat (closed
// loop), or send on the pacer's schedule and read echoes as they come (paced).
class EchoPeer : public std::enable_shared_from_this<EchoPeer> {
public:
    EchoPeer(net::io_context& ioc, Stats& stats, std::size_t payload, double rate)
        : socket_(ioc),
          stats_(stats),
          payload_(payload),
          rate_(rate),
          pacer_(ioc, rate > 0 ? rate : 1, stats.sending) {}
    void Start(const tcp::endpoint& endpoint) {
        socket_.async_connect(endpoint, [self = shared_from_this()](beast::error_code ec) {
            if (ec)
                return;
            self->socket_.set_option(tcp::no_delay(true));
            // Plain TCP has no message borders and these frames carry no length, so the reader
            // relies on all of them having one size: 5 + 32 = 37 bytes by default. The frame built
            // here only gives that size, and must do so before Read starts.
            self->in_.resize(Frame(0x10, 0, Stamp(self->payload_)).size());
            self->Read();
            if (self->rate_ > 0) {
                self->pacer_.Start([self] { self->Send(); });
            } else {
                self->Send();
            }
        });
    }

private:
    void Send() {
        queue_.push_back(Frame(0x10, 0, Stamp(payload_, sent_++)));
        if (queue_.size() == 1)
            DoWrite();
    }
    void DoWrite() {
        net::async_write(socket_, net::buffer(queue_.front()),
                         [self = shared_from_this()](beast::error_code ec, std::size_t) {
                             if (ec)
                                 return;
                             self->queue_.erase(self->queue_.begin());
                             if (!self->queue_.empty())
                                 self->DoWrite();
                         });
    }
    void Read() {
        // Completes only when in_ is full, that is after exactly one frame, however TCP has split
        // or joined the bytes.
        net::async_read(socket_, net::buffer(in_),
                        [self = shared_from_this()](beast::error_code ec, std::size_t) {
                            if (ec)
                                return;
                            const auto payload = std::string_view(self->in_).substr(5);
                            if (SeqOf(payload) != self->received_++) {
                                self->stats_.desyncs.fetch_add(1);
                            }
                            // An echo server passes a frame on once per trip, so this counts 1
                            // where the relay peers count 2.
                            self->stats_.Record(StampOf(payload), 1);
                            if (self->rate_ == 0) {
                                self->Send();
                            }
                            self->Read();
                        });
    }
    tcp::socket socket_;
    Stats& stats_;
    std::size_t payload_;
    double rate_;
    Pacer pacer_;
    std::vector<std::string> queue_;
    std::string in_;
    // Plain integers, unlike the relay peer's, because only this peer's own context thread touches
    // them.
    std::uint64_t sent_ = 0, received_ = 0;
};

// One context per thread; connections are spread over them.
struct Contexts {
    // n must be at least 1, since Next and the echo server need a first context.
    explicit Contexts(int n) {
        for (int i = 0; i < n; ++i) {
            all.push_back(std::make_unique<net::io_context>(1));
            // Without a guard run() would return at once on a context with no work yet, and main
            // starts the threads before it makes any connection.
            guards.emplace_back(all.back()->get_executor());
        }
    }
    // Goes round the contexts: with 4, the first pair's host and client get 0 and 1, the second
    // pair's 2 and 3. The counter is not atomic, so calls must not overlap. In the load modes only
    // main calls this, and in the echo server only the chain of accepts.
    net::io_context& Next() { return *all[next++ % all.size()]; }
    // Blocks for as long as the contexts run. Nothing here releases the guards, so the echo server
    // runs until it is stopped from outside and the load modes call this on a thread of its own.
    void Run() {
        std::vector<std::thread> pool;
        for (auto& c : all) pool.emplace_back([&c] { c->run(); });
        for (auto& t : pool) t.join();
    }
    // Held by pointer because an io_context cannot be moved. Declared before guards, so that the
    // guards are destroyed first.
    std::vector<std::unique_ptr<net::io_context>> all;
    std::vector<net::executor_work_guard<net::io_context::executor_type>> guards;
    std::size_t next = 0;
};

// Sends back whatever bytes arrive, with no notion of frames. The next read starts only after the
// whole write is done, so one buffer is enough and the bytes keep their order. A read or write
// error ends the exchange.
void EchoSession(tcp::socket socket) {
    auto s = std::make_shared<tcp::socket>(std::move(socket));
    s->set_option(tcp::no_delay(true));
    auto buffer = std::make_shared<std::array<char, 8192>>();
    auto loop = std::make_shared<std::function<void()>>();
    *loop = [s, buffer, loop] {
        s->async_read_some(net::buffer(*buffer),
                           [s, buffer, loop](beast::error_code ec, std::size_t n) {
                               if (ec)
                                   return;
                               net::async_write(*s, net::buffer(buffer->data(), n),
                                                [loop](beast::error_code ec, std::size_t) {
                                                    if (!ec)
                                                        (*loop)();
                                                });
                           });
    };
    (*loop)();
}

void Accept(tcp::acceptor& acceptor, Contexts& contexts) {
    // The new socket belongs to the next context in turn, so its session runs on that thread while
    // the accepting stays on the acceptor's. Another accept follows even after a failed one. The
    // acceptor and the contexts are held by reference and must outlive the chain.
    acceptor.async_accept(contexts.Next(), [&](beast::error_code ec, tcp::socket socket) {
        if (!ec)
            EchoSession(std::move(socket));
        Accept(acceptor, contexts);
    });
}

// Waits until every connection is bound; gives up (exit 1) when some never are.
void AwaitBound(const std::atomic<int>& ready, int pairs) {
    const auto deadline = Clock::now() + std::chrono::seconds(120);
    // ready counts binds and never goes down, so this shows that every connection was bound at
    // some time, not that all are still open.
    while (ready.load() < 2 * pairs) {
        if (Clock::now() > deadline) {
            std::fprintf(stderr, "only %d of %d connections bound\n", ready.load(), 2 * pairs);
            std::_Exit(1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Pairs bound as devices that resume; then every client's connection is dropped (its seat
// held) and its host sends it DATA up to what the relay keeps for an absent seat. Prints
// "bound", "absent" and "full" as it goes, for the script to measure the relay's RSS.
void HoldAbsentSeats(int port, int pairs, double seconds) {
    Http http(port);
    const std::string host = http.Send("POST", "/v1/auth/anonymous", "", "")["token"];
    const std::string guest = http.Send("POST", "/v1/auth/anonymous", "", "")["token"];
    net::io_context ioc;
    using Stream = websocket::stream<beast::tcp_stream>;
    auto bind = [&](const nlohmann::json& allocation) {
        auto ws = std::make_unique<Stream>(ioc);
        beast::get_lowest_layer(*ws).connect(
            tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
        ws->handshake("127.0.0.1", "/v1/relay/ws");
        ws->binary(true);
        beast::flat_buffer buffer;
        ws->read(buffer);  // CHALLENGE
        const std::string nonce = beast::buffers_to_string(buffer.data()).substr(5);
        const std::string id = Decode64(allocation["allocationIdBytes"]);
        const std::string conn = Decode64(allocation["connectionData"]);
        const std::string key = Decode64(allocation["key"]);
        const std::string message = "bg-relay-bind" + nonce + id + conn;
        unsigned char mac[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &n);
        ws->write(net::buffer(
            Frame(0x02, 0, id + conn + std::string(reinterpret_cast<char*>(mac), n) + "\x02")));
        return ws;
    };
    auto readUntil = [](Stream& ws, std::uint8_t type) {
        beast::flat_buffer buffer;
        for (;;) {
            buffer.consume(buffer.size());
            ws.read(buffer);
            if (static_cast<std::uint8_t>(beast::buffers_to_string(buffer.data())[0]) == type) {
                return;
            }
        }
    };
    std::vector<std::unique_ptr<Stream>> hosts, clients;
    for (int i = 0; i < pairs; ++i) {
        const auto allocation =
            http.Send("POST", "/v1/relay/allocations", R"({"maxConnections":1})", host);
        const std::string code = http.Send(
            "GET",
            "/v1/relay/allocations/" + std::string(allocation["allocationId"]) + "/join-code", "",
            host)["joinCode"];
        const auto joined =
            http.Send("POST", "/v1/relay/join", nlohmann::json{{"joinCode", code}}.dump(), guest);
        hosts.push_back(bind(allocation));
        clients.push_back(bind(joined));
        readUntil(*hosts.back(), 0x20);  // CONNECTED(1)
    }
    std::printf("bound\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    for (auto& client : clients) {
        beast::get_lowest_layer(*client).socket().close();  // lost, not left
    }
    for (auto& h : hosts) {
        readUntil(*h, 0x22);  // ABSENT(1)
    }
    std::printf("absent\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    // 128 frames of 128 bytes: the relay's bound for an absent seat, in frames and in bytes.
    const std::string frame = Frame(0x10, 1, std::string(128, 'd'));
    for (auto& h : hosts) {
        for (int k = 0; k < 128; ++k) {
            h->write(net::buffer(frame));
        }
    }
    std::printf("full\n");
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    std::_Exit(0);
}

// The value at rank p * (n - 1), rounded down: for 1000 values and p = 0.99 that is 989.01, so
// index 989 in sorted order. The vector is only partly sorted, in place, so its order changes but
// later calls on it still give the right value. An empty vector gives 0.
double Percentile(std::vector<double>& v, double p) {
    if (v.empty())
        return 0;
    const auto k = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1));
    std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
    return v[k];
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"relay benchmark load client"};
    std::string mode;
    int port = 7350, pairs = 1000, threads = 4;
    double seconds = 10, warmup = 2;
    std::size_t payload = 32;
    double rate = 0;
    app.add_option("mode", mode)
        ->required()
        ->check(CLI::IsMember({"relay", "echo", "echo-server", "tcp-relay", "tcp-relay-server",
                               "idle", "match", "absent"}));
    int apiA = 0, apiB = 0;
    app.add_option("--api-a", apiA, "match: the hosts' API port (default --port)");
    app.add_option("--api-b", apiB, "match: the joiners' API port (default --port)");
    app.add_option("--port", port);
    app.add_option("--pairs", pairs);
    app.add_option("--threads", threads);
    app.add_option("--seconds", seconds);
    app.add_option("--warmup", warmup);
    app.add_option("--payload", payload);
    app.add_option("--rate", rate, "frames per second per pair (0 = closed loop)");
    bool announce = false;
    app.add_flag("--announce", announce,
                 "print 'measuring' on standard error when the measured seconds start "
                 "(always in match mode)");
    CLI11_PARSE(app, argc, argv);

    Contexts contexts(threads);
    const tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"),
                                 static_cast<unsigned short>(port));
    if (mode == "echo-server") {
        tcp::acceptor acceptor(*contexts.all.front(), endpoint);
        Accept(acceptor, contexts);
        std::fprintf(stderr, "echo listening on %d\n", acceptor.local_endpoint().port());
        contexts.Run();
        return 0;
    }
    if (mode == "tcp-relay-server") {
        tcp::acceptor acceptor(*contexts.all.front(), endpoint);
        std::vector<net::io_context*> all;
        for (auto& context : contexts.all) {
            all.push_back(context.get());
        }
        std::fprintf(stderr, "tcp relay listening on %d\n", acceptor.local_endpoint().port());
        ServeTcpPairs(acceptor, all, [&] { contexts.Run(); });
        return 0;
    }

    Stats stats;
    std::atomic<int> ready{0};
    MatchCounters counters;
    RelayLocator locator;
    std::vector<std::shared_ptr<MatchPeer>> matchHosts, matchClients;
    std::vector<double> signInMicros, queryMicros, joinMicros;
    std::thread runner([&] { contexts.Run(); });
    if (mode == "echo") {
        for (int i = 0; i < pairs; ++i)
            std::make_shared<EchoPeer>(contexts.Next(), stats, payload, rate)->Start(endpoint);
    } else if (mode == "tcp-relay") {
        StartTcpPairs(
            endpoint, pairs, [&]() -> net::io_context& { return contexts.Next(); }, stats, payload,
            rate, ready);
        AwaitBound(ready, pairs);
    } else if (mode == "match") {
        // Each pair goes the game's way: the host signs in, makes an allocation and a
        // lobby on API A; the joiner signs in on API B, finds the lobby, joins it by code
        // and joins the allocation; both bind on the relay the allocation names.
        Http a(apiA ? apiA : port), b(apiB ? apiB : port);
        auto timed = [](std::vector<double>& into, auto call) {
            const auto t0 = Clock::now();
            auto result = call();
            into.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
            return result;
        };
        for (int i = 0; i < pairs; ++i) {
            const std::string host = timed(signInMicros, [&] {
                return a.Send("POST", "/v1/auth/anonymous", "", "");
            })["token"];
            const auto allocation =
                a.Send("POST", "/v1/relay/allocations", R"({"maxConnections":1})", host);
            const std::string relayCode = a.Send(
                "GET",
                "/v1/relay/allocations/" + std::string(allocation["allocationId"]) + "/join-code",
                "", host)["joinCode"];
            const std::string version = "load-" + std::to_string(i);
            a.Send("POST", "/v1/lobbies",
                   nlohmann::json{{"name", "Match"},
                                  {"maxPlayers", 2},
                                  {"data",
                                   {{"j", {{"value", relayCode}, {"visibility", "member"}}},
                                    {"v", {{"value", version}, {"index", "N1"}}}}}}
                       .dump(),
                   host);
            const std::string guest = timed(signInMicros, [&] {
                return b.Send("POST", "/v1/auth/anonymous", "", "");
            })["token"];
            const nlohmann::json query = {
                {"count", 1},
                {"filters",
                 {{{"field", "availableSlots"}, {"op", "eq"}, {"value", "1"}},
                  {{"field", "isLocked"}, {"op", "eq"}, {"value", "0"}},
                  {{"field", "N1"}, {"op", "eq"}, {"value", version}}}}};
            const auto found = timed(queryMicros, [&] {
                return b.Send("POST", "/v1/lobbies/query", query.dump(), guest);
            });
            const std::string id = found["results"].at(0)["id"];
            const auto lobby = timed(joinMicros, [&] {
                return b.Send("POST", "/v1/lobbies/" + id + "/join", "", guest);
            });
            const auto joined =
                b.Send("POST", "/v1/relay/join",
                       nlohmann::json{{"joinCode", lobby["data"]["j"]["value"]}}.dump(), guest);
            matchHosts.push_back(std::make_shared<MatchPeer>(
                contexts.Next(),
                MatchPeer::Setup{allocation, host, apiA ? apiA : port, true, payload, rate}, stats,
                counters, ready, locator));
            matchHosts.back()->Start();
            matchClients.push_back(std::make_shared<MatchPeer>(
                contexts.Next(),
                MatchPeer::Setup{joined, guest, apiB ? apiB : port, false, payload, rate}, stats,
                counters, ready, locator));
            matchClients.back()->Start();
        }
        AwaitBound(ready, pairs);
    } else if (mode == "absent") {
        HoldAbsentSeats(port, pairs, seconds);
    } else {
        Http http(port);
        const std::string host = http.Send("POST", "/v1/auth/anonymous", "", "")["token"];
        const std::string guest = http.Send("POST", "/v1/auth/anonymous", "", "")["token"];
        for (int i = 0; i < pairs; ++i) {
            const auto allocation =
                http.Send("POST", "/v1/relay/allocations", R"({"maxConnections":1})", host);
            const std::string code = http.Send(
                "GET",
                "/v1/relay/allocations/" + std::string(allocation["allocationId"]) + "/join-code",
                "", host)["joinCode"];
            const auto joined = http.Send("POST", "/v1/relay/join",
                                          nlohmann::json{{"joinCode", code}}.dump(), guest);
            std::make_shared<RelayPeer>(contexts.Next(), allocation, true, stats, payload, ready,
                                        rate)
                ->Start(endpoint);
            std::make_shared<RelayPeer>(contexts.Next(), joined, false, stats, payload, ready, rate)
                ->Start(endpoint);
        }
        AwaitBound(ready, pairs);
        if (mode == "idle") {
            std::printf("{\"idleConnections\": %d}\n", 2 * pairs);
            std::fflush(stdout);
            // Held until the script has measured and stops us.
            std::this_thread::sleep_for(std::chrono::seconds(static_cast<long>(seconds)));
            std::_Exit(0);
        }
    }
    stats.sending = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(warmup));
    stats.measuring = true;
    if (announce || mode == "match") {
        // cluster-load.sh times its events from here, relay-cost.sh its samples.
        std::fprintf(stderr, "measuring\n");
    }
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    stats.measuring = false;
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    std::vector<double> rtt = stats.RttMicros();
    nlohmann::json report = {
        {"mode", mode},
        {"pairs", pairs},
        {"payloadBytes", payload},
        {"ratePerPair", rate},
        {"forwardsPerSecond", static_cast<double>(stats.forwards.load()) / elapsed},
        {"roundTrips", rtt.size()},
        {"rttP50Micros", Percentile(rtt, 0.50)},
        {"rttP99Micros", Percentile(rtt, 0.99)},
        {"rttP999Micros", Percentile(rtt, 0.999)},
        {"desyncs", stats.desyncs.load()}};
    if (mode == "match") {
        // Frames not echoed back by the end: those still on their way (at most a few per
        // pair) or, beyond that, lost.
        std::uint64_t undelivered = 0;
        int matchesLost = 0;
        for (std::size_t i = 0; i < matchHosts.size(); ++i) {
            const auto sent = matchHosts[i]->sent.load(),
                       delivered = matchHosts[i]->delivered.load();
            undelivered += sent > delivered ? sent - delivered : 0;
            matchesLost += matchHosts[i]->Lost() || matchClients[i]->Lost() ? 1 : 0;
        }
        report["undelivered"] = undelivered;
        report["matchesLost"] = matchesLost;
        report["resumes"] = counters.resumes.load();
        report["longestPauseMs"] = static_cast<double>(counters.longestPauseMicros.load()) / 1000;
        report["signInP99Micros"] = Percentile(signInMicros, 0.99);
        report["queryP99Micros"] = Percentile(queryMicros, 0.99);
        report["joinP99Micros"] = Percentile(joinMicros, 0.99);
    }
    std::cout << report.dump() << std::endl;
    std::_Exit(rtt.empty() || stats.desyncs.load() > 0 ? 1 : 0);
}
