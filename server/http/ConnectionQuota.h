// How many connections each client address holds, so one address cannot take every
// descriptor of the process. A Ticket is one connection; it gives its place back when it
// goes (an HTTP connection hands its ticket on to the relay connection it becomes).
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace bg::server {

class ConnectionQuota {
public:
    explicit ConnectionQuota(std::size_t perAddress) : perAddress_(perAddress) {}

    class Ticket {
    public:
        Ticket() = default;
        Ticket(ConnectionQuota* quota, std::string address)
            : quota_(quota), address_(std::move(address)) {}
        Ticket(Ticket&& other) noexcept
            : quota_(std::exchange(other.quota_, nullptr)), address_(std::move(other.address_)) {}
        Ticket& operator=(Ticket&& other) noexcept;
        Ticket(const Ticket&) = delete;
        Ticket& operator=(const Ticket&) = delete;
        ~Ticket();

        const std::string& Address() const { return address_; }

    private:
        ConnectionQuota* quota_ = nullptr;
        std::string address_;
    };

    // A place for one more connection from `address`, or nothing when it has them all.
    std::optional<Ticket> Take(const std::string& address);

private:
    void GiveBack(const std::string& address);

    const std::size_t perAddress_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::size_t> held_;
};

}  // namespace bg::server
