// The match kept: at every step of seeded local matches the saved match is the
// last one resting where the flow waits, byte for byte the same match when loaded; a match
// that is over or left leaves nothing; each save that cannot be gone back into is logged in
// one line, set aside with its bytes (real files), and the game starts without it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "RandomMatch.h"
#include "backends/headless/LogCapture.h"
#include "backends/shared/FileSaveStore.h"
#include "backends/shared/MemorySaveStore.h"
#include "game/match/MatchText.h"
#include "game/save/MatchKeeper.h"
#include "game/save/SaveEnvelope.h"

namespace bg {
namespace {

namespace fs = std::filesystem;

// Drives seeded matches through a MatchKeeper and checks what a later load gives back, first over
// a store in memory and then over real files. The fixture gives each test a folder named by
// process and test, so parallel runs do not meet, and removes it afterwards. Its members build on
// each other in the order they are declared: folder, store, keeper. WriteSaved goes round the
// keeper and seals a payload itself, so the envelope is sound and a refusal must come from the
// contents.
class MatchKeeperTest : public ::testing::Test {
protected:
    fs::path folder = fs::temp_directory_path() /
                      ("bg-keeper-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    platform::FileSaveStore store{folder.string()};
    MatchKeeper keeper{store};

    void TearDown() override { fs::remove_all(folder); }
    void WriteSaved(const std::string& payload) {
        fs::create_directories(folder);
        std::ofstream(folder / MatchKeeper::kDocument, std::ios::binary)
            << SaveEnvelope::Seal(payload);
    }
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        // The empty braces are the end iterator, so the whole file is read. A file that cannot be
        // opened gives an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

// In memory: every step is saved, and the files' own behaviour is the file store's test.
TEST(MatchKeeperStepsTest, TheLastRestingStepIsWhatALaterStartFinds) {
    platform::MemorySaveStore store;
    MatchKeeper keeper(store);
    platform::LogCapture log;
    int resting = 0;
    for (const MatchSetup& setup :
         {MatchSetup::AgainstComputer("Ann", "Computer", ComputerLevel::Strong),
          MatchSetup::TwoHere("Zoë", "Ben %1")}) {
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed);
            const AnimationSpeed speed =
                seed % 2 == 0 ? AnimationSpeed::Fast : AnimationSpeed::Normal;
            Match match(setup);
            testing::RandomMatch player(match, seed);
            // A copy, not a reference: it stays at the last step that could be resumed while match
            // moves on.
            Match lastResting = match;
            do {
                // Called at steps that cannot be resumed too. There the earlier save must stay,
                // which is why the load below is compared with lastResting and not with match.
                keeper.Keep(match, speed);
                if (MatchKeeper::NotResumable(match).empty()) {
                    lastResting = match;
                    ++resting;
                }
                // A fresh keeper over the same store stands for the next start, so nothing
                // remembered inside keeper can answer for the store.
                const std::optional<SavedMatch> loaded = MatchKeeper(store).Load();
                if (match.Over()) {
                    EXPECT_FALSE(loaded.has_value());
                    // In a do-while loop, continue goes to the condition, so player.Step() still
                    // runs and decides whether the loop ends.
                    continue;
                }
                ASSERT_TRUE(loaded.has_value());
                EXPECT_EQ(loaded->match, lastResting);
                EXPECT_EQ(loaded->speed, speed);
            } while (player.Step());
            // The store is shared by all twelve matches, so this also shows that none of them
            // leaves a save for the next one to find.
            keeper.Keep(match, speed);
            EXPECT_FALSE(MatchKeeper(store).Load().has_value()) << "a match over leaves nothing";
        }
    }
    // Two setups with six seeds each make twelve matches, so this asks for more than 41 resting
    // steps in each on average and keeps the loop from passing on next to nothing.
    EXPECT_GT(resting, 500);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(MatchKeeperTest, ALeftMatchLeavesNothing) {
    Match match(MatchSetup::TwoHere("Ann", "Ben"));
    keeper.Keep(match, AnimationSpeed::Normal);
    ASSERT_TRUE(keeper.Load().has_value());
    keeper.Forget();
    EXPECT_FALSE(keeper.Load().has_value());
    // The folder stays, but nothing is left in it, neither the document nor a copy under another
    // name.
    EXPECT_TRUE(fs::is_empty(folder));
}

// The text of a match against the computer a few steps in: after the opening, moves listed.
std::string OpenedMatchText() {
    // Each side throws once before the first turn starts. The match must end up with moves listed,
    // since a later test parses this text and chooses move 0.
    Match match(MatchSetup::AgainstComputer("Ann", "Computer", ComputerLevel::Normal));
    match.Throw(5, 0);
    match.ListMoves();
    match.EndTurn();
    match.Throw(0, 2);
    match.ListMoves();
    match.StartFirstTurn();
    return MatchText::Write(match);
}

// Replaces the first place where from occurs. If it is missing, the expectation reports it and
// replace then throws out_of_range, so a changed text format cannot slip by.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

TEST_F(MatchKeeperTest, EachSaveThatCannotBeGoneBackIntoIsLoggedAndSetAside) {
    const std::string opened = OpenedMatchText();
    Match online(MatchSetup::Online(true, false, "Ann", "Ben"));
    Match moving = MatchText::Parse(opened);
    // Chooses a move and goes no further, which leaves the match between two steps.
    ASSERT_TRUE(moving.ChooseMove(0));
    Match won(MatchSetup::TwoHere("Ann", "Ben"));
    won.Leave(LeaveReason::Abandoned);
    // A good payload is a speed line followed by the match text, and each case breaks one thing
    // about it. For the refused move, the last four characters, "end" and its newline, are cut off
    // so that the extra move line stands before the end.
    const struct {
        const char* what;
        std::string payload;
        const char* logged;
    } cases[] = {
        {"no speed", opened, "the animation speed is missing"},
        {"an unknown speed", "speed slow\n" + opened, "no animation speed 'slow'"},
        {"a match of another version", "speed fast\n" + Replaced(opened, "match 2", "match 3"),
         "version 3 is not known"},
        {"a move the rules refuse",
         "speed normal\n" + opened.substr(0, opened.size() - 4) + "move 99\nend\n",
         "the rules refuse it"},
        {"a match cut short", "speed normal\n" + Replaced(opened, "end\n", ""), "cut short"},
        {"an online match", "speed normal\n" + MatchText::Write(online), "an online match"},
        {"a match that is over", "speed normal\n" + MatchText::Write(won), "over"},
        {"a move half made", "speed normal\n" + MatchText::Write(moving), "between two steps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSaved(c.payload);
        const std::string bytes = ReadFile(folder / MatchKeeper::kDocument);
        platform::LogCapture log;
        EXPECT_FALSE(keeper.Load().has_value());
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_TRUE(log.Contains(c.logged)) << log.lines[0].text;
        EXPECT_EQ(ReadFile(folder / "match.unusable-1"), bytes);
        // The second load finds no document, so it must add no log line either.
        EXPECT_FALSE(keeper.Load().has_value());
        EXPECT_EQ(log.lines.size(), 1u);
        // Frees the name, so the next case is again set aside under number 1.
        fs::remove(folder / "match.unusable-1");
    }
}

}  // namespace
}  // namespace bg
