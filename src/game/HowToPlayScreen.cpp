// The how-to-play pages: their positions, layout and turning.
#include "game/HowToPlayScreen.h"

#include <array>
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/BoardPicture.h"
#include "game/GamePalette.h"
#include "game/LanguageHelper.h"
#include "game/UiLayout.h"

namespace bg {

namespace {

using engine::RectPlacement;
using engine::Vec2;
using ui::At;

// The pages' words (language keys), in order; Pictures() gives each its position.
constexpr std::array<const char*, 5> kPageKeys = {"rules goal", "rules move", "rules block",
                                                  "rules hit", "rules bear off"};

// Only the listed (point, signed count) checkers; the rest of each side borne off.
Board Position(std::initializer_list<std::pair<int, int>> points,
               std::array<int, 2> onBar = {0, 0}) {
    Board board;
    board.points.fill(0);
    int onBoard[2] = {onBar[0], onBar[1]};
    for (auto [point, count] : points) {
        board.points[static_cast<size_t>(point)] = count;
        onBoard[count > 0 ? 0 : 1] += std::abs(count);
    }
    board.checkersOnBar = onBar;
    board.bearCount = {15 - onBoard[0], 15 - onBoard[1]};
    board.player1Turn = true;
    return board;
}

std::array<BoardPictureSpec, 5> Pictures() {
    // Mid-game: white to move 5 and 2.
    const Board middle = Position({{5, 4},
                                   {7, 3},
                                   {12, 4},
                                   {16, 2},
                                   {23, 2},
                                   {18, -4},
                                   {11, -4},
                                   {10, -2},
                                   {0, -2},
                                   {3, -1},
                                   {19, -2}});
    return {{
        // The start: each side's fifteen checkers.
        {Board{}, std::nullopt, std::nullopt, std::nullopt, {0, 0}},
        // A 5 from point 13 (index 12) to point 8 (index 7).
        {middle, 12, 7, std::nullopt, {5, 2}},
        // A 2 from point 13 would land on the two black checkers of point 11.
        {middle, 12, std::nullopt, 10, {2, 1}},
        // A 2 from point 6 lands on the single black checker of point 4.
        {middle, 5, 3, std::nullopt, {2, 6}},
        // All home: a 4 bears the checker of point 4 off.
        {Position({{0, 2}, {1, 3}, {2, 2}, {3, 3}, {5, 1}, {20, -5}, {22, -4}}),
         3,
         BoardPictureSpec::kBar,
         std::nullopt,
         {4, 1}},
    }};
}

constexpr float kTitleFontSize = 24.0f;
constexpr Vec2 kTitleSize{240.0f, 48.0f};
constexpr float kTextFontSize = 16.0f;
// Landscape: the picture left of the words; portrait: above them.
constexpr Vec2 kPageSize{640.0f, 224.0f};
constexpr Vec2 kPageSizePortrait{336.0f, 480.0f};
constexpr Vec2 kTextSize{300.0f, 224.0f};
constexpr Vec2 kTextSizePortrait{336.0f, 232.0f};
constexpr float kPageNumberWidth = 80.0f;

const engine::Color kBackdrop = WithAlpha(kCardNavy, 0.97f);
const engine::Color kLightText{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

HowToPlayScreen& HowToPlayScreen::Build(engine::Scene& scene, LanguageHelper& texts,
                                        engine::SceneObject& root) {
    engine::SceneObject& panel = scene.CreateUiNode("HowToPlayPanel", &root);
    panel.Rect()->Stretch();
    panel.AddComponent<engine::Image>().color = kBackdrop;  // takes the taps meant for the menu
    HowToPlayScreen& screen = panel.AddComponent<HowToPlayScreen>();
    screen.texts = &texts;

    engine::SceneObject& back = ui::PictureButton(
        scene, "HowToPlayBackButton", panel,
        At(Vec2(0.0f, 1.0f), Vec2(ui::kMargin, -ui::kMargin), Vec2(ui::kEdgeButtonSize)),
        std::nullopt, "back", [&screen] { screen.Close(); });
    back.GetComponent<engine::Button>()->answersBackKey = true;
    engine::SceneObject& title =
        ui::Node(scene, "HowToPlayTitle", &panel,
                 At(Vec2(0.5f, 1.0f), Vec2(0.0f, -ui::kMargin), kTitleSize));
    screen.title = &ui::TextNode(scene, "HowToPlayTitleText", title, kTitleFontSize, kTitleGold);

    // The page between the top row and the row of page buttons at the bottom; shrunk into
    // the room a small window leaves.
    const float top = 2.0f * ui::kMargin + ui::kEdgeButtonSize;
    RectPlacement pagePlace{Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), kPageSize, Vec2(0.5f), {}};
    RectPlacement pagePortrait = pagePlace;
    pagePortrait.sizeDelta = kPageSizePortrait;
    pagePlace.fit = pagePortrait.fit = engine::FitInParent{Vec2(ui::kMargin, top), 1.0f};
    engine::SceneObject& page = ui::Node(scene, "HowToPlayPage", &panel, pagePlace, pagePortrait);

    const Vec2 pictureSize(kPageSize.x - kTextSize.x - ui::kGap, kPageSize.y);
    const Vec2 pictureSizePortrait(kPageSizePortrait.x,
                                   kPageSizePortrait.y - kTextSizePortrait.y - ui::kGap);
    const RectPlacement pictureLandscape = At(Vec2(0.0f, 0.5f), Vec2(0.0f), pictureSize);
    const RectPlacement picturePortrait = At(Vec2(0.5f, 1.0f), Vec2(0.0f), pictureSizePortrait);
    int n = 0;
    for (const BoardPictureSpec& spec : Pictures()) {
        engine::SceneObject& picture =
            BoardPicture::Build(scene, page, "HowToPlayPicture" + std::to_string(n++), spec,
                                pictureLandscape, picturePortrait);
        screen.pictures.push_back(&picture);
    }
    engine::SceneObject& words =
        ui::Node(scene, "HowToPlayText", &page, At(Vec2(1.0f, 0.5f), Vec2(0.0f), kTextSize),
                 At(Vec2(0.5f, 0.0f), Vec2(0.0f), kTextSizePortrait));
    screen.text = &ui::TextNode(scene, "HowToPlayTextLabel", words, kTextFontSize, kLightText);

    // The page buttons along the bottom.
    const Vec2 bottom(0.5f, 0.0f);
    const float offset = 0.5f * (kPageNumberWidth + ui::kEdgeButtonSize) + ui::kGap;
    // Pivoted on their middles, so the turned arrow turns in its place.
    auto pageButton = [&](float x) {
        return RectPlacement{bottom,
                             bottom,
                             Vec2(x, ui::kMargin + 0.5f * ui::kEdgeButtonSize),
                             Vec2(ui::kEdgeButtonSize),
                             Vec2(0.5f),
                             {}};
    };
    ui::PictureButton(scene, "HowToPlayPreviousButton", panel, pageButton(-offset), std::nullopt,
                      "back", [&screen] { screen.Turn(-1); });
    ui::PictureButton(scene, "HowToPlayNextButton", panel, pageButton(offset), std::nullopt, "back",
                      [&screen] { screen.Turn(1); })
        .transform.SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
    engine::SceneObject& number =
        ui::Node(scene, "HowToPlayPageNumber", &panel,
                 At(bottom, Vec2(0.0f, ui::kMargin), Vec2(kPageNumberWidth, ui::kEdgeButtonSize)));
    screen.pageNumber =
        &ui::TextNode(scene, "HowToPlayPageNumberText", number, kTextFontSize, kLightText);
    panel.SetActive(false);
    return screen;
}

void HowToPlayScreen::Open() {
    page_ = 0;
    Object().SetActive(true);
    Refresh();
}

void HowToPlayScreen::Close() {
    Object().SetActive(false);
}

bool HowToPlayScreen::IsOpen() const {
    return Object().ActiveSelf();
}

void HowToPlayScreen::Turn(int direction) {
    const int count = static_cast<int>(pictures.size());
    page_ = ((page_ + direction) % count + count) % count;
    Refresh();
}

void HowToPlayScreen::Refresh() {
    title->text = texts->GetTextValue("how to play");
    text->text = texts->GetTextValue(kPageKeys[static_cast<size_t>(page_)]);
    pageNumber->text =
        texts->JoinText(std::to_string(page_ + 1) + " / " + std::to_string(pictures.size()));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        pictures[i]->SetActive(static_cast<int>(i) == page_);
    }
}

}  // namespace bg
