// The computer's level: chosen on the computer's setup screen only, kept across a restart,
// named on the computer's plate; and the normal computer alone, said once in the log, when
// the strong player's weights are missing or refused.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "MenuFixture.h"
#include "backends/headless/LogCapture.h"
#include "backends/shared/FilePreferenceStore.h"
#include "rules/strong/WeightsFile.h"

namespace bg {
namespace {

using ComputerLevelChoice = MenuFixture;

// Looks the button up by its object name below levelChoice. Any level other than Strong gives the
// normal button.
engine::SceneObject* LevelButton(const Game& game, ComputerLevel level) {
    return game.Menus().levelChoice->FindDescendant(
        level == ComputerLevel::Strong ? "LevelStrongButton" : "LevelNormalButton");
}

TEST_F(ComputerLevelChoice, IsOnTheComputersSetupOnly) {
    Open();
    Option(0);
    EXPECT_TRUE(Shown(game->Menus().levelChoice));
    EXPECT_TRUE(Shown(game->Menus().speedChoice));
    // Option 2 belongs to the top menu, so the computer's setup has to be left before it can be
    // pressed.
    Press(game->Hud().backButton);
    Option(2);
    EXPECT_FALSE(Shown(game->Menus().levelChoice)) << "online";
    Press(game->Hud().backButton);
    Option(1);
    Option(3);
    EXPECT_FALSE(Shown(game->Menus().levelChoice)) << "two players here";
}

TEST_F(ComputerLevelChoice, StrongIsKeptAcrossARestartAndNamedOnThePlate) {
    const std::string path =
        (std::filesystem::path(testing::TempDir()) / "bg-level-restart" / "preferences").string();
    // A file left by an earlier run would still hold the strong level and break the check for the
    // normal default. Removing a file that does not exist is no error.
    std::filesystem::remove(path);
    {
        platform::FilePreferenceStore store(path);
        Open("en_GB", &store);
        EXPECT_EQ(game->Computer().State().level, ComputerLevel::Normal) << "normal unless chosen";
        Option(0);
        // Colour 1 marks the chosen level and colour 0 the other one. Entry 0 of levelButtons is
        // normal, entry 1 strong.
        EXPECT_EQ(game->Menus().levelButtons[0]->color, game->Menus().choiceButtonColors[1]);
        EXPECT_EQ(game->Menus().levelLabels[1]->text, "Strong");
        Press(LevelButton(*game, ComputerLevel::Strong));
        EXPECT_EQ(game->Menus().levelButtons[1]->color, game->Menus().choiceButtonColors[1]);
        EXPECT_EQ(game->Menus().levelButtons[0]->color, game->Menus().choiceButtonColors[0]);
        // The app was given a pointer to the store, which ends with this block. The app is a
        // member of the fixture and would outlive it, so it is let go first.
        app = nullptr;
    }
    // A second store on the same path knows only what the first one left in the file, which stands
    // for the restart.
    platform::FilePreferenceStore reopened(path);
    Open("en_GB", &reopened);
    EXPECT_EQ(game->Computer().State().level, ComputerLevel::Strong);
    Option(0);
    EXPECT_EQ(game->Menus().levelButtons[1]->color, game->Menus().choiceButtonColors[1]);
    Press(game->Menus().playButton);
    EXPECT_EQ(PlateName(2), "Strong computer");

    // Back to normal: the plate keeps the computer's own name.
    ASSERT_TRUE(app->StepUntil([this] { return Shown(game->Hud().backButton); }, 60 * 60));
    Press(game->Hud().backButton);
    // The way back to the menu takes time, so the test steps until the first option is shown
    // before pressing it.
    ASSERT_TRUE(app->StepUntil([this] { return Shown(game->Menus().optionButtons[0]); }, 60 * 60));
    Option(0);
    Press(LevelButton(*game, ComputerLevel::Normal));
    // The fallback of -1 is no level's number, so reading 0 proves that normal was written and not
    // merely that the key is absent.
    EXPECT_EQ(app->Preferences().GetInt(kComputerLevelKey, -1), 0);
    Press(game->Menus().playButton);
    EXPECT_EQ(PlateName(2), "Computer");
    // As above: the app goes before the store that it points to.
    app = nullptr;
}

TEST_F(ComputerLevelChoice, TwoPlayersHereKeepTheirNamesWhateverTheLevel) {
    Open();
    // The two-player setup has no level choice to press, so the level is set through the handler
    // itself.
    game->Views().menus.ComputerLevelPressed(ComputerLevel::Strong);
    Option(1);
    Option(3);
    Press(game->Menus().playButton);
    EXPECT_EQ(PlateName(2), "Player 2");
    EXPECT_EQ(game->Match().setup.players[1].kind, PlayerKind::Person);
}

// ---- Weights or a bear-off database that do not load

std::vector<std::uint8_t> ShippedFile(const char* path) {
    // A path that cannot be opened gives an empty vector and no error. The functions below index
    // into the result, so the path has to name a real file.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Sets the last four bytes to the CRC-32 of the others, as both files end.
void Reseal(std::vector<std::uint8_t>& bytes) {
    // Needs at least four bytes, since the size is unsigned and the subtraction would wrap round.
    const std::uint32_t crc = WeightsFile::Crc32(std::span(bytes.data(), bytes.size() - 4));
    for (std::size_t k = 0; k < 4; ++k) {
        // Lowest byte first: a checksum of 0x11223344 is stored as 44 33 22 11.
        bytes[bytes.size() - 4 + k] = static_cast<std::uint8_t>(crc >> (8 * k));
    }
}

using Bytes = std::optional<std::vector<std::uint8_t>>;  // nullopt: no file at all

// Takes a path it does not use, so that it fits the same function pointer as the others.
Bytes Missing(const char*) {
    return std::nullopt;
}
Bytes Damaged(const char* shipped) {
    std::vector<std::uint8_t> bytes = ShippedFile(shipped);
    // The old checksum is left in place on purpose; resealing would hide the damage from it.
    bytes[bytes.size() / 2] ^= 0x5A;  // a byte flipped: the checksum fails
    return bytes;
}
Bytes WrongVersion(const char* shipped) {
    std::vector<std::uint8_t> bytes = ShippedFile(shipped);
    bytes[4] = 99;  // a version to come, with a checksum that matches it
    Reseal(bytes);
    return bytes;
}
Bytes Truncated(const char* shipped) {
    std::vector<std::uint8_t> bytes = ShippedFile(shipped);
    // Keeps the first third, so 9000 bytes become 3000 and the checksum at the end is lost.
    bytes.resize(bytes.size() / 3);
    return bytes;
}
// Also serves as a mark: the test compares a case's function with this one to learn which file is
// the broken one.
Bytes Intact(const char* shipped) {
    return ShippedFile(shipped);
}

// One way of breaking the pair of files. The name becomes part of a folder and of the test's name,
// so it has to be unique and made of letters, digits or underscores.
struct BrokenWeights {
    const char* name;
    // An empty reason accepts any wording, because searching for an empty string finds it at
    // position 0.
    const char* reason;  // in the log line
    Bytes (*weights)(const char* shipped);
    Bytes (*bearOff)(const char* shipped);
};

// Each row breaks one file and leaves the other intact, so the log line can be tied to a single
// cause.
const BrokenWeights kBroken[] = {
    {"MissingWeights", "cannot open", Missing, Intact},
    {"DamagedWeights", "damaged", Damaged, Intact},
    {"WeightsOfAnotherVersion", "not supported", WrongVersion, Intact},
    {"TruncatedWeights", "", Truncated, Intact},
    {"MissingDatabase", "cannot open", Intact, Missing},
    {"DamagedDatabase", "damaged", Intact, Damaged},
    {"DatabaseOfAnotherVersion", "not supported", Intact, WrongVersion},
    {"TruncatedDatabase", "", Intact, Truncated},
};

class BrokenWeightsTest : public MenuFixture, public testing::WithParamInterface<BrokenWeights> {};

TEST_P(BrokenWeightsTest, LeaveTheNormalComputerAloneSaidOnceInTheLog) {
    // The weights and the database beside them, in a folder of their own.
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / (std::string("bg-broken-") + GetParam().name);
    // Without this, a file from an earlier run would still be there in the cases where it should
    // be missing.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path weights = folder / "strong.bgnet";
    const std::filesystem::path database = folder / "bearoff.bgdb";
    const auto write = [](const std::filesystem::path& path, const Bytes& bytes) {
        if (bytes) {
            // The stream is a temporary, closed at the end of this statement, so the file is
            // complete before the game reads it.
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes->data()),
                       static_cast<std::streamsize>(bytes->size()));
        }
    };
    write(weights, GetParam().weights(BG_STRONG_WEIGHTS));
    write(database, GetParam().bearOff(BG_BEAROFF_DATABASE));
    const std::filesystem::path& file = GetParam().weights == Intact ? database : weights;
    // Has to be set before Open, which hands it to the game ahead of the first frame.
    strongWeightsFile = weights.string();
    // Starts before Open, so that lines written while the game loads are caught too.
    platform::LogCapture log;
    platform::MemoryPreferenceStore preferences;
    preferences.SetInt(kComputerLevelKey, static_cast<int>(ComputerLevel::Strong));
    Open("en_GB", &preferences);

    EXPECT_FALSE(game->Computer().State().strongAvailable);
    EXPECT_EQ(game->Computer().State().level, ComputerLevel::Normal)
        << "a stored strong is not played";
    int lines = 0;
    for (const auto& line : log.lines) {
        if (line.text.find("Only the normal computer") != std::string::npos) {
            ++lines;
            EXPECT_NE(line.text.find(GetParam().reason), std::string::npos) << line.text;
            EXPECT_NE(line.text.find(file.string()), std::string::npos) << line.text;
        }
    }
    EXPECT_EQ(lines, 1);

    Option(0);
    EXPECT_FALSE(Shown(game->Menus().levelChoice));
    Press(game->Menus().playButton);
    EXPECT_EQ(PlateName(2), "Computer");
    ASSERT_TRUE(app->StepUntil(
        [this] {
            return game->Match().validMoves.size() > 0 &&
                   !game->BoardScene().markers.State().checkerHighlights.empty();
        },
        60 * 60));
    app->StepSeconds(1.0f);
    // The view button proves that the match buttons are up, so the missing hint button is hidden
    // for its own reason.
    EXPECT_TRUE(Shown(game->Hud().viewButton));
    EXPECT_FALSE(Shown(game->Hud().hintButton));
    // The hidden button cannot be pressed, so its handler is called directly; it must ignore the
    // call as well.
    game->Buttons().HintButtonPressed();
    EXPECT_FALSE(game->Computer().State().hintAsked);

    // Later matches say nothing more.
    Press(game->Hud().backButton);
    // Longer than the 3.5 seconds that the return to the menu takes.
    app->StepSeconds(4.0f);
    Option(0);
    Press(game->Menus().playButton);
    app->StepSeconds(2.0f);
    // Counts over the whole log, the first opening included, so the total stays at one after a
    // second match.
    EXPECT_EQ(std::count_if(log.lines.begin(), log.lines.end(),
                            [](const auto& line) {
                                return line.text.find("Only the normal computer") !=
                                       std::string::npos;
                            }),
              1);
}

INSTANTIATE_TEST_SUITE_P(Weights, BrokenWeightsTest, testing::ValuesIn(kBroken),
                         [](const testing::TestParamInfo<BrokenWeights>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace bg
