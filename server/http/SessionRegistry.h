// The live HTTP connections, so a graceful shutdown can stop every one of them and the
// listener can close the idle ones when descriptors run out.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "server/http/Stoppable.h"

namespace bg::server {

class SessionRegistry {
public:
    void Add(const std::shared_ptr<Stoppable>& session);
    void Remove(Stoppable* session);
    void StopAll();
    void CloseIdle();
    bool Empty();

private:
    std::vector<std::shared_ptr<Stoppable>> Live();

    std::mutex mutex_;
    std::unordered_map<Stoppable*, std::weak_ptr<Stoppable>> sessions_;
};

}  // namespace bg::server
