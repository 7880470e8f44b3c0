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

HttpAnswer ReadAnswer(beast::tcp_stream& stream) {
    beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    parser.body_limit(64 * 1024 * 1024);
    http::read(stream, buffer, parser);
    auto& response = parser.get();
    HttpAnswer answer;
    answer.status = static_cast<int>(response.result_int());
    answer.body = response.body();
    for (const auto& field : response) {
        answer.headers[std::string(field.name_string())] = std::string(field.value());
    }
    answer.json = nlohmann::json::parse(answer.body, nullptr, false);
    if (answer.json.is_discarded()) {
        answer.json = nullptr;
    }
    return answer;
}

beast::tcp_stream Connect(net::io_context& ioc, int port) {
    beast::tcp_stream stream(ioc);
    stream.connect(net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"),
                                          static_cast<unsigned short>(port)));
    return stream;
}

}  // namespace

HttpAnswer HttpClient::Send(const std::string& method, const std::string& path,
                            const std::string& body, const std::string& token) const {
    net::io_context ioc;
    auto stream = Connect(ioc, port_);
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
    http::write(stream, request);
    return ReadAnswer(stream);
}

HttpAnswer HttpClient::SendRaw(const std::string& bytes) const {
    net::io_context ioc;
    auto stream = Connect(ioc, port_);
    net::write(stream, net::buffer(bytes));
    return ReadAnswer(stream);
}

}  // namespace bg::server::testing
