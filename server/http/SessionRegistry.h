// The live HTTP connections, so a graceful shutdown can stop every one of them.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "server/http/Stoppable.h"

namespace bg::server {

class SessionRegistry {
public:
    void Add(const std::shared_ptr<Stoppable>& session);
    void Remove(Stoppable* session);
    void StopAll();
    bool Empty();

private:
    std::mutex mutex_;
    std::unordered_map<Stoppable*, std::weak_ptr<Stoppable>> sessions_;
};

}  // namespace bg::server
