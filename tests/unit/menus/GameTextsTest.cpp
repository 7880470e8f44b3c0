// Each game speaks through its own texts: two games in one process (as two devices of the
// online tests are), in two languages, each show their own words, also in what they write
// after both have started.
#include <gtest/gtest.h>

#include "backends/desktop/FriBidiShaper.h"
#include "backends/headless/HeadlessApp.h"
#include "game/Game.h"
#include "game/LanguageHelper.h"
#include "game/SceneBuilder.h"

namespace bg {
namespace {

struct LocalGame {
    LocalGame(const platform::TextShaper& shaper, const char* deviceLanguage)
        : texts(BG_LANGUAGE_FOLDER, shaper) {
        app.System().deviceLanguage = deviceLanguage;
        game = &SceneBuilder::Build(app.GetScene(), BG_LANGUAGE_FOLDER, GameSeams(texts));
    }
    // From the menu into a match of two players on this device.
    void StartTwoPlayerMatch() {
        ASSERT_TRUE(app.PressButton(*game->Menus().optionButtons[1]));
        ASSERT_TRUE(app.PressButton(*game->Menus().optionButtons[3]));
        ASSERT_TRUE(app.PressButton(*game->Menus().playButton));
        ASSERT_TRUE(app.StepUntil([this] { return game->IsPlaying(); }, 600));
        app.StepSeconds(3.0f);
    }

    LanguageHelper texts;
    platform::HeadlessApp app;
    Game* game = nullptr;
};

TEST(GameTexts, TwoGamesInOneProcessEachSpeakTheirOwnLanguage) {
    const platform::desktop::FriBidiShaper shaper;
    LocalGame german(shaper, "de_DE.UTF-8");
    LocalGame persian(shaper, "fa_IR");
    german.app.Step();
    persian.app.Step();
    german.StartTwoPlayerMatch();
    persian.StartTwoPlayerMatch();

    const std::string augen = german.texts.GetTextValue("pips");
    const std::string persianPips = persian.texts.GetTextValue("pips");
    ASSERT_EQ(augen, "Augen");
    ASSERT_NE(persianPips, augen);
    EXPECT_TRUE(german.app.FindShownText(augen).has_value());
    EXPECT_FALSE(german.app.FindShownText(persianPips).has_value());
    EXPECT_TRUE(persian.app.FindShownText(persianPips).has_value());
    EXPECT_FALSE(persian.app.FindShownText(augen).has_value());
}

}  // namespace
}  // namespace bg
