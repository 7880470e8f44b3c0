// Timed sequences on the manual clock: frame-exact waits, chaining, stopping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backends/headless/HeadlessApp.h"
#include "backends/headless/LogCapture.h"
#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/Wait.h"

namespace bg::engine {
namespace {

// Coroutines that wait on the scene's clock and leave a trace: the frame in which they resumed, or
// a count of steps. The tests start them through StartSequence, step the app a known number of
// frames and compare the trace with the frames the waits should take. The handle that
// StartSequence returns serves to stop a sequence or to ask whether it still runs. The later tests
// end sequences from outside, from within, by destroying the owner and by an exception.
struct Recorder : Component {
    std::vector<std::uint64_t> resumedAt;
    int steps = 0;

    Task<void> WaitThenMark(float seconds) {
        co_await Wait(seconds);
        resumedAt.push_back(GetScene().FrameCount());
    }
    Task<void> Counting(float seconds, int times) {
        for (int i = 0; i < times; ++i) {
            co_await Wait(seconds);
            ++steps;
        }
    }
    Task<void> Chain() {
        co_await Wait(0.5f);
        resumedAt.push_back(GetScene().FrameCount());
        // The new sequence is started, not awaited, so Chain ends here while the other waits on
        // its own.
        StartSequence(WaitThenMark(0.25f));
    }
    Task<void> Throwing() {
        // The wait puts the throw into a later frame, so it leaves from inside Step and not from
        // StartSequence.
        co_await Wait(0.0f);
        throw std::runtime_error("boom");
    }
};

class SequenceTest : public ::testing::Test {
protected:
    platform::HeadlessApp app;
    // Built from app, so it has to be declared after it.
    Recorder& recorder = app.GetScene().CreateObject("host").AddComponent<Recorder>();
    void SetUp() override { app.Load(); }
};

TEST_F(SequenceTest, WaitsResumeInTheFirstFrameWhenTheirTimeHasPassed) {
    struct Case {
        float seconds;
        std::uint64_t frames;
    };
    // At 60 Hz: 0.5 s = 30 frames; 1/30 s (as a float) = 2 frames; 0 = the next frame;
    // 0.51 s needs a 31st frame.
    for (const Case& c :
         {Case{0.5f, 30}, Case{1.0f / 30.0f, 2}, Case{0.0f, 1}, Case{0.51f, 31}, Case{1.2f, 72}}) {
        recorder.resumedAt.clear();
        const std::uint64_t start = app.GetScene().FrameCount();
        recorder.StartSequence(recorder.WaitThenMark(c.seconds));
        // Three frames more than needed, so a late or a second resume is caught as well.
        app.Step(static_cast<int>(c.frames) + 3);
        ASSERT_EQ(recorder.resumedAt.size(), 1u) << c.seconds;
        EXPECT_EQ(recorder.resumedAt[0] - start, c.frames) << c.seconds;
    }
}

TEST_F(SequenceTest, WaitStartedInsideAFrameCountsFromThatFrame) {
    struct Starter : Component {
        Recorder* recorder = nullptr;
        bool started = false;
        void Update(float) override {
            if (!started) {
                started = true;
                recorder->StartSequence(recorder->WaitThenMark(0.5f));
            }
        }
    };
    app.GetScene().CreateObject("starter").AddComponent<Starter>().recorder = &recorder;
    app.Step(40);
    ASSERT_EQ(recorder.resumedAt.size(), 1u);
    // The wait begins in the Update of frame 1 and takes 30 frames, so it ends in frame 31.
    EXPECT_EQ(recorder.resumedAt[0], 31u);  // started in frame 1
}

TEST_F(SequenceTest, ASequenceStartsAnotherThatRunsOnItsOwn) {
    recorder.StartSequence(recorder.Chain());
    app.Step(60);
    // 0.5 s ends in frame 30; the 0.25 s wait started there takes 15 more, which gives 45.
    EXPECT_EQ(recorder.resumedAt, (std::vector<std::uint64_t>{30, 45}));
}

TEST_F(SequenceTest, StoppingIsSafeBeforeDuringAndAfterTheRun) {
    SequenceHandle handle = recorder.StartSequence(recorder.Counting(0.1f, 5));
    EXPECT_TRUE(handle.Running());
    app.Step(13);  // two steps done (frames 6 and 12)
    handle.Stop();
    EXPECT_FALSE(handle.Running());
    // Long enough for the three steps left, had the sequence gone on.
    app.Step(60);
    EXPECT_EQ(recorder.steps, 2);
    // Stopping again must do nothing, and the same holds below for a sequence that has finished
    // and for a handle that never had one.
    handle.Stop();

    SequenceHandle finished = recorder.StartSequence(recorder.Counting(0.0f, 1));
    app.Step(2);
    EXPECT_FALSE(finished.Running());
    finished.Stop();
    SequenceHandle none;
    none.Stop();
    EXPECT_FALSE(none.Running());
}

TEST_F(SequenceTest, ASequenceThatStopsItselfEndsAtItsNextWait) {
    struct SelfStopper : Component {
        SequenceHandle self;
        int before = 0;
        int after = 0;
        Task<void> Run() {
            co_await Wait(0.1f);
            ++before;
            self.Stop();
            ++before;  // still runs up to the next wait
            co_await Wait(0.1f);
            ++after;
        }
    };
    auto& stopper = app.GetScene().CreateObject("stopper").AddComponent<SelfStopper>();
    // The handle is stored well before the first wait of 0.1 s is over, so Run finds it set when
    // it stops itself.
    stopper.self = stopper.StartSequence(stopper.Run());
    app.Step(30);
    EXPECT_EQ(stopper.before, 2);
    EXPECT_EQ(stopper.after, 0);
    EXPECT_FALSE(stopper.self.Running());
}

TEST_F(SequenceTest, DestroyingTheOwnerStopsItsSequences) {
    auto& object = app.GetScene().CreateObject("doomed");
    auto& doomed = object.AddComponent<Recorder>();
    SequenceHandle handle = doomed.StartSequence(doomed.Counting(0.1f, 10));
    app.Step(7);
    // 0.1 s is 6 frames, so by frame 7 one step is done and the next, due in frame 12, is still
    // waiting.
    EXPECT_EQ(doomed.steps, 1);
    app.GetScene().Destroy(object);
    EXPECT_FALSE(handle.Running());
    app.Step(60);  // the frame is gone; resuming it would be a use after free
    // Nothing may stay behind in the scene's own list of sequences either.
    EXPECT_EQ(app.GetScene().Sequences().RunningCount(), 0u);
}

TEST_F(SequenceTest, ASequenceMayDestroyItsOwnObject) {
    struct SelfDestroyer : Component {
        int after = 0;
        Task<void> Run() {
            co_await Wait(0.1f);
            // This destroys the component whose coroutine is running, so Run must not touch a
            // member between here and the next wait.
            GetScene().Destroy(Object());
            co_await Wait(0.1f);  // stopped here: its component is gone
            ++after;
        }
    };
    auto& object = app.GetScene().CreateObject("self");
    auto& destroyer = object.AddComponent<SelfDestroyer>();
    SequenceHandle handle = destroyer.StartSequence(destroyer.Run());
    app.Step(30);
    // Only the handle and the scene are asked from here on, since destroyer refers to a component
    // that no longer exists.
    EXPECT_FALSE(handle.Running());
    EXPECT_EQ(app.GetScene().Find("self"), nullptr);
}

TEST_F(SequenceTest, AnExceptionLeavingASequenceIsLoggedNotThrown) {
    // Set up before the sequence starts, so the error logged during Step is caught.
    platform::LogCapture capture;
    recorder.StartSequence(recorder.Throwing());
    EXPECT_NO_THROW(app.Step(3));
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_EQ(capture.Count(platform::LogLevel::Error), 1);
}

TEST_F(SequenceTest, HidingTheOwnerDoesNotStopItsSequences) {
    recorder.StartSequence(recorder.WaitThenMark(0.1f));
    recorder.Object().SetActive(false);
    // The wait needs 6 frames. Hiding stops a component's updates but leaves its sequences
    // running, so the mark is still made.
    app.Step(10);
    EXPECT_EQ(recorder.resumedAt.size(), 1u);
}

}  // namespace
}  // namespace bg::engine
