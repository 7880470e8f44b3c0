/*
 * Runs blocking Redis commands over hiredis and wraps each answer in an owning reply. Command
 * connects when there is no context, sends the arguments and checks the answer for errors before
 * handing it out. A failure drops the context before throwing, so the next Command starts on a new
 * connection with no transaction or watch carried over.
 */
#include "server/store/RedisConnection.h"

#include <hiredis/hiredis.h>

#include <sys/time.h>

namespace bg::server {

namespace {

constexpr timeval kConnectTimeout{1, 0};
constexpr timeval kCommandTimeout{2, 0};

}  // namespace

// Copies of a reply share one hiredis object, which is freed with the last of them.
RedisReply::RedisReply(redisReply* reply)
    : reply_(reply, [](redisReply* r) { freeReplyObject(r); }) {}

bool RedisReply::IsNil() const {
    return reply_->type == REDIS_REPLY_NIL;
}
std::string RedisReply::ErrorText() const {
    if (reply_->type == REDIS_REPLY_ERROR) {
        return std::string(reply_->str, reply_->len);
    }
    if (reply_->type == REDIS_REPLY_ARRAY) {
        // EXEC answers an array with one element per queued command, so a write that failed while
        // running shows up only here.
        for (std::size_t i = 0; i < reply_->elements; ++i) {
            const redisReply* e = reply_->element[i];
            if (e->type == REDIS_REPLY_ERROR) {
                return std::string(e->str, e->len);
            }
        }
    }
    return {};
}

std::string RedisReply::Text() const {
    if (reply_->type == REDIS_REPLY_STRING || reply_->type == REDIS_REPLY_STATUS) {
        return std::string(reply_->str, reply_->len);
    }
    return {};
}

long long RedisReply::Integer() const {
    return reply_->type == REDIS_REPLY_INTEGER ? reply_->integer : 0;
}

std::vector<std::string> RedisReply::Texts() const {
    std::vector<std::string> texts;
    if (reply_->type != REDIS_REPLY_ARRAY) {
        return texts;
    }
    for (std::size_t i = 0; i < reply_->elements; ++i) {
        const redisReply* e = reply_->element[i];
        // A nil element keeps its place as "", so the results still line up with the keys asked
        // for.
        texts.emplace_back(e->type == REDIS_REPLY_STRING ? std::string(e->str, e->len) : "");
    }
    return texts;
}

RedisConnection::RedisConnection(std::string host, int port, int db)
    : host_(std::move(host)), port_(port), db_(db) {}

RedisConnection::~RedisConnection() {
    Drop();
}

void RedisConnection::Drop() {
    if (context_ != nullptr) {
        redisFree(context_);
        context_ = nullptr;
    }
}

void RedisConnection::Connect() {
    context_ = redisConnectWithTimeout(host_.c_str(), port_, kConnectTimeout);
    if (context_ == nullptr || context_->err != 0) {
        Drop();
        throw RedisUnavailable("cannot connect to redis");
    }
    redisSetTimeout(context_, kCommandTimeout);
    if (db_ != 0) {
        // The context is already set here, so this nested Command does not call Connect again.
        Command({"SELECT", std::to_string(db_)});
    }
}

RedisReply RedisConnection::Command(const std::vector<std::string>& args) {
    if (context_ == nullptr) {
        Connect();
    }
    std::vector<const char*> argv;
    std::vector<std::size_t> lengths;
    for (const auto& a : args) {
        argv.push_back(a.data());
        lengths.push_back(a.size());
    }
    auto* reply = static_cast<redisReply*>(
        redisCommandArgv(context_, static_cast<int>(args.size()), argv.data(), lengths.data()));
    // No answer came, and one arriving late would be read as the reply to the next command, so the
    // connection cannot be kept.
    if (reply == nullptr) {
        Drop();
        throw RedisUnavailable("redis connection lost or too slow");
    }
    RedisReply owned(reply);
    if (std::string error = owned.ErrorText(); !error.empty()) {
        // A refused command may leave a transaction or a WATCH open: start afresh.
        Drop();
        throw RedisRefused(error);
    }
    return owned;
}

}  // namespace bg::server
