// Names, sound, the join-code keypad, localised labels and the emoji bubbles.
#include <filesystem>
#include <string>

#include "MenuFixture.h"
#include "backends/shared/FilePreferenceStore.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "game/LanguageHelper.h"

namespace bg {
namespace {

using MenuPlayer = MenuFixture;

// ---- Names

TEST_F(MenuPlayer, AnEmptiedNameFieldDeletesTheStoredNameAndThePlateShowsTheDefault) {
    // The store can be reached only once the app is open, and the name must be in it before option
    // 0 is chosen, since the field is expected to show it right after that press.
    Open();
    app->Preferences().SetString("PlayerName1", "Ann");
    Option(0);
    EXPECT_EQ(game->Menus().nameInput1->Text(), "Ann");
    game->Menus().nameInput1->SetText("");
    Press(game->Menus().playButton);
    // HasKey tells a deleted entry from one stored as an empty text.
    EXPECT_FALSE(app->Preferences().HasKey("PlayerName1"));
    EXPECT_EQ(PlateName(1), "Player 1");
    EXPECT_EQ(PlateName(2), "Computer");
}

// The spaces go in through a real tap and typed keys, not SetText, so the path of a person's
// typing is covered too. Neither the store nor the plate may trim them or fall back to the default
// name.
TEST_F(MenuPlayer, ANameOfSpacesIsKeptAsItIs) {
    Open();
    Option(0);
    ASSERT_TRUE(app->TapObject(game->Menus().nameInput1->Object()));
    app->TypeText("   ");
    Press(game->Menus().playButton);
    // The fallback "?" differs from three spaces, so a missing entry fails here.
    EXPECT_EQ(app->Preferences().GetString("PlayerName1", "?"), "   ");
    EXPECT_EQ(PlateName(1), "   ");
}

TEST_F(MenuPlayer, TwoPlayersHereOpenInViewOneWithPlateTwoTurned) {
    Open();
    app->Preferences().SetString("PlayerName1", "Al");
    app->Preferences().SetString("PlayerName2", "Bo");
    Option(1);
    Option(3);
    EXPECT_EQ(game->Menus().nameInput2->Text(), "Bo");
    Press(game->Hud().backButton);
    PlayUntilGameButtons(true);
    EXPECT_EQ(game->Views().camera.ViewOption(), 1);
    EXPECT_EQ(PlateName(1), "Al");
    EXPECT_EQ(PlateName(2), "Bo");
    EXPECT_TRUE(SameRotation(game->Hud().nameBack2->transform.localRotation, {0.0f, 0.0f, 180.0f}));
    // Index 1 of the camera positions belongs to view 1; the height alone is compared.
    EXPECT_NEAR(game->Views().camera.mainCam->transform.Position().y,
                game->Views().camera.playCamPos[1].y, 1e-4f);

    // The next match against the computer opens in view 0 with plate 2 upright again.
    Press(game->Hud().backButton);
    // Back out of a match runs a timed return. These 3.5 seconds of frames let it finish before
    // the menu's option is pressed.
    app->StepSeconds(3.5f);
    Option(0);
    Press(game->Menus().playButton);
    EXPECT_EQ(game->Views().camera.ViewOption(), 0);
    EXPECT_TRUE(SameRotation(game->Hud().nameBack2->transform.localRotation, {0.0f, 0.0f, 0.0f}));
}

TEST_F(MenuPlayer, TheOpponentLeavingShowsItsNameAndTheLocalisedTextAtSize60) {
    Open();
    PlayUntilGameButtons();
    // The name is set on the controller directly, because against the computer plate 2 would read
    // "Computer" and the end text could not be told apart from a default.
    game->Controller().SetPlayerName(2, "Zoe");
    game->Controller().LeaveGame(2);
    EXPECT_TRUE(game->Controller().IsGameFinished());
    EXPECT_TRUE(Shown(game->Hud().endScreen));
    EXPECT_TRUE(Shown(game->Hud().backButton));
    EXPECT_FALSE(Shown(game->Hud().viewButton));
    const auto* label = game->Hud().endText;
    EXPECT_EQ(label->text, "Zoe left the game");
    EXPECT_FLOAT_EQ(label->fontSize, 60.0f);
    EXPECT_FALSE(GameTestAccess::MatchSequencesRunning(*game))
        << "nothing of the left match carries on";

    // Match over: back leads through the return to the top menu.
    Press(game->Hud().backButton);
    // Read straight after the press, while the return is still under way; what holds at its end is
    // checked 3.5 seconds later.
    EXPECT_TRUE(game->BoardScene().Layout().back2Menu);
    EXPECT_FALSE(Shown(game->Hud().endScreen));
    app->StepSeconds(3.5f);
    EXPECT_FALSE(game->IsPlaying());
    EXPECT_TRUE(Shown(game->Menus().optionButtons[0]));
}

// ---- Sound

TEST_F(MenuPlayer, SoundIsOnWhenNothingIsStoredAndTogglingTwiceRestoresIt) {
    Open();
    EXPECT_FLOAT_EQ(app->Audio().MasterVolume(), 1.0f);
    EXPECT_EQ(game->Menus().audioButton->picture, "sound-on");
    Press(&game->Menus().audioButton->Object());
    // The fallback -1 is neither of the stored values 0 and 1, so a setting that was never written
    // fails the check.
    EXPECT_EQ(app->Preferences().GetInt("AudioOn", -1), 0);
    EXPECT_FLOAT_EQ(app->Audio().MasterVolume(), 0.0f);
    EXPECT_EQ(game->Menus().audioButton->picture, "sound-off");
    Press(&game->Menus().audioButton->Object());
    EXPECT_EQ(app->Preferences().GetInt("AudioOn", -1), 1);
    EXPECT_FLOAT_EQ(app->Audio().MasterVolume(), 1.0f);
    EXPECT_EQ(game->Menus().audioButton->picture, "sound-on");
}

// Two apps run one after the other on the same preference file. The second gets its own store
// object, so whatever it knows must have come from the file.
TEST_F(MenuPlayer, TheSoundSettingTheNamesAndTheSpeedSurviveARestart) {
    const std::string path =
        (std::filesystem::path(testing::TempDir()) / "bg-menus-restart" / "preferences").string();
    // A file left by an earlier run would already hold the fast speed and the muted sound, and the
    // check for the normal speed below would fail.
    std::filesystem::remove(path);
    {
        platform::FilePreferenceStore store(path);
        Open("en_GB", &store);
        EXPECT_EQ(game->Menus().Pace().speed, AnimationSpeed::Normal) << "normal unless chosen";
        Press(&game->Menus().audioButton->Object());
        Option(0);
        game->Menus().nameInput1->SetText("Ann");
        Press(game->Menus().speedChoice->FindDescendant("SpeedFastButton"));
        Press(game->Menus().playButton);
        // The app was given the store's address, and the store dies at the end of this block, so
        // the app has to go first.
        app = nullptr;
    }
    platform::FilePreferenceStore reopened(path);
    Open("en_GB", &reopened);
    EXPECT_FLOAT_EQ(app->Audio().MasterVolume(), 0.0f);
    EXPECT_EQ(game->Menus().audioButton->picture, "sound-off");
    EXPECT_EQ(game->Menus().Pace().speed, AnimationSpeed::Fast);
    Option(0);
    EXPECT_EQ(game->Menus().nameInput1->Text(), "Ann");
    // The setup screen marks the stored choice.
    EXPECT_EQ(game->Menus().speedButtons[1]->color, game->Menus().choiceButtonColors[1]);
    // Colour 1 marks the chosen button and colour 0 the other. With Fast chosen these happen to
    // equal the button indices; with Normal chosen they would be swapped.
    EXPECT_EQ(game->Menus().speedButtons[0]->color, game->Menus().choiceButtonColors[0]);
    Press(game->Menus().speedChoice->FindDescendant("SpeedNormalButton"));
    EXPECT_EQ(game->Menus().Pace().speed, AnimationSpeed::Normal);
    EXPECT_EQ(app->Preferences().GetInt(Pace::kPreferenceKey, -1), 0);
    // The app is a member of the fixture and would outlive the local store it points to, so it is
    // released before the test returns.
    app = nullptr;
}

TEST_F(MenuPlayer, ADamagedSoundSettingCountsAsOn) {
    platform::MemoryPreferenceStore store;
    // 7 is neither off (0) nor on (1). It is written before Open so that the app meets it while
    // starting.
    store.SetInt("AudioOn", 7);
    Open("en_GB", &store);
    EXPECT_FLOAT_EQ(app->Audio().MasterVolume(), 1.0f);
    EXPECT_EQ(game->Menus().audioButton->picture, "sound-on");
    app = nullptr;
}

// ---- Join-code keypad

TEST_F(MenuPlayer, FiveCharactersAreDiscardedOnCloseAndSixSwitchThePlayPicture) {
    Open();
    Option(1);
    Option(4);
    engine::SceneObject* keypad = game->Menus().joinCodeKeyboardPanel;
    // Real taps: the keys keep the field focused (its caret shows where they type), the close
    // key ends the editing.
    auto key = [&](const std::string& name) {
        // On failure this assertion leaves just the lambda, not the whole test; the checks after
        // the call still run.
        ASSERT_TRUE(app->TapObject(*keypad->FindDescendant(name))) << name;
    };
    struct Case {
        std::string keys;
        std::string kept;
        std::string picture;
    };
    // The short code comes first: it is discarded, so the second case starts from an empty field
    // again. The six-character code is kept and turns the play picture to "join".
    const Case cases[] = {{"K7PX2", "", "play"}, {"K7PX2Q", "K7PX2Q", "join"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(app->TapObject(game->Menus().joinCodeInputText->Object()));  // opens the keypad
        EXPECT_FLOAT_EQ(keypad->transform.localScale.x, 1.0f);
        EXPECT_EQ(game->Menus().joinCodeInputText->Text(), "");
        for (char k : c.keys) {
            key("Key" + std::string(1, k));
        }
        EXPECT_EQ(app->GetScene().FocusedInput(), game->Menus().joinCodeInputText);
        key("KeyClose");
        EXPECT_EQ(app->GetScene().FocusedInput(), nullptr);
        // Closing shrinks the keypad to scale 0 rather than hiding the object, so its scale is
        // what tells open from closed here.
        EXPECT_FLOAT_EQ(keypad->transform.localScale.x, 0.0f);
        EXPECT_EQ(game->Menus().joinCodeInputText->Text(), c.kept);
        EXPECT_EQ(Picture(game->Menus().playButton), c.picture);
    }
    // Open, the keypad lies over the play button and takes the taps between its keys.
    ASSERT_TRUE(app->TapObject(game->Menus().joinCodeInputText->Object()));
    key("KeyA");
    EXPECT_NE(app->GetScene().TapTarget(app->ScreenRectOf(*game->Menus().playButton).Center()),
              game->Menus().playButton);
    const engine::ScreenRect pad = app->ScreenRectOf(*keypad);
    // Three pixels in from the left edge at half height: a spot on the panel itself, beside the
    // keys.
    const engine::Vec2 margin(pad.x + 3.0f, pad.y + pad.height * 0.5f);
    EXPECT_EQ(app->GetScene().TapTarget(margin), keypad);
    app->TapScreen(margin);
    // The second case left K7PX2Q in the field. A lone "A" shows that opening the keypad emptied
    // it and that the tap on the margin typed nothing.
    EXPECT_EQ(game->Menus().joinCodeInputText->Text(), "A");
    // Back with the keypad open: it goes with the field and covers no menu button.
    Press(game->Hud().backButton);
    EXPECT_FALSE(keypad->IsShown());
    EXPECT_TRUE(app->TapObject(*game->Menus().optionButtons[2]));
    // Every option button sets the play picture again.
    Press(game->Hud().backButton);
    Option(0);
    EXPECT_EQ(Picture(game->Menus().playButton), "play");
}

// ---- Localised labels

TEST_F(MenuPlayer, AnUnsupportedDeviceLanguageGivesEnglishWithTheEllipsis) {
    Open("xx_YY");
    EXPECT_EQ(game->Menus().joinCodeInputText->placeholder->text, "Join code...");
    EXPECT_EQ(game->Menus().showJoinCodeLabel->text, "Join code");
    EXPECT_EQ(game->Menus().nameInput1->placeholder->text, "Player 1's name");
    EXPECT_EQ(game->Menus().nameInput2->placeholder->text, "Player 2's name");
}

TEST_F(MenuPlayer, OtherLanguagesHaveNoEllipsis) {
    // The locale carries an encoding suffix, which must not keep German from being found.
    Open("de_DE.UTF-8");
    EXPECT_EQ(game->Menus().joinCodeInputText->placeholder->text, "Beitrittscode");
    EXPECT_EQ(game->Menus().nameInput1->placeholder->text, "Name von Spieler 1");
    Option(0);
    Press(game->Menus().playButton);
    EXPECT_EQ(PlateName(1), "Spieler 1");
    // This word is the same in English; the name on plate 1 is what proves the language.
    EXPECT_EQ(PlateName(2), "Computer");
}

TEST_F(MenuPlayer, ArabicLabelsAreShapedAndReadFromTheRight) {
    Open("ar_EG");
    const std::string player1 = texts->GetTextValue("player 1");
    // The expected text is in visual order, left to right: the Arabic-Indic digit one, then the
    // word from its last letter back to its first, the alef U+FE8D. U+FEFC is a lam-alef ligature,
    // so six letters become five glyphs.
    EXPECT_EQ(player1, "\u0661 \uFE90\uFECB\uFEFC\uFEDF\uFE8D");  // "١ ﺐﻋﻼﻟﺍ"
    EXPECT_EQ(game->Menus().nameInput1->placeholder->text, texts->GetTextValue("player 1 name"));
    EXPECT_EQ(game->Menus().joinCodeInputText->placeholder->text, texts->GetTextValue("join code"));

    Option(0);
    Press(game->Menus().playButton);
    EXPECT_EQ(PlateName(2), texts->GetTextValue("computer"));
    // The line above compares the plate with the text table and would pass even if both were
    // unshaped; the literal glyphs rule that out.
    EXPECT_EQ(PlateName(2), "\uFEAE\uFE97\uFEEE\uFEF4\uFE92\uFEE4\uFEDC\uFEDF\uFE8D");
    // The leaving player's name is read first, so it stands on the right.
    game->Controller().SetPlayerName(2, "Zoe");
    game->Controller().LeaveGame(2);
    EXPECT_EQ(game->Hud().endText->text, texts->GetTextValue("left the game") + " Zoe");
}

TEST_F(MenuPlayer, PersianNamesAreShapedWhenTypedAndTappingAFieldEmptiesIt) {
    Open("fa_IR");
    Option(0);
    engine::InputField& field = *game->Menus().nameInput1;
    ASSERT_TRUE(app->TapObject(field.Object()));
    // Typed in reading order: the name first, then the digit.
    app->TypeText("علی 2");
    app->PressKey(platform::Key::Enter);  // the end of editing shapes the name
    // After shaping the digit stands on the left as U+0662, and the letters follow from last to
    // first in their joined forms.
    EXPECT_EQ(field.Text(), "\u0662 \uFBFD\uFEE0\uFECB");
    // The field now holds text in visual order, while newly typed characters arrive in reading
    // order; the two would not mix.
    ASSERT_TRUE(app->TapObject(field.Object()));
    EXPECT_EQ(field.Text(), "") << "a tap starts a shaped name afresh";
}

TEST_F(MenuPlayer, InLeftToRightLanguagesTappingAFieldKeepsItsText) {
    Open();
    Option(0);
    // The trailing digit would show it if the end of editing reordered or converted this text as
    // it does a Persian name.
    game->Menus().nameInput1->SetText("Ann 2");
    ASSERT_TRUE(app->TapObject(game->Menus().nameInput1->Object()));
    app->PressKey(platform::Key::Enter);
    EXPECT_EQ(game->Menus().nameInput1->Text(), "Ann 2");
}

// ---- Emojis

TEST_F(MenuPlayer, EmojisGoToTheirBubblesAndASecondOneRestartsFromNothing) {
    Open();
    game->Controller().ShowEmoji(0, 3);
    EXPECT_EQ(Picture(game->Hud().emoji[0]), "emoji-3");
    // State 0 grows, 1 holds at full size and 2 shrinks. A bubble that has nothing to show rests
    // in state 2, as bubble 1 does here.
    EXPECT_EQ(game->Hud().Emojis().emojiState[0], 0);
    EXPECT_EQ(game->Hud().Emojis().emojiState[1], 2);
    ASSERT_FALSE(app->Audio().plays.empty());
    EXPECT_EQ(app->Audio().plays.back().clip, "emoji");

    game->Controller().ShowEmoji(1, 5);
    EXPECT_EQ(Picture(game->Hud().emoji[1]), "emoji-5");
    // Half a second takes the timer to 0.5 * 1.2 = 0.6, still in the growing phase but near full
    // size, so a restart from zero is plain to see.
    for (int frame = 0; frame < 30; ++frame) {
        game->Views().hud.UpdateEmojis(1.0f / 60.0f);
    }
    EXPECT_GT(game->Hud().emoji[1]->transform.localScale.x, 0.5f);
    game->Controller().ShowEmoji(1, 2);
    // Only x and y drop to zero; z stays 1.
    EXPECT_EQ(game->Hud().emoji[1]->transform.localScale, engine::Vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(game->Hud().Emojis().emojiState[1], 0);
    EXPECT_FLOAT_EQ(game->Hud().Emojis().emojiTimer[1], 0.0f);

    // A number without a picture (only the other device can send one) changes nothing.
    game->Controller().ShowEmoji(0, 12);
    EXPECT_EQ(Picture(game->Hud().emoji[0]), "emoji-3");
}

TEST_F(MenuPlayer, BubblesGrowHoldAndShrinkAlongTheirCurves) {
    Open();
    game->Controller().ShowEmoji(1, 0);
    // Advances the bubbles by n frames and returns the scale of bubble 1; frames(0) reads it
    // without moving time on.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            game->Views().hud.UpdateEmojis(1.0f / 60.0f);
        }
        return game->Hud().emoji[1]->transform.localScale;
    };
    // One phase is 1/1.2 s = 50 frames; ease-out-back overshoots on the way up.
    EXPECT_NEAR(frames(10).x, 0.7058f, 2e-3f);
    // 25 frames in all put the timer at 0.5: 1 - 2.70158 * 0.125 + 1.70158 * 0.25 = 1.0877. The
    // next line is at 40 frames, timer 0.8.
    EXPECT_NEAR(frames(15).x, 1.0877f, 2e-3f);
    EXPECT_NEAR(frames(15).x, 1.0465f, 2e-3f);
    // A phase ends in the frame its timer reaches 1 (50 frames, give or take the rounding
    // of the summed frame times).
    auto framesUntilState = [&](int state) {
        // The limit of 60 frames ends the loop if the state never comes; the count then fails the
        // checks below.
        int n = 0;
        while (game->Hud().Emojis().emojiState[1] != state && n < 60) {
            frames(1);
            ++n;
        }
        return n;
    };
    // 40 of the 50 frames have passed, so 10 remain, plus one for rounding.
    EXPECT_LE(framesUntilState(1), 11);
    EXPECT_FLOAT_EQ(frames(0).x, 1.0f);
    EXPECT_FLOAT_EQ(frames(0).z, 1.0f);
    EXPECT_NEAR(framesUntilState(2), 50, 1);
    EXPECT_FLOAT_EQ(frames(0).x, 1.0f) << "held at full size";
    // Shrinking: one minus ease-in-back, which first swells a little.
    EXPECT_NEAR(frames(10).x, 1.0465f, 2e-3f);
    // Shrinking mirrors the growth in time, so the same three values return in reverse order at
    // timers 0.2, 0.5 and 0.8.
    EXPECT_NEAR(frames(15).x, 1.0877f, 2e-3f);
    EXPECT_NEAR(frames(15).x, 0.7058f, 2e-3f);
    // 10 + 15 + 15 + 11 = 51 frames, one past the phase's nominal end, so rounding cannot leave a
    // remnant.
    EXPECT_NEAR(frames(11).x, 0.0f, 1e-5f);
    // Long after the end the scale must stay at zero: the curve is not followed beyond 1 and the
    // cycle does not begin again.
    EXPECT_NEAR(frames(100).x, 0.0f, 1e-5f);
    EXPECT_NEAR(game->Hud().emoji[0]->transform.localScale.x, 0.0f, 1e-6f)
        << "bubble 0 stays hidden";
}

TEST_F(MenuPlayer, TheEmojiButtonOpensAndClosesTheChoice) {
    Open();
    game->Views().hud.EnableEmojis(true);
    EXPECT_TRUE(Shown(game->Hud().emojiButtons[0]));
    EXPECT_FALSE(Shown(game->Hud().emojiButtons[1]));
    EXPECT_TRUE(Shown(game->Hud().emoji[0]));
    Press(game->Hud().emojiButtons[0]);
    // Button 0 opens and closes the choice; the emojis to pick start at button 1.
    for (size_t k = 1; k < game->Hud().emojiButtons.size(); ++k) {
        EXPECT_TRUE(Shown(game->Hud().emojiButtons[k]));
    }
    Press(game->Hud().emojiButtons[0]);
    EXPECT_FALSE(Shown(game->Hud().emojiButtons[1]));
    // Button k sends emoji k - 1, which shows on one's own bubble, and closes the choice.
    Press(game->Hud().emojiButtons[0]);
    Press(game->Hud().emojiButtons[4]);
    EXPECT_EQ(Picture(game->Hud().emoji[1]), "emoji-3");
    EXPECT_EQ(game->Hud().Emojis().emojiState[1], 0);
    // Bubble 0 belongs to the other side and must stay at rest when one's own emoji is sent.
    EXPECT_EQ(game->Hud().Emojis().emojiState[0], 2);
    EXPECT_FALSE(Shown(game->Hud().emojiButtons[1]));
    game->Views().hud.EnableEmojis(false);
    EXPECT_FALSE(Shown(game->Hud().emojiButtons[0]));
    EXPECT_FALSE(Shown(game->Hud().emoji[1]));
}

}  // namespace
}  // namespace bg
