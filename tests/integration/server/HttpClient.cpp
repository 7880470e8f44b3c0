/*
 * Performs HTTP exchanges over loopback and returns status, headers, body and parsed JSON. Each
 * public call creates its own Exchange, which connects on construction, and then alternates writes
 * and reads on it. Every step starts one asynchronous operation and runs the io_context until it
 * ends, so callers see blocking calls and get failures as exceptions.
 */
#include "HttpClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace bg::server::testing {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

namespace {

// One exchange on its own connection: the stream's deadline covers every step.
class Exchange {
public:
    Exchange(int port, const std::string& localAddress, int timeoutSeconds) : stream_(ioc_) {
        // Binding must come before the connect, which keeps an already open socket; port 0 lets
        // the system pick the source port.
        if (!localAddress.empty()) {
            stream_.socket().open(net::ip::tcp::v4());
            stream_.socket().bind({net::ip::make_address(localAddress), 0});
        }
        // Set once and not renewed: with 60 seconds, a connect that takes 10 leaves 50 for all
        // later steps. The stream applies it only to asynchronous operations.
        stream_.expires_after(std::chrono::seconds(timeoutSeconds));
        stream_.async_connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"),
                                                     static_cast<unsigned short>(port)),
                              [](beast::error_code ec) { Check(ec, "connect"); });
        Run();
    }

    template <class Buffers>
    void Write(const Buffers& buffers) {
        net::async_write(stream_, buffers,
                         [](beast::error_code ec, std::size_t) { Check(ec, "write"); });
        // The operation refers to the caller's buffers without copying the bytes, so it must
        // finish before this returns.
        Run();
    }
    void Write(http::request<http::string_body>& request) {
        http::async_write(stream_, request,
                          [](beast::error_code ec, std::size_t) { Check(ec, "write"); });
        Run();
    }

    HttpAnswer Read() {
        http::response_parser<http::string_body> parser;
        parser.body_limit(64 * 1024 * 1024);
        // buffer_ outlives this call because a read may take in bytes of the next answer, which a
        // second Read() then needs.
        http::async_read(stream_, buffer_, parser,
                         [](beast::error_code ec, std::size_t) { Check(ec, "read"); });
        Run();
        auto& response = parser.get();
        HttpAnswer answer;
        answer.status = static_cast<int>(response.result_int());
        answer.body = response.body();
        for (const auto& field : response) {
            // A repeated header keeps its last value, and lookups are case-sensitive on the name
            // as the server sent it.
            answer.headers[std::string(field.name_string())] = std::string(field.value());
        }
        // With exceptions off, a parse failure gives a discarded value, which becomes null below;
        // the text stays in body.
        answer.json = nlohmann::json::parse(answer.body, nullptr, false);
        if (answer.json.is_discarded()) {
            answer.json = nullptr;
        }
        return answer;
    }

private:
    static void Check(beast::error_code ec, const char* step) {
        if (ec) {
            // Thrown inside a handler, this passes out through ioc_.run() to the caller of the
            // step.
            throw boost::system::system_error(ec, step);
        }
    }
    void Run() {
        // A context that ran out of work stays stopped; without the restart the next run() would
        // return before its handler ran.
        ioc_.restart();
        ioc_.run();
    }

    // Declared before stream_, which is built on it and must be destroyed first.
    net::io_context ioc_;
    beast::tcp_stream stream_;
    beast::flat_buffer buffer_;
};

}  // namespace

HttpAnswer HttpClient::Send(const std::string& method, const std::string& path,
                            const std::string& body, const std::string& token) const {
    Exchange exchange(port_, localAddress_, timeoutSeconds_);
    http::request<http::string_body> request(http::string_to_verb(method), path, 11);
    request.set(http::field::host, "127.0.0.1");
    if (!token.empty()) {
        request.set(http::field::authorization, "Bearer " + token);
    }
    if (!body.empty()) {
        request.set(http::field::content_type, "application/json");
        request.body() = body;
    }
    request.keep_alive(false);
    request.prepare_payload();
    exchange.Write(request);
    return exchange.Read();
}

HttpAnswer HttpClient::SendRaw(const std::string& bytes) const {
    Exchange exchange(port_, localAddress_, timeoutSeconds_);
    exchange.Write(net::buffer(bytes));
    return exchange.Read();
}

HttpAnswer HttpClient::SendAfterContinue(const std::string& head, const std::string& body) const {
    Exchange exchange(port_, localAddress_, timeoutSeconds_);
    exchange.Write(net::buffer(head));
    const HttpAnswer proceed = exchange.Read();
    // Any other status is already the final answer, so the body is not sent.
    if (proceed.status != 100) {
        return proceed;
    }
    exchange.Write(net::buffer(body));
    return exchange.Read();
}

}  // namespace bg::server::testing
