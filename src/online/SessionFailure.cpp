/*
 * Maps a failed step to the session's reaction through ordered checks, where the first match wins,
 * and reduces a caught exception to the kind those checks need.
 */
#include "online/SessionFailure.h"

namespace bg {

FailureOutcome OutcomeOfFailure(ProcessStep step, engine::ServiceFailure kind,
                                bool reauthenticated) {
    using Events = MyNetworkManagerBase::NetworkEvents;
    if (kind == engine::ServiceFailure::Unreachable && step == ProcessStep::Search) {
        return FailureOutcome::Show(Events::NoConnection);
    }
    // Once the retry has been used, a second refusal falls through to the step's own outcome, so
    // signing in cannot loop.
    if (kind == engine::ServiceFailure::Unauthorized && !reauthenticated) {
        return FailureOutcome::SignInAgain();
    }
    switch (step) {
        case ProcessStep::Search:
            return FailureOutcome::Show(Events::Error);
        case ProcessStep::Join:
            return FailureOutcome::Show(Events::WrongCode);
        case ProcessStep::Create:
            break;
    }
    return FailureOutcome::Nothing();
}

StepFailure StepFailure::Of(const std::exception& error) {
    // The cast gives null for other exception types, which then count as Other.
    const auto* service = dynamic_cast<const engine::ServiceError*>(&error);
    return {service != nullptr ? service->Kind() : engine::ServiceFailure::Other, error.what()};
}

}  // namespace bg
