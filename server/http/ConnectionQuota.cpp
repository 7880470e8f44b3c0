/*
 * Counts open connections per address under one mutex; Take raises a count, and the Ticket it
 * returns lowers it again when destroyed or overwritten.
 */
#include "server/http/ConnectionQuota.h"

namespace bg::server {

ConnectionQuota::Ticket& ConnectionQuota::Ticket::operator=(Ticket&& other) noexcept {
    if (this != &other) {
        if (quota_ != nullptr) {
            quota_->GiveBack(address_);
        }
        quota_ = std::exchange(other.quota_, nullptr);
        address_ = std::move(other.address_);
    }
    return *this;
}

ConnectionQuota::Ticket::~Ticket() {
    if (quota_ != nullptr) {
        quota_->GiveBack(address_);
    }
}

std::optional<ConnectionQuota::Ticket> ConnectionQuota::Take(const std::string& address) {
    std::lock_guard lock(mutex_);
    // A new address starts at 0. With a limit of 2, the third Take finds 2 and gets nothing.
    std::size_t& held = held_[address];
    if (held >= perAddress_) {
        return std::nullopt;
    }
    ++held;
    return Ticket(this, address);
}

void ConnectionQuota::GiveBack(const std::string& address) {
    std::lock_guard lock(mutex_);
    auto it = held_.find(address);
    if (it != held_.end() && --it->second == 0) {
        // Dropping the entry at zero keeps departed addresses from piling up.
        held_.erase(it);
    }
}

}  // namespace bg::server
