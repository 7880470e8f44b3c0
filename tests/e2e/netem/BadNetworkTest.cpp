// Online play where phones really play: two games (the real program, headless on the real
// clock) in network namespaces of their own, joined to the server's over links that delay
// every packet 150 ms +- 50 ms each way and lose 2% of them each way. Seeded matches stay
// in step; a game cut off for 10 s mid-match takes its seat back when the link returns and
// the match goes on in step to its end.
//
// The whole matches run by hand (bench/netem/run-matches.sh: ten); ctest runs the cut.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>

#include "AutomatedGame.h"
#include "LocalServer.h"
#include "NetworkLab.h"
#include "OnlineMatch.h"

namespace bg::e2e {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSliceSeconds = 0.25;
constexpr int kMaxSlicesPerMatch = 4 * 60 * 20;  // twenty minutes of real time
constexpr int kTurnsBeforeTheCut = 2;
constexpr int kTurnsAfterTheCut = 4;
constexpr auto kCut = std::chrono::seconds(10);

// Three taps in four race home (ChooseTap, which keeps matches short); the fourth is any
// marker shown, drawn from the match's seed.
TapChooser SeededChooser(unsigned seed) {
    auto random = std::make_shared<std::mt19937>(seed);
    return [random](const nlohmann::json& state) -> std::optional<Choice> {
        if ((*random)() % 4 != 0) {
            return ChooseTap(state);
        }
        const auto& markers = state["markers"];
        std::vector<Choice> shown;
        bool selected = false;
        for (const auto& checker : markers["checkers"]) {
            selected = selected || checker["selected"].get<bool>();
        }
        auto add = [&shown](const nlohmann::json& marker, Choice choice) {
            if (marker.contains("screen")) {
                choice.x = marker["screen"]["x"].get<double>();
                choice.y = marker["screen"]["y"].get<double>();
                shown.push_back(choice);
            }
        };
        if (!selected) {
            for (const auto& checker : markers["checkers"]) {
                add(checker, Choice{"checker", checker["point"].get<int>()});
            }
        } else {
            for (const auto& destination : markers["destinations"]) {
                add(destination, Choice{"destination", destination["point"].get<int>()});
            }
            if (!markers["arrow"].is_null()) {
                add(markers["arrow"], Choice{"arrow"});
            }
        }
        if (shown.empty()) {
            return ChooseTap(state);
        }
        return shown[(*random)() % shown.size()];
    };
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A number from the environment, or `otherwise`.
int FromEnvironment(const char* name, int otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr ? std::max(0, std::atoi(text)) : otherwise;
}

class BadNetwork : public ::testing::Test {
protected:
    static constexpr int kHost = 0;
    static constexpr int kGuest = 1;

    void SetUp() override {
        const std::string why = NetworkLab::WhyUnavailable();
        if (!why.empty()) {
            GTEST_SKIP() << "skipped: " << why;
        }
        dir_ = TestWorkDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        lab_.emplace(2, LinkShape{});
        server_.emplace(ServerOptions{.launcher = lab_->ServerLauncher(),
                                      .address = NetworkLab::ServerAddress()});
        for (int g = 0; g < 2; ++g) {
            games_[g] = std::make_unique<AutomatedGame>(
                GameOptions{.display = "",
                            .server = server_->Address(),
                            .workDir = dir_ + (g == 0 ? "/host" : "/guest"),
                            .realtime = true,
                            .launcher = lab_->GameLauncher(g)});
        }
        for (auto& game : games_) {
            game->Ok("until shown ConsentNoAdsButton 10");
            game->Ok("press ConsentNoAdsButton");
        }
    }

    AutomatedGame& Host() { return *games_[0]; }
    AutomatedGame& Guest() { return *games_[1]; }

    // Both games back at the menu from the end screen: nothing hangs.
    void BackToTheMenu() {
        for (auto& game : games_) {
            game->Ok("press BackButton");
        }
        for (auto& game : games_) {
            game->Ok("until menu 30");
        }
    }

    std::string dir_;
    std::optional<NetworkLab> lab_;
    std::optional<LocalServer> server_;
    std::unique_ptr<AutomatedGame> games_[2];
};

// Whole matches, one after the other between the same two games; the first seed and the
// number of matches come from BG_NETEM_FIRST_SEED and BG_NETEM_MATCHES.
TEST_F(BadNetwork, SeededMatchesStayInStep) {
    const int matches = FromEnvironment("BG_NETEM_MATCHES", 0);
    if (matches == 0) {
        GTEST_SKIP() << "set BG_NETEM_MATCHES to play whole matches (bench/netem/run-matches.sh)";
    }
    const int firstSeed = FromEnvironment("BG_NETEM_FIRST_SEED", 1);
    int desyncs = 0;
    for (int seed = firstSeed; seed < firstSeed + matches; ++seed) {
        StartPrivateGame(Host(), Guest());
        const auto start = Clock::now();
        const MatchRecord record =
            PlayToTheEnd(Host(), Guest(), SeededChooser(seed), kSliceSeconds, kMaxSlicesPerMatch);
        const double seconds = SecondsSince(start);
        desyncs += static_cast<int>(record.disagreements.size());
        const nlohmann::json end = Host().State();
        const auto off = end["board"]["off"];
        const bool won = off[0] == 15 || off[1] == 15;
        std::cout << "match seed " << seed << ": " << record.moverChanges << " turns in " << seconds
                  << " s, " << (won ? "won" : "not won") << ", " << record.disagreements.size()
                  << " desyncs" << std::endl;
        EXPECT_EQ(record.disagreements, std::vector<std::string>{}) << "seed " << seed;
        ASSERT_TRUE(record.ended) << "seed " << seed << ": the match does not end";
        // Ended by a win, not by a side giving the other up for gone.
        ASSERT_TRUE(won) << "seed " << seed << ": " << end["endText"];
        EXPECT_EQ(Position(end), Position(Guest().State()));
        BackToTheMenu();
    }
    std::cout << "desyncs: " << desyncs << " in " << matches << " matches" << std::endl;
}

// A few turns in step, then one game is cut off for 10 s (the guest; BG_NETEM_CUT=host
// cuts the host): it takes its seat back once the link returns, and the match goes on in
// step; nobody is told the other left. (Whole matches through cuts: the runs by hand.)
// How many times `game` has logged that it took its relay seat back.
int SeatsTakenBack(const AutomatedGame& game) {
    std::ifstream in(game.Options().workDir + "/stderr.txt");
    int count = 0;
    for (std::string line; std::getline(in, line);) {
        count += line.find("The seat is taken back") != std::string::npos ? 1 : 0;
    }
    return count;
}

TEST_F(BadNetwork, CutOffGameComesBackAndTheMatchGoesOn) {
    const char* which = std::getenv("BG_NETEM_CUT");
    const int cutOff = which != nullptr && std::string(which) == "host" ? kHost : kGuest;
    const auto start = Clock::now();
    StartPrivateGame(Host(), Guest());
    std::cout << "match started in " << SecondsSince(start) << " s" << std::endl;
    const MatchRecord before = PlayToTheEnd(Host(), Guest(), SeededChooser(7), kSliceSeconds,
                                            kMaxSlicesPerMatch, kTurnsBeforeTheCut);
    std::cout << kTurnsBeforeTheCut << " turns after " << SecondsSince(start) << " s" << std::endl;
    EXPECT_EQ(before.disagreements, std::vector<std::string>{});
    ASSERT_EQ(before.moverChanges, kTurnsBeforeTheCut) << "the match ended early";

    // Both games run on through the cut.
    AutomatedGame& cutGame = cutOff == kHost ? Host() : Guest();
    const int seatsBackBefore = SeatsTakenBack(cutGame);
    lab_->Cut(cutOff);
    const auto cut = Clock::now();
    const std::string wait = "wait " + std::to_string(kCut.count());
    for (auto& game : games_) {
        game->Send(wait);
    }
    for (auto& game : games_) {
        ASSERT_TRUE(game->TryReceive(std::chrono::duration<double>(60)).has_value());
    }
    lab_->Mend(cutOff);
    std::cout << "mended " << SecondsSince(cut) << " s after the cut" << std::endl;

    const auto mended = Clock::now();
    // The figure: how long after the link returns the cut game has its seat back (its log
    // says so), both games running meanwhile.
    const auto seatBack = [&] { return SeatsTakenBack(cutGame) > seatsBackBefore; };
    while (!seatBack() && SecondsSince(mended) < 30.0) {
        for (auto& game : games_) {
            game->Ok("wait 0.05");
        }
    }
    std::cout << "seat taken back " << SecondsSince(mended) << " s after the link came back"
              << std::endl;
    EXPECT_TRUE(seatBack());
    const MatchRecord after = PlayToTheEnd(Host(), Guest(), SeededChooser(8), kSliceSeconds,
                                           kMaxSlicesPerMatch, kTurnsAfterTheCut);
    std::cout << kTurnsAfterTheCut << " more turns " << SecondsSince(mended)
              << " s after the link came back" << std::endl;
    EXPECT_EQ(after.disagreements, std::vector<std::string>{});
    ASSERT_EQ(after.moverChanges, kTurnsAfterTheCut)
        << "the match ended after the cut: " << Host().State()["endText"];
}

}  // namespace
}  // namespace bg::e2e
