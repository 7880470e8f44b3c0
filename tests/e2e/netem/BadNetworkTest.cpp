// Online play where phones really play: two games (the real program, headless on the real
// clock) in network namespaces of their own, joined to the server's over links that delay
// every packet 150 ms +- 50 ms each way and lose 2% of them each way. Seeded matches stay
// in step; a game cut off for 10 s mid-match ends the match on both sides within 20 s,
// both can go back to the menu, and the server releases the lobby and the allocation.
//
// The whole matches run by hand (bench/netem/run-matches.sh: ten); ctest runs the cut.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <random>
#include <sstream>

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
constexpr auto kCut = std::chrono::seconds(10);
constexpr double kOpponentLeftWithin = 20;  // seconds after the cut began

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

    // One value of the server's metrics page (read from inside its namespace); -1 if absent.
    double Metric(const std::string& name) {
        std::vector<std::string> curl = lab_->ServerLauncher();
        curl.insert(curl.end(), {"curl", "-s", "--max-time", "5", server_->Address() + "/metrics"});
        std::string page;
        testing::RunToEnd(curl, {}, &page);
        std::stringstream lines(page);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind(name + " ", 0) == 0) {
                return std::stod(line.substr(name.size() + 1));
            }
        }
        return -1;
    }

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

// A few turns in step, then one game is cut off for 10 s while both wait for the end
// screen (the guest; BG_NETEM_CUT=host cuts the host, whose lobby then goes by its own
// late leave or by the server's expiry).
TEST_F(BadNetwork, CutOffGameEndsTheMatchOnBothSides) {
    const char* which = std::getenv("BG_NETEM_CUT");
    const int cutOff = which != nullptr && std::string(which) == "host" ? kHost : kGuest;
    const auto start = Clock::now();
    StartPrivateGame(Host(), Guest());
    std::cout << "match started in " << SecondsSince(start) << " s" << std::endl;
    const MatchRecord record = PlayToTheEnd(Host(), Guest(), SeededChooser(7), kSliceSeconds,
                                            kMaxSlicesPerMatch, kTurnsBeforeTheCut);
    std::cout << kTurnsBeforeTheCut << " turns after " << SecondsSince(start) << " s" << std::endl;
    EXPECT_EQ(record.disagreements, std::vector<std::string>{});
    ASSERT_EQ(record.moverChanges, kTurnsBeforeTheCut) << "the match ended early";
    ASSERT_EQ(Metric("bg_lobbies_live"), 1);

    lab_->Cut(cutOff);
    const auto cut = Clock::now();
    const std::string until = "until ended " + std::to_string(kOpponentLeftWithin + 10);
    for (auto& game : games_) {
        game->Send(until);
    }
    std::optional<nlohmann::json> answers[2];
    bool mended = false;
    for (;;) {
        for (int g = 0; g < 2; ++g) {
            if (!answers[g]) {
                const auto mendAt = cut + kCut;
                answers[g] = games_[g]->TryReceive(mended ? std::chrono::duration<double>(60)
                                                          : mendAt - Clock::now());
            }
        }
        if (!mended && Clock::now() >= cut + kCut) {
            lab_->Mend(cutOff);
            mended = true;
        }
        if (answers[0] && answers[1]) {
            break;
        }
    }
    const char* names[2] = {"Guido", "Hosta"};  // who each side sees leave
    for (int g = 0; g < 2; ++g) {
        const nlohmann::json& answer = *answers[g];
        ASSERT_EQ(answer.value("met", ""), "ended") << answer.dump();
        const double seconds = answer["seconds"].get<double>();
        std::cout << (g == kHost ? "host" : "guest") << (g == cutOff ? " (cut off)" : "")
                  << " saw the opponent leave after " << seconds << " s" << std::endl;
        EXPECT_LT(seconds, kOpponentLeftWithin);
        const std::string endText = games_[g]->State()["endText"];
        EXPECT_NE(endText.find(names[g]), std::string::npos) << endText;
    }
    if (!mended) {
        lab_->Mend(cutOff);
    }
    BackToTheMenu();

    // The server has let go of the lobby and the allocation (the games run meanwhile; a cut
    // off host's lobby may wait for the server's 30 s expiry).
    for (int i = 0;
         i < 80 && (Metric("bg_lobbies_live") != 0 || Metric("bg_relay_allocations_live") != 0);
         ++i) {
        Host().Ok("wait 0.5");
    }
    std::cout << "lobby and allocation released " << SecondsSince(cut) << " s after the cut"
              << std::endl;
    EXPECT_EQ(Metric("bg_lobbies_live"), 0);
    EXPECT_EQ(Metric("bg_relay_allocations_live"), 0);
    EXPECT_EQ(Metric("bg_relay_connections"), 0);
}

}  // namespace
}  // namespace bg::e2e
