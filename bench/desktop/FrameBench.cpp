// Desktop frame and start-up benchmarks; run by hand on an X display, e.g.
//   xvfb-run -s "-screen 0 1280x720x24" build/release/bench/desktop/desktop_frame_bench
// BM_Frame: one whole frame of the test scene at 1280x720 (all 30 checkers, dice and cup in
// view): scene step, draw list, GL submission, glFinish and swap; frames/s is the rate.
// BM_SceneStepAndDrawList: our own CPU work per frame without the GL driver.
// BM_StartToFirstFrame: process start of backgammon-scene-test to its first drawn frame.
// BM_PeakRss: the scene program's peak resident memory over 300 frames.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>

#include "TestScene.h"
#include "platform/desktop/DesktopApp.h"

namespace {

using bg::platform::desktop::DesktopApp;

constexpr float kFrameSeconds = 1.0f / 60.0f;

struct SceneFixture {
    SceneFixture() {
        const char* argv[] = {"bench", "--size", "1280x720"};
        app = std::make_unique<DesktopApp>(bg::platform::desktop::ParseDesktopOptions(3, argv),
                                           "backgammon-bench");
        scene.Build(app->GetScene(), bg::e2e::Pose::View0);
        for (int i = 0; i < 10; ++i) {
            app->StepFrame(kFrameSeconds);  // uploads and glyphs happen in the first frames
        }
    }
    std::unique_ptr<DesktopApp> app;
    bg::e2e::TestScene scene;
};

SceneFixture& Fixture() {
    static SceneFixture fixture;
    return fixture;
}

void BM_Frame(benchmark::State& state) {
    SceneFixture& f = Fixture();
    for (auto _ : state) {
        f.app->StepFrame(kFrameSeconds);
        glFinish();
    }
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    state.counters["msaa_samples"] = samples;
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_SceneStepAndDrawList(benchmark::State& state) {
    SceneFixture& f = Fixture();
    bg::engine::DrawList list;
    auto& scene = f.app->GetScene();
    for (auto _ : state) {
        scene.Step(kFrameSeconds);
        scene.BuildDrawList(list);
        benchmark::DoNotOptimize(list.meshes.data());
    }
}
BENCHMARK(BM_SceneStepAndDrawList)->Unit(benchmark::kMicrosecond);

// Starts the scene program with stderr on a pipe; returns its pid and the pipe's read end.
pid_t StartSceneProgram(int frames, int& readEnd) {
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        dup2(fds[1], STDERR_FILENO);
        const std::string count = std::to_string(frames);
        execl(BG_SCENE_TEST_PROGRAM, BG_SCENE_TEST_PROGRAM, "--pose", "view0", "--size", "1280x720",
              "--frames", count.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    readEnd = fds[0];
    return child;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int readEnd = -1;
        const pid_t child = StartSceneProgram(1, readEnd);
        // The program logs "first frame drawn ..." right after its first frame.
        std::string output;
        char buffer[256];
        ssize_t n = 0;
        while (output.find("first frame drawn") == std::string::npos &&
               (n = read(readEnd, buffer, sizeof(buffer))) > 0) {
            output.append(buffer, static_cast<size_t>(n));
        }
        const auto firstFrame = std::chrono::steady_clock::now();
        while (read(readEnd, buffer, sizeof(buffer)) > 0) {
        }
        close(readEnd);
        waitpid(child, nullptr, 0);
        state.SetIterationTime(std::chrono::duration<double>(firstFrame - start).count());
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_PeakRss(benchmark::State& state) {
    long peakKb = 0;
    for (auto _ : state) {
        int readEnd = -1;
        const pid_t child = StartSceneProgram(300, readEnd);
        char buffer[256];
        while (read(readEnd, buffer, sizeof(buffer)) > 0) {
        }
        close(readEnd);
        rusage usage{};
        int status = 0;
        wait4(child, &status, 0, &usage);
        peakKb = usage.ru_maxrss;
    }
    state.counters["peak_rss_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_PeakRss)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
