/*
 * Tracks sessions by address through weak references, so being listed here does not keep a session
 * alive.
 */
#include "server/http/SessionRegistry.h"

namespace bg::server {

void SessionRegistry::Add(const std::shared_ptr<Stoppable>& session) {
    std::lock_guard lock(mutex_);
    sessions_[session.get()] = session;
}

void SessionRegistry::Remove(Stoppable* session) {
    std::lock_guard lock(mutex_);
    sessions_.erase(session);
}

// Counts entries, not living sessions: an expired one still counts until Remove is called for it.
bool SessionRegistry::Empty() {
    std::lock_guard lock(mutex_);
    return sessions_.empty();
}

// Takes strong references under the lock and hands them out, so StopAll and CloseIdle call the
// sessions with the mutex free. A session that calls Remove from inside Stop would otherwise
// deadlock.
std::vector<std::shared_ptr<Stoppable>> SessionRegistry::Live() {
    std::vector<std::shared_ptr<Stoppable>> live;
    std::lock_guard lock(mutex_);
    for (const auto& [raw, weak] : sessions_) {
        if (auto session = weak.lock()) {
            live.push_back(std::move(session));
        }
    }
    return live;
}

void SessionRegistry::StopAll() {
    for (const auto& session : Live()) {
        session->Stop();
    }
}

void SessionRegistry::CloseIdle() {
    for (const auto& session : Live()) {
        session->CloseIfIdle();
    }
}

}  // namespace bg::server
