// Desktop frame and start-up benchmarks; run by hand on an X display, e.g.
//   xvfb-run -s "-screen 0 1280x720x24" build/release/bench/desktop/desktop_frame_bench
// BM_Frame: one whole frame of the test scene at 1280x720 (table, board, all the checkers,
// dice, cup, markers and trophy in view 0): scene step, draw list, GL submission, glFinish
// and swap; frames/s is the rate, process_cpu_ms_per_frame the CPU time of all threads
// (Mesa's rasteriser threads included), main_thread_cpu_ms_per_frame that of our thread (our
// code and the driver's work on it), allocations_per_frame our C++ allocations.
// BM_GameMenuFrame, BM_GameMatchFrame (GameFrameBench.cpp): the same for the backgammon
// program's own scene, on the menu and in a match waiting for the player's move.
// BM_SceneStepAndDrawList: our own CPU work per frame without the GL driver.
// BG_BENCH_ARGS adds desktop options to the windows (e.g. "--size 320x180 --fxaa off").
// BM_StartToFirstFrame: process start of backgammon-scene-test to its first drawn frame;
// BM_GameStartToFirstFrame the same for the backgammon program's menu;
// BM_ResumeToFirstFrame the same for a start that goes straight back into a kept match (the
// state of a game killed in its 30th turn): the first frame drawn is the restored board.
// BM_PeakRss: the scene program's peak resident memory over 300 frames.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "BenchWindow.h"
#include "TestScene.h"
#include "backends/desktop/DesktopApp.h"
#include "backends/shared/FileSaveStore.h"
#include "game/save/MatchKeeper.h"

namespace {

using bg::bench::kFrameSeconds;
using bg::platform::desktop::DesktopApp;

struct SceneFixture {
    SceneFixture() {
        app = std::make_unique<DesktopApp>(bg::bench::BenchOptions(), "backgammon-bench");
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
    bg::bench::MeasureFrames(state, [&f] {
        f.app->StepFrame(kFrameSeconds);
        glFinish();
    });
    state.counters["msaa_samples"] = f.app->Multisampling();
    state.counters["post_antialiasing"] = f.app->PostAntialiased() ? 1 : 0;
    state.counters["shadow_map"] = f.app->ShadowMapped() ? 1 : 0;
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

// Wall time in seconds from starting `argv` to its "first frame drawn" log line.
double SecondsToFirstFrame(const std::vector<std::string>& argv) {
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
    return std::chrono::duration<double>(firstFrame - start).count();
}

void MeasureStartToFirstFrame(benchmark::State& state, const std::vector<std::string>& argv) {
    for (auto _ : state) {
        state.SetIterationTime(SecondsToFirstFrame(argv));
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

// A folder holding a device's state: the consent answered, and a match of two players on
// this device in its 30th turn, its moves listed, kept as the game keeps it. Its path
// (empty when the match could not be kept).
std::string KeptMatchFolder() {
    char folder[] = "/tmp/bg-bench-resume-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        return "";
    }
    const std::string home = folder;
    std::filesystem::create_directories(home + "/config/backgammon");
    std::ofstream(home + "/config/backgammon/preferences")
        << "bg-preferences 1\ni\tAdConsent\t0\nend\n";
    bg::Match match(bg::MatchSetup::TwoHere("Ann", "Ben"));
    std::mt19937 dice(30);
    auto roll = [&dice] { return std::uniform_int_distribution<int>(1, 6)(dice); };
    while (!(match.turn >= 30 && match.phase == bg::MatchPhase::Choose) && !match.Over()) {
        switch (match.phase) {
            case bg::MatchPhase::Throw:
                match.Throw(roll(), roll());
                break;
            case bg::MatchPhase::Thrown:
                match.ListMoves();
                break;
            case bg::MatchPhase::OpeningWon:
                match.StartFirstTurn();
                break;
            case bg::MatchPhase::Choose:
                match.ChooseMove(0);
                break;
            case bg::MatchPhase::Moving:
                match.FinishMove();
                break;
            default:
                match.EndTurn();
                break;
        }
    }
    bg::platform::FileSaveStore store(home + "/state/backgammon");
    bg::MatchKeeper keeper(store);
    keeper.Keep(match, bg::AnimationSpeed::Normal);
    return keeper.Load() ? home : "";  // a match to go back into, or no folder
}

void BM_ResumeToFirstFrame(benchmark::State& state) {
    const std::string home = KeptMatchFolder();
    if (home.empty()) {
        state.SkipWithError("no match could be kept");
        return;
    }
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* stateHome = std::getenv("XDG_STATE_HOME");
    const std::string configBefore = config != nullptr ? config : "";
    const std::string stateBefore = stateHome != nullptr ? stateHome : "";
    setenv("XDG_CONFIG_HOME", (home + "/config").c_str(), 1);
    setenv("XDG_STATE_HOME", (home + "/state").c_str(), 1);
    const std::string kept = home + "/state/backgammon/match";
    std::ifstream in(kept, std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), {});
    for (auto _ : state) {
        std::ofstream(kept, std::ios::binary) << saved;  // every run finds the same match
        state.SetIterationTime(
            SecondsToFirstFrame({BG_GAME_PROGRAM, "--size", "1280x720", "--frames", "1"}));
    }
    std::filesystem::remove_all(home);
    for (const auto& [name, before, was] : {std::tuple("XDG_CONFIG_HOME", configBefore, config),
                                            std::tuple("XDG_STATE_HOME", stateBefore, stateHome)}) {
        if (was != nullptr) {
            setenv(name, before.c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
}
BENCHMARK(BM_ResumeToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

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
