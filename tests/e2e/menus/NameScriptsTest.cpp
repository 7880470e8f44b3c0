// Names in any script a phone keyboard types: every sample name of a table, laid out by the
// renderer's text layout with the window's fonts, fallback fonts and emoji pack (in a real GL
// context on the virtual display), draws every character with a glyph of its own and each
// emoji as one colour picture; a character no font has is drawn as the replacement sign,
// never as an empty box; and names typed into the setup screen reach the match's plates.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WindowFonts.h"
#include "backends/desktop/FriBidiShaper.h"
#include "backends/desktop/TextLayout.h"
#include "backends/headless/HeadlessApp.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/SceneObject.h"
#include "game/Game.h"
#include "game/LanguageHelper.h"
#include "game/SceneBuilder.h"

namespace bg {
namespace {

using platform::desktop::PlacedGlyph;
using platform::desktop::TextBlock;

constexpr int kPixels = 28;

struct SampleName {
    const char* script;
    const char* name;
    int pictures;  // emoji drawn as colour pictures
};
const SampleName kNames[] = {
    {"Latin with accents", "Zoë Ångström-Núñez Łukasz", 0},
    {"Vietnamese", "Nguyễn Thị Ánh", 0},
    {"Greek", "Γιώργος", 0},
    {"Cyrillic", "Анастасия Ёлкина", 0},
    {"Arabic", "محمد عبد الله", 0},
    {"Persian", "کوروش", 0},
    {"Hebrew", "דוד לוי", 0},
    {"Devanagari", "प्रिया शर्मा", 0},
    {"Bengali", "অমিত", 0},
    {"Tamil", "முருகன்", 0},
    {"Thai", "สมชาย", 0},
    {"Georgian", "ნინო", 0},
    {"Armenian", "Արամ", 0},
    {"Ethiopic", "አበበ", 0},
    {"Chinese", "王小明", 0},
    {"Japanese", "山田太郎さん", 0},
    {"Katakana", "タナカ・ケン", 0},
    {"Korean", "김민준", 0},
    {"emoji with a skin tone", "Ann 😀🎲🔥👍🏽", 4},
    {"emoji joined into one", "👩‍💻 Mia 👨‍👩‍👧", 2},
    {"flags and a keycap", "🇯🇵 Kenji 1️⃣ 🏴󠁧󠁢󠁳󠁣󠁴󠁿", 3},
    {"a heart asked for in colour", "Lea ❤️", 1},
};

class NameScripts : public WindowFonts {
protected:
    static TextBlock Layout(const std::string& text) {
        fonts_->BeginFrame();
        return platform::desktop::LayoutText(*fonts_, text, kPixels, 0.0f);
    }
    static int Replacements(const TextBlock& block) {
        int count = 0;
        for (const PlacedGlyph& placed : block.glyphs) {
            count += placed.glyph->replacement ? 1 : 0;
        }
        return count;
    }
    static int Pictures(const TextBlock& block) {
        int count = 0;
        for (const PlacedGlyph& placed : block.glyphs) {
            count += placed.glyph->colour && placed.glyph->drawable ? 1 : 0;
        }
        return count;
    }
};

TEST_F(NameScripts, EveryScriptOfTheSampleNamesHasItsGlyphsAndEachEmojiOnePicture) {
    for (const SampleName& sample : kNames) {
        SCOPED_TRACE(std::string(sample.script) + ": " + sample.name);
        const TextBlock block = Layout(sample.name);
        EXPECT_EQ(Replacements(block), 0) << "characters without a glyph";
        EXPECT_EQ(Pictures(block), sample.pictures);
        for (const PlacedGlyph& placed : block.glyphs) {
            if (placed.glyph->x1 > placed.glyph->x0) {
                EXPECT_TRUE(placed.glyph->drawable);
            }
        }
        EXPECT_GT(block.lineWidths.front(), 0.0f);
    }
}

TEST_F(NameScripts, ACharacterNoFontHasIsDrawnAsTheReplacementSign) {
    // A private-use character, and an emoji sequence of two pictures no font joins.
    const TextBlock unknown = Layout("Bo\xee\x80\x80");
    ASSERT_EQ(unknown.glyphs.size(), 3u);
    const platform::desktop::Glyph& sign = *unknown.glyphs[2].glyph;
    EXPECT_TRUE(sign.replacement);
    EXPECT_TRUE(sign.drawable);
    EXPECT_EQ(&sign, &fonts_->GetGlyph(U'\ufffd', kPixels)) << "drawn as U+FFFD";

    const TextBlock unjoined = Layout("🎲\u200d🔥");
    EXPECT_EQ(Replacements(unjoined), 0);
    EXPECT_EQ(Pictures(unjoined), 2) << "each emoji on its own, the joiner unseen";
}

// The names typed on the two players' setup screen are the plates' names in the match.
TEST_F(NameScripts, NamesTypedInAnyScriptStandOnThePlates) {
    const platform::desktop::FriBidiShaper shaper;
    LanguageHelper texts(BG_LANGUAGE_FOLDER, shaper);
    platform::HeadlessApp app(390, 844);
    app.GetScene().GetRandom().Seed(3);
    Game& game = SceneBuilder::Build(app.GetScene(), BG_LANGUAGE_FOLDER, GameSeams(texts));
    app.Step(3);
    ASSERT_TRUE(app.PressButton(*game.Menus().optionButtons[1]));
    app.Step(3);
    ASSERT_TRUE(app.PressButton(*game.Menus().optionButtons[3]));
    app.Step(3);
    const std::string first = "山田太郎さん";
    const std::string second = "Ann 😀🎲🔥👍🏽";
    for (const auto& [field, name] :
         {std::pair{game.Menus().nameInput1, first}, {game.Menus().nameInput2, second}}) {
        const engine::ScreenRect box = app.ScreenRectOf(field->Object());
        app.TapScreen({box.x + 0.5f * box.width, box.y + 0.5f * box.height});
        app.TypeText(name);
        app.PressKey(platform::Key::Enter);
        app.Step(2);
    }
    ASSERT_TRUE(app.PressButton(*game.Menus().playButton));
    ASSERT_TRUE(app.StepUntil([&] { return game.IsPlaying(); }, 600));
    app.StepSeconds(3.0f);
    for (const auto& [plate, name] :
         {std::pair{game.Hud().nameBack1, first}, {game.Hud().nameBack2, second}}) {
        const engine::Label& label = *plate->Child(0)->GetComponent<engine::Label>();
        EXPECT_EQ(label.text, name);
        EXPECT_EQ(Replacements(Layout(label.text)), 0) << label.text;
    }
}

}  // namespace
}  // namespace bg
