// One blocking connection to Redis (hiredis), reconnecting on the next command after a
// failure. Commands are sent as argument vectors, never formatted, so no outside text can
// change a command. Throws RedisUnavailable when Redis cannot be reached.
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

// A reply, owned. Accessors answer empty values for the wrong type.
class RedisReply {
public:
    explicit RedisReply(redisReply* reply);
    bool IsNil() const;
    bool IsError() const;
    std::string Text() const;
    long long Integer() const;
    std::vector<std::string> Texts() const;  // array of strings; nil elements become ""
    std::vector<bool> Present() const;       // for each array element: not nil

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
