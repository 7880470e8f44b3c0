// The settings screen: opened from the menu and closed by its back button; the language
// applies to the menu's words at once and is kept for the next start; the sound, its volume,
// the animation speed and the computer's level reach the game and its other screens and are
// kept (forced moves: GameMovesTest).
#include <string>

#include "MenuFixture.h"
#include "backends/shared/MemoryPreferenceStore.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "game/LanguageHelper.h"
#include "game/SettingsScreen.h"

namespace bg {
namespace {

// Drives the settings screen by pressing named scene buttons, then reads the result back from the
// menus, the scene's audio and the computer player. Each test calls Open first, because the
// helpers reach everything through the fixture's app and game. The stored member is the preference
// store handed to Open, so a second Open within a test stands for the next start and must find
// what the first one kept. Every test has a store of its own, so no choice leaks between them.
class SettingsScreenTest : public MenuFixture {
protected:
    SettingsScreen& Screen() {
        return *app->GetScene().Find("SettingsPanel")->GetComponent<SettingsScreen>();
    }
    // Returns void because the ASSERT macros need it; a failed one leaves only this helper, and
    // the calling test goes on.
    void PressNamed(const char* name) {
        engine::SceneObject* button = app->GetScene().Find(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(Shown(button)) << name;
        Press(button);
    }
    std::string Caption(int option) const {
        return game->Menus().optionCaptions[static_cast<size_t>(option)]->text;
    }

    platform::MemoryPreferenceStore stored;
};

TEST_F(SettingsScreenTest, TheSettingsButtonOpensTheScreenAndItsBackButtonClosesIt) {
    Open("en_GB", &stored);
    ASSERT_TRUE(Shown(game->Menus().settingsButton));
    Press(game->Menus().settingsButton);
    EXPECT_TRUE(Screen().IsOpen());
    EXPECT_EQ(Screen().title->text, "Settings");
    PressNamed("SettingsBackButton");
    EXPECT_FALSE(Screen().IsOpen());
    EXPECT_TRUE(Shown(game->Menus().optionButtons[0]));
}

TEST_F(SettingsScreenTest, TheLanguageAppliesAtOnceAndIsKeptForTheNextStart) {
    Open("en_GB", &stored);
    // Taken before any change, as the text to differ from in German and to return to at the end.
    const std::string english = Caption(0);
    Press(game->Menus().settingsButton);
    EXPECT_EQ(Screen().languageName->text, "As the device");
    // The device's first, then the game's languages in order: ar, de, ...
    PressNamed("LanguageNextButton");
    PressNamed("LanguageNextButton");
    EXPECT_EQ(game->Menus().GetSettings().language, "de");
    EXPECT_EQ(stored.GetString(Settings::kLanguageKey, ""), "de");
    EXPECT_EQ(Screen().title->text, "Einstellungen");
    EXPECT_EQ(Screen().languageName->text, "Deutsch");
    EXPECT_NE(Caption(0), english);
    EXPECT_EQ(Caption(0), game->seams.texts->GetTextValue("play the computer"));
    EXPECT_EQ(game->Menus().nameInput1->placeholder->text,
              game->seams.texts->GetTextValue("player 1 name"));

    // The device still reports en_GB, so German can come only from the store.
    Open("en_GB", &stored);
    EXPECT_EQ(game->seams.texts->LanguageCode(), "de")
        << "the choice outlasts the device's language";
    Press(game->Menus().settingsButton);
    // Two steps back undo the two forward: de, ar, then the device's entry, which is held as an
    // empty language.
    PressNamed("LanguagePreviousButton");
    PressNamed("LanguagePreviousButton");
    EXPECT_EQ(game->Menus().GetSettings().language, "");
    // Following the device is kept as no key at all, not as an empty value.
    EXPECT_FALSE(stored.HasKey(Settings::kLanguageKey));
    EXPECT_EQ(Caption(0), english);

    // Backwards from the device's comes the last language.
    PressNamed("LanguagePreviousButton");
    EXPECT_EQ(game->Menus().GetSettings().language, game->seams.texts->Languages().back());
}

TEST_F(SettingsScreenTest, SoundVolumeSpeedAndLevelReachTheGameAndAreKept) {
    // Set before Open, since the level row is hidden when the weights file is not there.
    strongWeightsFile = BG_STRONG_WEIGHTS;
    Open("en_GB", &stored);
    Press(game->Menus().settingsButton);
    // Goes through app at each call, so it also reads the right scene after the second Open.
    const auto volume = [this] { return app->GetScene().Audio().MasterVolume(); };

    PressNamed("VolumeDownButton");
    PressNamed("VolumeDownButton");
    // Each press takes off 10 of 100: two leave 80, heard as 0.8.
    EXPECT_FLOAT_EQ(volume(), 0.8f);
    EXPECT_EQ(Screen().volume->text, "80 %");
    PressNamed("SoundOffButton");
    EXPECT_FLOAT_EQ(volume(), 0.0f);
    EXPECT_EQ(Picture(&game->Menus().audioButton->Object()), "sound-off");
    PressNamed("SoundOnButton");
    EXPECT_FLOAT_EQ(volume(), 0.8f) << "the volume outlasts the sound switched off";
    // From 80 two presses reach 100; the other three must change nothing.
    for (int i = 0; i < 5; ++i) {
        PressNamed("VolumeUpButton");
    }
    EXPECT_EQ(game->Menus().GetSettings().volume, 100) << "no louder than full";

    PressNamed("SettingsSpeedFastButton");
    EXPECT_EQ(game->Menus().Pace().speed, AnimationSpeed::Fast);
    PressNamed("SettingsLevel1Button");
    EXPECT_EQ(game->Computer().State().level, ComputerLevel::Strong);
    PressNamed("ForcedMovesOnButton");
    EXPECT_TRUE(game->Menus().GetSettings().playForcedMoves);
    // Leaves 90, so the 0.9 after the next start cannot be mistaken for the full volume a new
    // store starts with.
    PressNamed("VolumeDownButton");

    Open("en_GB", &stored);
    EXPECT_FLOAT_EQ(volume(), 0.9f);
    EXPECT_EQ(game->Menus().Pace().speed, AnimationSpeed::Fast);
    EXPECT_EQ(game->Computer().State().level, ComputerLevel::Strong);
    EXPECT_TRUE(game->Menus().GetSettings().playForcedMoves);
    // The setup screen shows the same choices.
    Option(0);
    // Index 1 is Fast in the speed row and Strong in the level row, the choices made above.
    EXPECT_EQ(game->Menus().speedButtons[1]->color, game->Menus().choiceButtonColors[1]);
    EXPECT_EQ(game->Menus().levelButtons[1]->color, game->Menus().choiceButtonColors[1]);
}

TEST_F(SettingsScreenTest, WithoutTheStrongComputerTheLevelRowIsHidden) {
    strongWeightsFile = "no-such-weights.bgnet";
    Open("en_GB", &stored);
    Press(game->Menus().settingsButton);
    EXPECT_FALSE(Shown(Screen().levelRow));
}

}  // namespace
}  // namespace bg
