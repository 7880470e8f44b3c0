// Desktop frame and start-up benchmarks; run by hand on an X display, e.g.
//   xvfb-run -s "-screen 0 1280x720x24" build/release/bench/desktop/desktop_frame_bench
// BM_Frame: one whole frame of the test scene at 1280x720 (all 30 checkers, dice and cup in
// view): scene step, draw list, GL submission, glFinish and swap; frames/s is the rate, and
// process_cpu_ms_per_frame the CPU time of all threads (Mesa's rasteriser threads included).
// BM_SceneStepAndDrawList: our own CPU work per frame without the GL driver.
// BM_StartToFirstFrame: process start of backgammon-scene-test to its first drawn frame;
// BM_GameStartToFirstFrame the same for the backgammon program's menu.
// BM_PeakRss: the scene program's peak resident memory over 300 frames.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TestScene.h"
#include "platform/desktop/DesktopApp.h"

namespace {

using bg::platform::desktop::DesktopApp;

constexpr float kFrameSeconds = 1.0f / 60.0f;

struct SceneFixture {
    SceneFixture() {
        // BG_BENCH_MSAA=N measures with N samples instead of the driver's default.
        const char* msaa = std::getenv("BG_BENCH_MSAA");
        const char* argv[] = {"bench", "--size", "1280x720", "--msaa",
                              msaa != nullptr ? msaa : "0"};
        const int argc = msaa != nullptr ? 5 : 3;
        app = std::make_unique<DesktopApp>(bg::platform::desktop::ParseDesktopOptions(argc, argv),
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

// CPU seconds used by the whole process (all threads: the software rasteriser's too).
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void BM_Frame(benchmark::State& state) {
    SceneFixture& f = Fixture();
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
        f.app->StepFrame(kFrameSeconds);
        glFinish();
    }
    // On a busy machine the frame rate says little; the CPU cost of a frame over all threads
    // does not depend on the load (fps on an idle machine <= cores / this).
    state.counters["process_cpu_ms_per_frame"] =
        (ProcessCpuSeconds() - cpuBefore) * 1000.0 / static_cast<double>(state.iterations());
    state.counters["msaa_samples"] = f.app->Multisampling();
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

// Starts `program` with stderr on a pipe; returns its pid and the pipe's read end.
pid_t StartProgram(const std::vector<std::string>& argv, int& readEnd) {
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        dup2(fds[1], STDERR_FILENO);
        std::vector<char*> args;
        for (const std::string& arg : argv) {
            args.push_back(const_cast<char*>(arg.c_str()));
        }
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(fds[1]);
    readEnd = fds[0];
    return child;
}

pid_t StartSceneProgram(int frames, int& readEnd) {
    return StartProgram({BG_SCENE_TEST_PROGRAM, "--pose", "view0", "--size", "1280x720", "--frames",
                         std::to_string(frames)},
                        readEnd);
}

// Wall time from starting `argv` to its "first frame drawn" log line.
void MeasureStartToFirstFrame(benchmark::State& state, const std::vector<std::string>& argv) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int readEnd = -1;
        const pid_t child = StartProgram(argv, readEnd);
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

void BM_StartToFirstFrame(benchmark::State& state) {
    MeasureStartToFirstFrame(
        state, {BG_SCENE_TEST_PROGRAM, "--pose", "view0", "--size", "1280x720", "--frames", "1"});
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// The game itself up to its first menu frame (set XDG_CONFIG_HOME to a folder whose
// backgammon/preferences has the ad consent answered, or the consent form is drawn too).
void BM_GameStartToFirstFrame(benchmark::State& state) {
    MeasureStartToFirstFrame(state, {BG_GAME_PROGRAM, "--size", "1280x720", "--frames", "1"});
}
BENCHMARK(BM_GameStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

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
