// A match's record: replaying the actions of a played match from its setup gives every state
// it went through, and saving a match as text and restoring it gives the same match, at every
// step of many seeded matches of every kind.
#include <gtest/gtest.h>

#include <vector>

#include "RandomMatch.h"
#include "game/match/MatchText.h"

namespace bg::testing {
namespace {

#ifndef BG_MATCH_RECORD_SEEDS
#define BG_MATCH_RECORD_SEEDS 40
#endif

struct Kind {
    const char* name;
    MatchSetup setup;
};

std::vector<Kind> Kinds() {
    return {
        {"against the computer",
         MatchSetup::AgainstComputer("Ann", "Computer", ComputerLevel::Strong)},
        {"two here", MatchSetup::TwoHere("Ann", "Ben Lee")},
        {"online host", MatchSetup::Online(true, true, "Host", "")},
        {"online guest", MatchSetup::Online(false, false, "Hö%st\n", "Guest")},
        {"against the computer to 3",
         MatchSetup::AgainstComputer("Ann", "Computer", ComputerLevel::Normal).WithLength(3)},
        {"two here to 5", MatchSetup::TwoHere("Ann", "Ben").WithLength(5)},
        {"online host to 3", MatchSetup::Online(true, false, "Host", "Guest").WithLength(3)},
        {"online guest to 3", MatchSetup::Online(false, true, "Host", "Guest").WithLength(3)},
    };
}

// The match with nothing held from the other device: what the actions alone decide.
Match WithoutHeld(Match match) {
    match.held = HeldRemoteActions{};
    return match;
}

// Plays a seeded match to its end; the states after each step, the first one the start.
std::vector<Match> Play(const MatchSetup& setup, std::uint32_t seed) {
    Match match(setup);
    RandomMatch player(match, seed);
    std::vector<Match> states{match};
    while (player.Step()) {
        states.push_back(match);
    }
    states.push_back(match);
    return states;
}

TEST(MatchReplayTest, ReplayingTheActionsGivesEveryState) {
    int won = 0;
    int matches = 0;
    int doubles = 0;     // states with a double waiting for its answer
    int laterGames = 0;  // matches that went past their first game
    for (const Kind& kind : Kinds()) {
        for (std::uint32_t seed = 1; seed <= BG_MATCH_RECORD_SEEDS; ++seed) {
            SCOPED_TRACE(::testing::Message() << kind.name << ", seed " << seed);
            const std::vector<Match> states = Play(kind.setup, seed);
            const Match& last = states.back();
            ASSERT_TRUE(last.Over());
            won += last.phase == MatchPhase::Won ? 1 : 0;
            ++matches;
            // Each state is the one after some prefix of the record: walk both in step.
            Match replay(kind.setup);
            std::size_t applied = 0;
            laterGames += last.game > 1 ? 1 : 0;
            for (const Match& state : states) {
                doubles += state.phase == MatchPhase::CubeOffered ? 1 : 0;
                while (applied < state.Actions().size()) {
                    ASSERT_TRUE(replay.Apply(last.Actions()[applied]));
                    ++applied;
                }
                ASSERT_EQ(WithoutHeld(replay), WithoutHeld(state)) << "after action " << applied;
            }
        }
    }
    EXPECT_GT(won, matches / 2);  // most are played to the end, a few are left on the way
    // The matches to several points exercise the cube and the next games.
    EXPECT_GT(doubles, BG_MATCH_RECORD_SEEDS);
    EXPECT_GT(laterGames, BG_MATCH_RECORD_SEEDS);
}

TEST(MatchReplayTest, SaveThenRestoreIsTheSameMatchAtEveryStep) {
    std::size_t saved = 0;
    std::size_t withHeld = 0;
    for (const Kind& kind : Kinds()) {
        for (std::uint32_t seed = 100; seed < 100 + BG_MATCH_RECORD_SEEDS / 8; ++seed) {
            SCOPED_TRACE(::testing::Message() << kind.name << ", seed " << seed);
            for (const Match& state : Play(kind.setup, seed)) {
                const std::string text = MatchText::Write(state);
                const Match restored = MatchText::Parse(text);
                ASSERT_EQ(restored, state) << text;
                ASSERT_EQ(MatchText::Write(restored), text);
                ++saved;
                withHeld += state.held == HeldRemoteActions{} ? 0 : 1;
            }
        }
    }
    EXPECT_GT(saved, 1000u);
    EXPECT_GT(withHeld, 10u);  // the held actions are saved too, not only an empty inbox
}

}  // namespace
}  // namespace bg::testing
