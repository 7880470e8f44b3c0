// Async tasks: completion from a poller, failures as ServiceError, nesting, fire and forget.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "backends/headless/HeadlessApp.h"
#include "backends/headless/LogCapture.h"
#include "engine/Completion.h"
#include "engine/Scene.h"
#include "engine/Wait.h"

namespace bg::engine {
namespace {

// A stand-in backend: requests complete when the test (as a frame poller would) says so.
struct FakeService {
    // Empty until Call has run. Another Call replaces the completion held here, and resetting it
    // destroys the completion while its task may still be waiting.
    std::optional<Completion<std::string>> pending;

    // The waiting side is taken before the completion is moved into pending, because done must not
    // be used after the move. The task then sleeps until the test calls Succeed or Fail, or drops
    // the completion.
    Task<std::string> Call() {
        Completion<std::string> done;
        auto result = done.Wait();
        pending.emplace(std::move(done));
        co_return co_await std::move(result);
    }
};

struct Caller {
    FakeService* service = nullptr;
    std::string result;
    std::string failure;
    int finished = 0;

    // Has no catch of its own: a failure in Call passes through here to Run, which makes this the
    // middle link of the nested chain.
    Task<int> Length() {
        std::string text = co_await service->Call();
        co_return static_cast<int>(text.size());
    }
    Task<void> Run() {
        try {
            const int length = co_await Length();
            result = std::to_string(length);
        } catch (const ServiceError& error) {
            failure = error.what();
        }
        ++finished;
    }
    // Lets the failure leave the outermost task, so no awaiter is there to catch it, and finished
    // stays 0.
    Task<void> Unguarded() {
        co_await service->Call();
        ++finished;
    }
};

class TaskTest : public ::testing::Test {
protected:
    platform::HeadlessApp app;
    FakeService service;
    // Must be declared after service, whose address MakeCaller stores in it.
    Caller caller = MakeCaller();
    Caller MakeCaller() {
        Caller made;
        made.service = &service;
        return made;
    }
};

TEST_F(TaskTest, ContinuesWithTheValueWhenTheServiceAnswers) {
    int polled = 0;
    app.GetEngine().AddFramePoller([&] {
        // Answers on the third frame only. Two steps therefore leave the task waiting, and the
        // third delivers "lobby", whose length gives the "5".
        if (++polled == 3 && service.pending) {
            service.pending->Succeed("lobby");
        }
    });
    app.GetScene().StartSequence(caller.Run());
    app.Step(2);
    EXPECT_EQ(caller.finished, 0);
    app.Step(1);
    EXPECT_EQ(caller.result, "5");
    EXPECT_EQ(caller.finished, 1);
}

TEST_F(TaskTest, AFailureReachesTheAwaiterWithTheServiceMessage) {
    app.GetScene().StartSequence(caller.Run());
    // No step is needed before this line: StartSequence has already run the task up to its first
    // wait, which filled pending. Fail resumes the awaiter at once, so the result can be checked
    // right after.
    service.pending->Fail("Unauthorized: token expired");
    service.pending->Succeed("ignored: the first result wins");
    EXPECT_EQ(caller.failure, "Unauthorized: token expired");
    EXPECT_TRUE(caller.result.empty());
}

TEST_F(TaskTest, ADroppedCompletionFailsTheWaiter) {
    app.GetScene().StartSequence(caller.Run());
    // Destroying an unanswered completion counts as a failure; otherwise the task would wait
    // forever.
    service.pending.reset();
    EXPECT_EQ(caller.failure, "operation abandoned");
}

TEST_F(TaskTest, AFireAndForgetFailureIsLoggedAndTheAppGoesOn) {
    platform::LogCapture capture;
    app.GetScene().StartSequence(caller.Unguarded());
    // The error must end in the log and not come back out of Fail into the code that delivers the
    // answer.
    EXPECT_NO_THROW(service.pending->Fail("destination host unreachable"));
    EXPECT_TRUE(capture.Contains("destination host unreachable"));
    app.Step(2);
    EXPECT_EQ(caller.finished, 0);
}

TEST_F(TaskTest, AStoppedTaskIsNotResumedByALateAnswer) {
    SequenceHandle handle = app.GetScene().StartSequence(caller.Run());
    // Stopped while its completion is still pending, so the late answer finds no task to resume.
    handle.Stop();
    service.pending->Succeed("late");
    EXPECT_EQ(caller.finished, 0);
}

TEST_F(TaskTest, ATaskMayWaitForTimeAndForServicesInTurn) {
    struct Loop {
        FakeService* service;
        int beats = 0;
        Task<void> Heartbeat() {
            for (int i = 0; i < 2; ++i) {
                co_await Wait(15.0f);
                co_await service->Call();
                ++beats;
            }
        }
    } loop{&service};
    app.GetScene().StartSequence(loop.Heartbeat());
    // The wait ends within these 15 s and the service is called in the same stretch, so pending is
    // filled by now. The second round starts its own wait only after the answer.
    app.StepSeconds(15.0f);
    ASSERT_TRUE(service.pending.has_value());
    service.pending->Succeed("ok");
    EXPECT_EQ(loop.beats, 1);
    app.StepSeconds(15.0f);
    service.pending->Succeed("ok");
    EXPECT_EQ(loop.beats, 2);
}

Task<int> Immediate(int value) {
    co_return value;
}

Task<void> SumImmediates(int count, long long& sum) {
    for (int i = 0; i < count; ++i) {
        sum += co_await Immediate(i);
    }
}

TEST_F(TaskTest, TasksThatFinishAtOnceDoNotGrowTheStack) {
    long long sum = 0;
    // The whole loop finishes inside StartSequence, without a step. If each finished await resumed
    // its caller one call deeper, 200000 rounds could exhaust the stack. The sum, 19999900000,
    // does not fit in 32 bits, hence long long.
    app.GetScene().StartSequence(SumImmediates(200000, sum));
    EXPECT_EQ(sum, 200000LL * 199999LL / 2);
}

Task<int> Failing() {
    throw ServiceError("lobby not found");
    // Never reached, but it makes the function a coroutine. Without it the throw would leave the
    // plain call instead of being kept in the task for the awaiter.
    co_return 0;
}

Task<void> CatchNested(std::string& caught) {
    try {
        co_await Failing();
    } catch (const ServiceError& error) {
        caught = error.what();
    }
}

TEST_F(TaskTest, AnImmediateFailureReachesTheAwaiter) {
    std::string caught;
    app.GetScene().StartSequence(CatchNested(caught));
    EXPECT_EQ(caught, "lobby not found");
}

}  // namespace
}  // namespace bg::engine
