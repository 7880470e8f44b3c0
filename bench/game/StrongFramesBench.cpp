// The strong computer's thinking in the game's frames: whole matches against it on the
// headless platform (the person plays the first listed move), each frame of the
// computer's turns timed. Reports the longest such frame and their median, and the longest
// frame that took the computer's move at the end of its pause (where the rest of the
// decision, if any, is done at once). Frame targets: under 16 ms on the main thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "backends/desktop/FriBidiShaper.h"
#include "backends/headless/HeadlessApp.h"
#include "engine/Scene.h"
#include "game/Game.h"
#include "game/LanguageHelper.h"
#include "game/SceneBuilder.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void StrongComputerFrames(benchmark::State& state) {
    std::vector<double> thinking;
    std::vector<double> moving;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        const bg::platform::desktop::FriBidiShaper shaper;
        bg::LanguageHelper texts(BG_LANGUAGE_FOLDER, shaper);
        bg::platform::HeadlessApp app(1280, 720);
        app.GetScene().GetRandom().Seed(seed++);
        bg::Game& game =
            bg::SceneBuilder::Build(app.GetScene(), BG_LANGUAGE_FOLDER, bg::GameSeams(texts));
        app.Step();
        game.Views().menus.ComputerLevelPressed(bg::ComputerLevel::Strong);
        app.PressButton(*game.Menus().optionButtons[0]);
        app.PressButton(*game.Menus().playButton);
        for (int frame = 0; frame < 60 * 60 * 60 && !game.Controller().IsGameFinished(); ++frame) {
            if (!game.BoardScene().markers.State().checkerHighlights.empty() &&
                !game.BoardScene().Flight().Travelling()) {
                game.MoveSelected(game.Match().validMoves.front());
            }
            const bool wasThinking = game.Computer().State().thinking;
            const bool computerTurn = !game.Match().boardRep.player1Turn;
            const auto start = Clock::now();
            app.Step();
            const double ms = Milliseconds(Clock::now() - start);
            if (wasThinking && game.Computer().State().thinking) {
                thinking.push_back(ms);
            } else if (wasThinking && computerTurn) {
                moving.push_back(ms);
            }
        }
    }
    std::sort(thinking.begin(), thinking.end());
    state.counters["thinking_frames"] = static_cast<double>(thinking.size());
    if (!thinking.empty()) {
        state.counters["thinking_median_ms"] = thinking[thinking.size() / 2];
        state.counters["thinking_max_ms"] = thinking.back();
    }
    if (!moving.empty()) {
        state.counters["move_frame_max_ms"] = *std::max_element(moving.begin(), moving.end());
    }
}

BENCHMARK(StrongComputerFrames)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
