// Every text the game shows fits its box and is drawn large enough to read, in every
// language: the scene is played through the screens with words of their own (the consent
// and privacy-options forms, the menu's title and captions, the setup screens with their
// speed and level choices, the house ad, the match with its pip plates, the strong
// computer's plate and the no-move notice, the online end screens) on the narrowest portrait
// and landscape windows, and each shown label is laid out by the renderer's own text layout
// and fonts, in a real GL context on the virtual display: its lines must fit the label's
// width and height, and the letters of each script in it, drawn at the size the renderer
// fits the label to, must stand at least the smallest readable height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameTestAccess.h"
#include "TestPositions.h"
#include "WindowFonts.h"
#include "ads/AdSettings.h"
#include "ads/ProviderScreens.h"
#include "backends/desktop/FriBidiShaper.h"
#include "backends/desktop/TextFit.h"
#include "backends/desktop/TextLayout.h"
#include "backends/desktop/Utf8.h"
#include "backends/headless/HeadlessApp.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/SceneObject.h"
#include "game/Game.h"
#include "game/LanguageHelper.h"
#include "game/online/GameComposition.h"

namespace bg {
namespace {

constexpr float kTolerance = 1.0f;  // pixels
// The smallest readable letter height of body text, in points: from the top of a script's
// tallest letters to the foot of its lowest.
constexpr float kMinLetterPoints = 14.0f;

// The scripts of the game's languages, each with letters that reach its full height (an
// ascender and a descender); Arabic text arrives shaped, in its presentation forms.
struct Script {
    const char* name;
    char32_t first;
    char32_t last;
    const char* letters;
};
const Script kScripts[] = {{"Latin", U'A', U'\u024f', "dp"},
                           {"Greek", U'\u0370', U'\u03ff', "\u03b4\u03c1"},
                           {"Cyrillic", U'\u0400', U'\u04ff', "\u0431\u0440"},
                           {"Arabic", U'\u0600', U'\u06ff', "\u0644\u062c"},
                           {"Arabic", U'\ufb50', U'\ufeff', "\u0644\u062c"}};

// The height the drawn glyphs of a laid-out block take, top of the highest to foot of the
// lowest, in pixels.
float InkHeight(const platform::desktop::TextBlock& block) {
    float top = 0;
    float bottom = 0;
    bool any = false;
    for (const platform::desktop::PlacedGlyph& placed : block.glyphs) {
        if (!placed.glyph->drawable) {
            continue;
        }
        const float glyphTop = placed.baseline + placed.glyph->y0;
        const float glyphBottom = placed.baseline + placed.glyph->y1;
        top = any ? std::min(top, glyphTop) : glyphTop;
        bottom = any ? std::max(bottom, glyphBottom) : glyphBottom;
        any = true;
    }
    return bottom - top;
}

struct WindowShape {
    int width;
    int height;
};
const WindowShape kShapes[] = {{360, 800}, {800, 360}};

std::vector<std::string> Languages() {
    std::vector<std::string> codes;
    for (const auto& entry : std::filesystem::directory_iterator(BG_LANGUAGE_FOLDER)) {
        codes.push_back(entry.path().stem().string());
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

class TextFit : public WindowFonts {
protected:
    void Open(const std::string& language, WindowShape shape) {
        app.reset();
        composition = std::make_unique<GameComposition>(shaper, BG_LANGUAGE_FOLDER, nullptr,
                                                        "http://127.0.0.1:9");
        app = std::make_unique<platform::HeadlessApp>(shape.width, shape.height);
        app->System().deviceLanguage = language;
        app->GetScene().GetRandom().Seed(3);
        AdSettings settings = AdSettings::BuildDefaults();
        settings.houseAdLoadSeconds = 0.1;
        settings.houseAdFailureRate = 0.0;
        settings.houseAdCloseDelaySeconds = 0.1;
        settings.privacyOptionsRequired = true;
        game = &composition->Build(app->GetScene(), settings).game;
        app->Step(3);
    }

    void Press(engine::SceneObject* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(app->PressButton(*button));
        app->Step(3);
    }
    // A button of one of the ad and consent screens.
    void PressOn(const char* screen, const char* button) {
        engine::SceneObject* root = app->GetScene().Find(screen);
        ASSERT_NE(root, nullptr) << screen;
        Press(root->FindDescendant(button));
    }

    // Runs `check(shown, pixels)` on every label drawn now that has a text and room for it,
    // with the whole pixel size the renderer lays it out at.
    template <typename Check>
    void ForEachDrawnText(const Check& check) {
        fonts_->BeginFrame();
        for (const auto& shown : app->ShownTexts()) {
            if (shown.text.empty() || shown.rect.width <= 0.0f || shown.rect.height <= 0.0f ||
                shown.fontPixels < 1.0f) {
                continue;
            }
            const int pixels = std::clamp(static_cast<int>(std::lround(shown.fontPixels)), 4, 256);
            check(shown, pixels);
        }
    }

    // Every label drawn now, laid out as the renderer lays it out, fits its rectangle.
    void ExpectTextsFit(const std::string& where) {
        int checked = 0;
        ForEachDrawnText([&](const auto& shown, int pixels) {
            const platform::desktop::TextBlock block =
                platform::desktop::LayoutText(*fonts_, shown.text, pixels, shown.rect.width);
            const float widest =
                *std::max_element(block.lineWidths.begin(), block.lineWidths.end());
            EXPECT_LE(widest, shown.rect.width + kTolerance)
                << where << ": '" << shown.text << "' at " << pixels << " px is wider than its box";
            EXPECT_LE(block.height, shown.rect.height + kTolerance)
                << where << ": '" << shown.text << "' at " << pixels << " px takes "
                << block.lineWidths.size() << " lines, taller than its box";
            ++checked;
        });
        EXPECT_GT(checked, 0) << where;
    }

    // Every label drawn now, fitted to its box as the renderer fits it: the letters of each
    // script in its text, at that size, are at least the smallest readable height.
    void ExpectLettersReadable(const std::string& where) {
        const float minimum = kMinLetterPoints * app->GetScene().Canvas().PixelRatio();
        int checked = 0;
        ForEachDrawnText([&](const auto& shown, int pixels) {
            const int minPixels = std::clamp(static_cast<int>(std::ceil(minimum)), 4, pixels);
            const platform::desktop::TextBlock fitted = platform::desktop::FitText(
                [&](int size, bool breakWords) {
                    return platform::desktop::LayoutText(*fonts_, shown.text, size,
                                                         shown.rect.width, breakWords);
                },
                {shown.rect.width, shown.rect.height}, pixels, minPixels);
            for (const Script& script : kScripts) {
                if (!Contains(shown.text, script)) {
                    continue;
                }
                const float height = InkHeight(
                    platform::desktop::LayoutText(*fonts_, script.letters, fitted.pixelSize, 0.0f));
                EXPECT_GE(height, minimum - kTolerance)
                    << where << ": the " << script.name << " letters of '" << shown.text
                    << "' are drawn " << height << " px high";
                ++checked;
            }
        });
        EXPECT_GT(checked, 0) << where;
    }

    static bool Contains(const std::string& text, const Script& script) {
        const std::vector<char32_t> codepoints = platform::desktop::DecodeUtf8(text);
        return std::any_of(codepoints.begin(), codepoints.end(),
                           [&](char32_t c) { return c >= script.first && c <= script.last; });
    }

    // Plays through every screen with words of its own and runs `check` on each.
    void WalkEveryScreen(const std::function<void(const std::string& where)>& check) {
        const std::vector<std::string> languages = Languages();
        ASSERT_EQ(languages.size(), 11u);
        for (const std::string& language : languages) {
            for (const WindowShape& shape : kShapes) {
                const std::string run = language + " " + std::to_string(shape.width) + "x" +
                                        std::to_string(shape.height);
                SCOPED_TRACE(run);
                WalkScreens(language, shape, check);
            }
        }
    }

    void WalkScreens(const std::string& language, WindowShape shape,
                     const std::function<void(const std::string& where)>& check);

    const platform::desktop::FriBidiShaper shaper;
    std::unique_ptr<GameComposition> composition;
    std::unique_ptr<platform::HeadlessApp> app;
    Game* game = nullptr;
};

void TextFit::WalkScreens(const std::string& language, WindowShape shape,
                          const std::function<void(const std::string& where)>& check) {
    Open(language, shape);
    check("consent form");
    PressOn(kConsentFormName, kConsentAllowButtonName);
    app->StepSeconds(0.5f);  // the first house ad loads meanwhile
    check("menu");
    Press(game->Menus().settingsButton);
    check("settings");
    Press(app->GetScene().Find("SettingsBackButton"));
    Press(game->Menus().rulesButton);
    for (int page = 1; page <= 5; ++page) {
        check("how to play, page " + std::to_string(page));
        Press(app->GetScene().Find("HowToPlayNextButton"));
    }
    Press(app->GetScene().Find("HowToPlayBackButton"));
    Press(game->Menus().privacyOptionsButton);
    check("privacy options");
    PressOn(kConsentFormName, kConsentAllowButtonName);
    Press(game->Menus().optionButtons[0]);
    check("computer setup");
    Press(game->Hud().backButton);
    Press(game->Menus().optionButtons[1]);
    check("two-player choice");
    Press(game->Menus().optionButtons[3]);
    check("setup");
    Press(&game->Menus().lengthButtons[2]->Object());  // a match to 5 points
    Press(game->Menus().playButton);
    check("house ad");
    app->StepSeconds(0.2f);
    PressOn(kHouseAdName, kHouseAdCloseButtonName);
    ASSERT_TRUE(app->StepUntil([&] { return game->IsPlaying(); }, 60));
    app->StepSeconds(5.0f);
    check("match");
    game->Controller().SetPlayerName(2, composition->Texts().GetTextValue("strong computer"));
    check("the strong computer's plate");

    // Online, the other device away: who is awaited, the seconds left.
    game->Controller().OpponentAway(60.0);
    app->Step();
    check("away");
    game->Controller().OpponentBack();

    // A move of the turn played: the undo button and its caption.
    GameTestAccess::StopMatchSequences(*game);
    bg::Match& match = GameTestAccess::Match(*game);
    match.phase = MatchPhase::Throw;
    match.firstRoll = false;
    ASSERT_TRUE(match.Throw(6, 5));
    ASSERT_TRUE(match.ListMoves());
    GameTestAccess::HighlightValidMoves(*game);
    game->MoveSelected(match.validMoves.front());
    ASSERT_TRUE(app->StepUntil([&] { return game->Hud().undoButton->IsShown(); }, 300));
    check("undo");

    // A throw without a legal move: the notice.
    GameTestAccess::StopMatchSequences(*game);
    GameTestAccess::Match(*game).boardRep = testing::ClosedBoard();
    GameTestAccess::Match(*game).diceValues = {3, 4};
    GameTestAccess::Match(*game).validMoves.clear();
    GameTestAccess::HighlightValidMoves(*game);
    app->Step();
    ASSERT_TRUE(game->Hud().feedback.noMoveNotice->IsShown());
    check("no-move notice");
    // The review's panel, each page at its widest: a mistake, then the summary.
    LanguageHelper& words = composition->Texts();
    ReviewView& review = game->Views().review;
    game->Views().menus.ShowScreen(Screen::Review);
    review.title->text = words.Format("review mistake", {"3", "3", "Player 2"});
    review.body->text = words.Format("review played", {"bar/22* 22/16 16/10 10/4"}) + "\n" +
                        words.Format("review best", {words.GetTextValue("review no double")}) +
                        "\n" + words.Format("hint lost", {"0.88"});
    app->Step();
    check("the review's mistake");
    review.title->text = words.GetTextValue("review no mistakes");
    review.body->text =
        words.Format("review summary",
                     {"Player 1", "0.088", words.GetTextValue("rating intermediate")}) +
        "\n" +
        words.Format("review summary",
                     {"Player 2", "0.088", words.GetTextValue("rating world class")});
    app->Step();
    check("the review's summary");
    game->Views().menus.ShowScreen(Screen::MatchChoosing);
    // The hint's verdict in the same notice, at its widest.
    GameTestAccess::Feedback(*game).ShowNotice(composition->Texts().Format("hint lost", {"0.88"}));
    app->Step();
    check("the hint's verdict");

    // Match play: the cube panel's two choices, the between-games card after a pass, and the
    // end card's score with the saved file's notice.
    ASSERT_EQ(match.score.Length(), 5);
    GameTestAccess::StopMatchSequences(*game);
    match.boardRep = Board();
    match.firstRoll = false;
    match.phase = MatchPhase::Throw;
    GameTestAccess::BeginTurn(*game);
    app->StepSeconds(1.0f);  // the name plates' tweens come to rest
    check("double or roll");
    Press(game->MatchPlay().doubleButton);
    check("take or pass");
    Press(game->MatchPlay().passButton);
    ASSERT_EQ(game->Menus().Shown(), Screen::GameOverCard);
    check("between games");
    GameTestAccess::StopMatchSequences(*game);
    game->Views().menus.ShowScreen(Screen::MatchWon);
    app->Step();
    Press(game->MatchPlay().exportButton);
    app->Step();
    ASSERT_FALSE(game->MatchPlay().exportNotice->text.empty());
    check("match over with its score and the saved file");

    // The ends of an online match: the other device broke the rules; the dice
    // verified under the winner's name.
    game->Controller().ShowRulesBroken();
    app->Step();
    check("rules broken");
    game->Views().menus.ShowScreen(Screen::MatchWon);
    game->Controller().ShowDiceVerified();
    app->Step();
    ASSERT_TRUE(game->Hud().diceVerifiedMark->IsShown());
    check("dice verified");
}

TEST_F(TextFit, EveryScreensWordsFitTheirBoxesInEveryLanguage) {
    WalkEveryScreen([this](const std::string& where) { ExpectTextsFit(where); });
}

TEST_F(TextFit, EveryScriptIsDrawnAtTheSmallestReadableHeightOrTaller) {
    WalkEveryScreen([this](const std::string& where) { ExpectLettersReadable(where); });
}

}  // namespace
}  // namespace bg
