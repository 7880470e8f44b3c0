// Drawing a position from rectangles.
#include "game/BoardPicture.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/GamePalette.h"
#include "game/UiLayout.h"

namespace bg {

namespace {

using engine::Color;
using engine::Vec2;

// Canvas units.
constexpr float kFrame = 6.0f;
constexpr float kBar = 16.0f;
constexpr float kPointWidth = 22.0f;
constexpr float kPointLength = 92.0f;
constexpr float kMiddleGap = 20.0f;  // between the two rows' tips
constexpr float kChecker = 19.0f;
constexpr int kCheckersShown = 5;  // a taller stack shows its count on the fifth
constexpr float kTray = 24.0f;     // player 1's borne-off checkers, right of the board
constexpr float kTraySliver = 4.0f;
constexpr float kDie = 22.0f;
constexpr float kFelt = 2.0f * kPointLength + kMiddleGap;
constexpr float kBoardWidth = 12.0f * kPointWidth + kBar + 2.0f * kFrame;
constexpr float kBoardHeight = kFelt + 2.0f * kFrame;

const Color kWood{0.45f, 0.27f, 0.13f, 1.0f};
const Color kFeltColour{0.09f, 0.38f, 0.22f, 1.0f};
const Color kPointLight{0.96f, 0.90f, 0.70f, 1.0f};
const Color kPointDark{0.74f, 0.13f, 0.12f, 1.0f};
const Color kWhiteChecker{0.95f, 0.95f, 0.95f, 1.0f};
const Color kBlackChecker{0.10f, 0.10f, 0.11f, 1.0f};
const Color kGold = kRimGold;
const Color kGoldDot = WithAlpha(kRimGold, 0.75f);
const Color kRed{0.90f, 0.20f, 0.18f, 0.85f};
const Color kDieColour{0.97f, 0.96f, 0.93f, 1.0f};

engine::SceneObject& Rect(engine::Scene& scene, engine::SceneObject& parent, const char* name,
                          Vec2 centre, Vec2 size, Color colour, const char* picture = "") {
    engine::SceneObject& node = ui::Node(scene, name, &parent, ui::At(Vec2(0.5f), centre, size));
    auto& image = node.AddComponent<engine::Image>(picture);
    image.color = colour;
    image.raycastTarget = false;
    return node;
}

// The middle of point p's column and the board's edge it stands on (+1 top, -1 bottom).
float ColumnX(int p) {
    const int column = p < 12 ? 11 - p : p - 12;  // 0 to 11 from the left
    const float fromBar =
        column < 6 ? 5.0f - static_cast<float>(column) : static_cast<float>(column - 6);
    const float x = 0.5f * kBar + (fromBar + 0.5f) * kPointWidth;
    return column < 6 ? -x : x;
}
float Edge(int p) {
    return p < 12 ? -1.0f : 1.0f;
}
// The middle of the k-th checker from the edge of point p.
Vec2 CheckerAt(int p, int k) {
    const float y = 0.5f * kFelt - (static_cast<float>(k) + 0.5f) * kChecker;
    return {ColumnX(p), Edge(p) * y};
}
// Where the bar's k-th checker of a side stands: player 1's below the middle.
Vec2 BarAt(bool player1, int k) {
    const float y = 0.5f * kMiddleGap + (static_cast<float>(k) + 0.5f) * kChecker;
    return {0.0f, player1 ? -y : y};
}

}  // namespace

engine::Vec2 BoardPicture::Size() {
    return {kBoardWidth + kTray, kBoardHeight};
}

engine::SceneObject& BoardPicture::Build(engine::Scene& scene, engine::SceneObject& parent,
                                         const std::string& name, const BoardPictureSpec& spec,
                                         const engine::RectPlacement& landscape,
                                         const engine::RectPlacement& portrait) {
    engine::SceneObject& area = ui::Node(scene, name, &parent, landscape, portrait);
    // The picture itself, centred in its area and shrunk into it when the area is smaller.
    engine::RectPlacement place = ui::At(Vec2(0.5f), Vec2(0.0f), Size());
    place.fit = engine::FitInParent{Vec2(0.0f), 1.0f};
    engine::SceneObject& picture = ui::Node(scene, name + "Board", &area, place);
    // The board's middle is the bar's middle, the tray to its right.
    const float shift = -0.5f * kTray;
    engine::SceneObject& board =
        Rect(scene, picture, "Frame", {shift, 0.0f}, {kBoardWidth, kBoardHeight}, kWood);
    Rect(scene, board, "Felt", {0.0f, 0.0f}, {kBoardWidth - 2 * kFrame, kFelt}, kFeltColour);
    Rect(scene, board, "Bar", {0.0f, 0.0f}, {kBar, kFelt}, kWood);
    for (int p = 0; p < Board::kPointCount; ++p) {
        const Vec2 centre(ColumnX(p), Edge(p) * (0.5f * kFelt - 0.5f * kPointLength));
        engine::SceneObject& point =
            Rect(scene, board, "Point", centre, {0.92f * kPointWidth, kPointLength},
                 p % 2 == 0 ? kPointDark : kPointLight, "point");
        if (p < 12) {
            point.transform.SetLocalEulerAngles({0.0f, 0.0f, 180.0f});  // pointing up
        }
    }
    auto mark = [&](Vec2 at, Color colour) {
        Rect(scene, board, "Mark", at, Vec2(0.55f * kChecker), colour, "disc");
    };
    const Board& b = spec.board;
    // The moving checker's ring lies under it.
    const int fromSide = b.player1Turn ? 0 : 1;
    if (spec.from) {
        const int p = *spec.from;
        const Vec2 at = p == BoardPictureSpec::kBar
                            ? BarAt(b.player1Turn, b.checkersOnBar[fromSide] - 1)
                            : CheckerAt(p, std::min(std::abs(b.points[p]), kCheckersShown) - 1);
        Rect(scene, board, "MovingRing", at, Vec2(1.3f * kChecker), kGold, "disc");
    }
    for (int p = 0; p < Board::kPointCount; ++p) {
        const int count = std::abs(b.points[p]);
        for (int k = 0; k < std::min(count, kCheckersShown); ++k) {
            Rect(scene, board, "Checker", CheckerAt(p, k), Vec2(0.94f * kChecker),
                 b.points[p] > 0 ? kWhiteChecker : kBlackChecker, "disc");
        }
        if (count > kCheckersShown) {
            engine::SceneObject& label =
                ui::Node(scene, "Count", &board,
                         ui::At(Vec2(0.5f), CheckerAt(p, kCheckersShown - 1), Vec2(kChecker)));
            auto& text = label.AddComponent<engine::Label>(std::to_string(count), 14.0f);
            text.color = b.points[p] > 0 ? kBlackChecker : kWhiteChecker;
        }
    }
    for (int side = 0; side < 2; ++side) {
        for (int k = 0; k < b.checkersOnBar[side]; ++k) {
            Rect(scene, board, "BarChecker", BarAt(side == 0, k), Vec2(0.94f * kChecker),
                 side == 0 ? kWhiteChecker : kBlackChecker, "disc");
        }
    }
    // Player 1's borne-off checkers: slivers stacked up the tray from its bottom.
    const float trayX = 0.5f * kBoardWidth + 0.5f * kTray;
    for (int k = 0; k < b.bearCount[0]; ++k) {
        Rect(scene, board, "OffChecker",
             {trayX, -0.5f * kFelt + (static_cast<float>(k) + 0.5f) * (kTraySliver + 1.0f)},
             {kTray - 6.0f, kTraySliver}, kWhiteChecker);
    }
    if (spec.to) {
        const int p = *spec.to;
        if (p == BoardPictureSpec::kBar) {
            Rect(scene, board, "OffArrow", {trayX, -0.25f * kFelt}, Vec2(kTray), kGold, "back")
                .transform.SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
        } else {
            const int stack =
                b.points[p] * (b.player1Turn ? 1 : -1) < 0 ? 0 : std::abs(b.points[p]);
            mark(CheckerAt(p, std::min(stack, kCheckersShown - 1)), kGoldDot);
        }
    }
    if (spec.blocked) {
        mark(CheckerAt(*spec.blocked,
                       std::min(std::abs(b.points[*spec.blocked]), kCheckersShown) - 1),
             kRed);
    }
    // The dice on the right half, as the game throws them.
    for (int d = 0; d < 2; ++d) {
        if (spec.dice[static_cast<size_t>(d)] == 0) {
            continue;
        }
        const float x = 0.5f * kBar + (d == 0 ? 2.0f : 4.0f) * kPointWidth;
        engine::SceneObject& die = Rect(scene, board, "Die", {x, 0.0f}, Vec2(kDie), kDieColour);
        auto& text = die.AddComponent<engine::Label>(
            std::to_string(spec.dice[static_cast<size_t>(d)]), 16.0f);
        text.color = kBlackChecker;
    }
    return area;
}

}  // namespace bg
