// One blocking connection to Redis (hiredis), reconnecting on the next command after a
// failure. Commands are sent as argument vectors, never formatted, so no outside text can
// change a command. Throws RedisUnavailable when Redis cannot be reached or does not
// answer in time, and RedisRefused when it answers with an error (out of memory,
// loading, read-only, a failed disk write...), also inside a transaction's answer.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

struct redisContext;
struct redisReply;

namespace bg::server {

class RedisUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Redis answered with an error; what() is Redis's own text.
class RedisRefused : public RedisUnavailable {
public:
    using RedisUnavailable::RedisUnavailable;
};

// A reply, owned. Accessors answer empty values for the wrong type.
class RedisReply {
public:
    explicit RedisReply(redisReply* reply);
    bool IsNil() const;
    // Redis's error text when the reply, or an element of it, is an error; else empty.
    std::string ErrorText() const;
    std::string Text() const;
    long long Integer() const;
    std::vector<std::string> Texts() const;  // array of strings; nil elements become ""

private:
    std::shared_ptr<redisReply> reply_;
};

class RedisConnection {
public:
    RedisConnection(std::string host, int port, int db);
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    RedisReply Command(const std::vector<std::string>& args);

private:
    void Connect();
    void Drop();

    std::string host_;
    int port_;
    int db_;
    redisContext* context_ = nullptr;
};

}  // namespace bg::server
