// What a failed step of the online process leads to, for every step, kind of failure and
// retry: the player's events (NoConnection, Error, WrongCode or none) and the one new
// sign-in. The session tests play the same failures against the real server.
#include <gtest/gtest.h>

#include <stdexcept>

#include "online/SessionFailure.h"

namespace bg {
namespace {

using Events = MyNetworkManagerBase::NetworkEvents;
using engine::ServiceFailure;

TEST(SessionFailure, EachStepKindAndRetryLeadsToItsOutcome) {
    const FailureOutcome signIn = FailureOutcome::SignInAgain();
    const FailureOutcome nothing = FailureOutcome::Nothing();
    const FailureOutcome noConnection = FailureOutcome::Show(Events::NoConnection);
    const FailureOutcome error = FailureOutcome::Show(Events::Error);
    const FailureOutcome wrongCode = FailureOutcome::Show(Events::WrongCode);
    struct Case {
        ProcessStep step;
        ServiceFailure kind;
        bool reauthenticated;
        FailureOutcome expected;
    };
    const Case cases[] = {
        {ProcessStep::Search, ServiceFailure::Unreachable, false, noConnection},
        {ProcessStep::Search, ServiceFailure::Unreachable, true, noConnection},
        {ProcessStep::Search, ServiceFailure::Unauthorized, false, signIn},
        {ProcessStep::Search, ServiceFailure::Unauthorized, true, error},
        {ProcessStep::Search, ServiceFailure::Other, false, error},
        {ProcessStep::Search, ServiceFailure::Other, true, error},
        {ProcessStep::Create, ServiceFailure::Unreachable, false, nothing},
        {ProcessStep::Create, ServiceFailure::Unauthorized, false, signIn},
        {ProcessStep::Create, ServiceFailure::Unauthorized, true, nothing},
        {ProcessStep::Create, ServiceFailure::Other, false, nothing},
        {ProcessStep::Join, ServiceFailure::Unreachable, false, wrongCode},
        {ProcessStep::Join, ServiceFailure::Unauthorized, false, signIn},
        {ProcessStep::Join, ServiceFailure::Unauthorized, true, wrongCode},
        {ProcessStep::Join, ServiceFailure::Other, true, wrongCode},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OutcomeOfFailure(c.step, c.kind, c.reauthenticated), c.expected)
            << "step " << static_cast<int>(c.step) << ", kind " << static_cast<int>(c.kind)
            << ", reauthenticated " << c.reauthenticated;
    }
}

TEST(SessionFailure, OnlyAServiceErrorCarriesAKind) {
    const StepFailure refused =
        StepFailure::Of(engine::ServiceError("token expired", ServiceFailure::Unauthorized));
    EXPECT_EQ(refused.kind, ServiceFailure::Unauthorized);
    EXPECT_EQ(refused.text, "token expired");
    // Words in the text decide nothing.
    const StepFailure other = StepFailure::Of(std::runtime_error("unauthorized destination host"));
    EXPECT_EQ(other.kind, ServiceFailure::Other);
}

}  // namespace
}  // namespace bg
