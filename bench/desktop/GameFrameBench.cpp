// Frames of the backgammon program's own scene in a real window: the menu (the camera
// orbiting the closed box) and a match against the computer waiting for the player's move
// (markers pulsing, name plate and buttons shown). The game is driven there through its
// automation interface, as a player would, then left to draw frames.
#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "BenchWindow.h"
#include "backends/desktop/DesktopApp.h"
#include "backends/desktop/FriBidiShaper.h"
#include "backends/net/BeastNetwork.h"
#include "game/Game.h"
#include "game/automation/Automation.h"
#include "game/online/GameComposition.h"
#include "online/ServiceAddress.h"

namespace {

using bg::bench::kFrameSeconds;
using bg::platform::desktop::DesktopApp;

class GameFixture {
public:
    GameFixture() : config_(MakeConfigFolder()) {
        // A first start: the preferences live in a folder of their own.
        setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        const auto options = bg::bench::BenchOptions();
        composition_ = std::make_unique<bg::GameComposition>(
            shaper_, DesktopApp::AssetsDir(options) + "/lang", &network_, bg::ServiceAddress());
        app_ = std::make_unique<DesktopApp>(options, "backgammon");
        built_ = std::make_unique<bg::GameScene>(composition_->Build(app_->GetScene()));
        bg::engine::Scene& scene = app_->GetScene();
        automation_ = std::make_unique<bg::automation::Automation>(
            scene, built_->game, [this](const std::string& line) { answer_ = line; },
            [&scene] { return scene.Time(); });
    }
    ~GameFixture() {
        automation_.reset();
        built_.reset();
        app_.reset();
        composition_.reset();
        std::filesystem::remove_all(config_);
    }

    // Answers the consent form where the region asks for it and waits for the menu.
    void ReachMenu() {
        if (Try("until menu 0.1")) {
            return;
        }
        if (Try("until shown ConsentNoAdsButton 3")) {
            Drive({"press ConsentNoAdsButton"});
        }
        Drive({"until menu 10", "wait 1"});
    }
    // Carries out automation commands, one after the other, frame by frame.
    void Drive(std::initializer_list<const char*> commands) {
        for (const char* command : commands) {
            if (!Try(command)) {
                throw std::runtime_error(std::string(command) + ": " + answer_);
            }
        }
    }
    // Carries out one command; false when it cannot be done.
    bool Try(const char* command) {
        answer_.clear();
        automation_->Submit(command);
        for (int frame = 0; answer_.empty() && frame < 60 * 120; ++frame) {
            Frame();
        }
        return answer_.find("\"ok\":true") != std::string::npos;
    }
    void Frame() {
        automation_->Poll();
        app_->StepFrame(kFrameSeconds);
        glFinish();
    }

private:
    static std::string MakeConfigFolder() {
        char folder[] = "/tmp/bg-bench-XXXXXX";
        if (mkdtemp(folder) == nullptr) {
            throw std::runtime_error("no temporary folder");
        }
        return folder;
    }

    std::string config_;
    bg::platform::net::BeastNetwork network_;
    const bg::platform::desktop::FriBidiShaper shaper_;
    std::unique_ptr<bg::GameComposition> composition_;
    std::unique_ptr<DesktopApp> app_;
    std::unique_ptr<bg::GameScene> built_;
    std::unique_ptr<bg::automation::Automation> automation_;
    std::string answer_;
};

GameFixture& Game() {
    static GameFixture fixture;
    return fixture;
}

void BM_GameMenuFrame(benchmark::State& state) {
    GameFixture& game = Game();
    game.ReachMenu();  // once: the benchmark may be run more than once
    bg::bench::MeasureFrames(state, [&game] { game.Frame(); });
}
BENCHMARK(BM_GameMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_GameMatchFrame(benchmark::State& state) {
    GameFixture& game = Game();
    if (!game.Try("until myturn 0.1")) {
        game.ReachMenu();
        game.Drive({"press OptionButton0", "type NameInput1 Ann", "press PlayButton",
                    "until myturn 120", "wait 2"});
    }
    bg::bench::MeasureFrames(state, [&game] { game.Frame(); });
}
BENCHMARK(BM_GameMatchFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
