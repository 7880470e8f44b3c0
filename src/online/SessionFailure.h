#pragma once
// What the online session does when a step of its process fails, decided by the failure's
// kind alone: sign in again once (and run the whole process again), raise the event the
// player sees, or nothing. A search that cannot reach the service shows NoConnection, a
// refused sign-in is retried once for a search, a create and a join, and any other failure
// shows Error after a search, WrongCode after a join and nothing after a create (the
// loading screen stays until the player goes back).

#include <exception>
#include <optional>
#include <string>

#include "engine/ServiceError.h"
#include "online/MyNetworkManagerBase.h"

namespace bg {

enum class ProcessStep { Search, Create, Join };

struct FailureOutcome {
    bool signInAgain = false;
    std::optional<MyNetworkManagerBase::NetworkEvents> event;

    static FailureOutcome SignInAgain() { return {true, std::nullopt}; }
    static FailureOutcome Show(MyNetworkManagerBase::NetworkEvents shown) { return {false, shown}; }
    static FailureOutcome Nothing() { return {false, std::nullopt}; }
    bool operator==(const FailureOutcome&) const = default;
};

// `reauthenticated`: the process is already the retry after a new sign-in.
FailureOutcome OutcomeOfFailure(ProcessStep step, engine::ServiceFailure kind,
                                bool reauthenticated);

// A failure caught in a step: its kind (Other for anything but a ServiceError) and text.
struct StepFailure {
    engine::ServiceFailure kind = engine::ServiceFailure::Other;
    std::string text;

    static StepFailure Of(const std::exception& error);
};

}  // namespace bg
