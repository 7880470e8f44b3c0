// The how-to-play pages: opened from the menu at the first page, turned round both ways with
// one picture shown at a time, in the language in force, and closed by their back button.
#include <string>

#include "MenuFixture.h"
#include "engine/Label.h"
#include "game/HowToPlayScreen.h"
#include "game/LanguageHelper.h"

namespace bg {
namespace {

// Reads the screen's state from its component and presses its buttons by their object names, so
// each test drives the pages as a player would.
class HowToPlayTest : public MenuFixture {
protected:
    HowToPlayScreen& Screen() {
        return *app->GetScene().Find("HowToPlayPanel")->GetComponent<HowToPlayScreen>();
    }
    void PressNamed(const char* name) { Press(app->GetScene().Find(name)); }
    int ShownPictures() {
        // Counts the pictures instead of looking for one, so that none shown and two shown both
        // fail.
        int shown = 0;
        for (const engine::SceneObject* picture : Screen().pictures) {
            shown += Shown(picture) ? 1 : 0;
        }
        return shown;
    }
};

TEST_F(HowToPlayTest, ThePagesTurnRoundBothWaysOnePictureAtATime) {
    Open("de_DE");
    ASSERT_TRUE(Shown(game->Menus().rulesButton));
    Press(game->Menus().rulesButton);
    ASSERT_TRUE(Screen().IsOpen());
    EXPECT_EQ(Screen().title->text, game->seams.texts->GetTextValue("how to play"));
    EXPECT_EQ(Screen().title->text, "So wird gespielt");
    const int pages = static_cast<int>(Screen().pictures.size());
    // The page number below is compared with a fixed \"/ 5\", so another page needs both changed.
    ASSERT_EQ(pages, 5);
    // Starts empty, so the first page only has to show some text; each later one is compared with
    // the page before it.
    std::string previousText;
    for (int page = 0; page < pages; ++page) {
        SCOPED_TRACE(page);
        EXPECT_EQ(Screen().Page(), page);
        EXPECT_EQ(ShownPictures(), 1);
        EXPECT_TRUE(Shown(Screen().pictures[static_cast<size_t>(page)]));
        EXPECT_EQ(Screen().pageNumber->text, std::to_string(page + 1) + " / 5");
        EXPECT_NE(Screen().text->text, previousText) << "each page has words of its own";
        previousText = Screen().text->text;
        // Pressed five times from page 0: it passes 1, 2, 3 and 4, and the fifth press comes round
        // to 0.
        PressNamed("HowToPlayNextButton");
    }
    EXPECT_EQ(Screen().Page(), 0) << "after the last, the first";
    PressNamed("HowToPlayPreviousButton");
    EXPECT_EQ(Screen().Page(), pages - 1);

    // Closed on the last page, so that opening at page 0 again shows a reset.
    PressNamed("HowToPlayBackButton");
    EXPECT_FALSE(Screen().IsOpen());
    Press(game->Menus().rulesButton);
    EXPECT_EQ(Screen().Page(), 0) << "it opens at the first page";
}

TEST_F(HowToPlayTest, TheMenusOwnButtonsStayOffTheSetupScreens) {
    Open();
    Option(0);
    EXPECT_FALSE(Shown(game->Menus().rulesButton));
    EXPECT_FALSE(Shown(game->Menus().settingsButton));
    // The sound button stays, unlike the two above.
    EXPECT_TRUE(Shown(&game->Menus().audioButton->Object()));
}

}  // namespace
}  // namespace bg
