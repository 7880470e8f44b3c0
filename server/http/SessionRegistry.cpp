#include "server/http/SessionRegistry.h"

#include <vector>

namespace bg::server {

void SessionRegistry::Add(const std::shared_ptr<Stoppable>& session) {
    std::lock_guard lock(mutex_);
    sessions_[session.get()] = session;
}

void SessionRegistry::Remove(Stoppable* session) {
    std::lock_guard lock(mutex_);
    sessions_.erase(session);
}

bool SessionRegistry::Empty() {
    std::lock_guard lock(mutex_);
    return sessions_.empty();
}

void SessionRegistry::StopAll() {
    std::vector<std::shared_ptr<Stoppable>> live;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [raw, weak] : sessions_) {
            if (auto session = weak.lock()) {
                live.push_back(std::move(session));
            }
        }
    }
    for (const auto& session : live) {
        session->Stop();
    }
}

}  // namespace bg::server
