/*
 * Lays out a promotional card from rectangles and text at fixed canvas coordinates. Open creates
 * the root, builds the nodes and then starts the coroutine that reveals the close button, which
 * Build leaves hidden. A tap on that button only runs the caller's callback; the view does not
 * remove itself. Parts are made back to front, since later nodes draw over earlier ones.
 */
#include "ads/HouseAdView.h"

#include <string>
#include <utility>

#include "ads/AdUi.h"
#include "engine/Wait.h"

namespace bg {
namespace {

using engine::Color;
using engine::Vec2;

const Color kBackdrop{0.03f, 0.04f, 0.08f, 0.97f};
const Color kCard{0.07f, 0.30f, 0.18f, 1.0f};
const Color kBoardFrame{0.36f, 0.20f, 0.09f, 1.0f};
const Color kFelt{0.10f, 0.42f, 0.26f, 1.0f};
const Color kBar{0.28f, 0.15f, 0.07f, 1.0f};
const Color kPointLight{0.93f, 0.88f, 0.75f, 1.0f};
const Color kPointDark{0.70f, 0.14f, 0.12f, 1.0f};
const Color kCheckerWhite{0.97f, 0.96f, 0.92f, 1.0f};
const Color kCheckerBlack{0.10f, 0.10f, 0.11f, 1.0f};
const Color kTitle{0.98f, 0.86f, 0.45f, 1.0f};
const Color kTagline{0.95f, 0.95f, 0.95f, 1.0f};
const Color kBadge{0.98f, 0.78f, 0.16f, 1.0f};
const Color kBadgeText{0.10f, 0.10f, 0.10f, 1.0f};
const Color kCloseButton{0.20f, 0.20f, 0.24f, 0.95f};

// Canvas units of the picture.
const Vec2 kCardSize{1280.0f, 760.0f};
const Vec2 kBoardSize{1040.0f, 440.0f};
const Vec2 kBoardCenter{0.0f, 70.0f};
constexpr float kFrameWidth = 24.0f;
constexpr float kBarWidth = 56.0f;
// Six points and half the bar must fit in half the felt: 6 * 70 + 28 = 448 of 496.
constexpr float kPointWidth = 70.0f;
// Points face each other from both long edges, so twice this length must stay under the felt's
// height: 340 of 392 leaves a gap of 52.
constexpr float kPointLength = 170.0f;
// A point is drawn as a stack of bands, each narrower towards the tip.
constexpr int kPointBands = 6;
// Turned by 45 degrees, the square is about 68 wide from corner to corner, just inside a point's
// width of 70.
constexpr float kCheckerSize = 48.0f;

}  // namespace

HouseAdView& HouseAdView::Open(engine::Scene& scene, float closeDelaySeconds,
                               std::function<void()> onCloseTapped) {
    engine::SceneObject& root = ad_ui::FullScreenRoot(scene, kRootName, kBackdrop);
    HouseAdView& view = root.AddComponent<HouseAdView>(closeDelaySeconds, std::move(onCloseTapped));
    // Build must come first: it sets closeButton_, which the reveal coroutine and CloseButton()
    // dereference without a check.
    view.Build();
    view.StartSequence(view.RevealCloseButton());
    return view;
}

HouseAdView::HouseAdView(float closeDelaySeconds, std::function<void()> onCloseTapped)
    : closeDelaySeconds_(closeDelaySeconds), onCloseTapped_(std::move(onCloseTapped)) {}

void HouseAdView::Build() {
    engine::Scene& scene = GetScene();
    engine::SceneObject& root = Object();
    engine::SceneObject& card =
        ad_ui::Rect(scene, root, "HouseAdCard", {0.0f, 0.0f}, kCardSize, kCard);
    BuildPicture(scene, card);

    engine::SceneObject& badge =
        ad_ui::Rect(scene, card, "HouseAdBadge",
                    {-kCardSize.x / 2 + 60.0f, kCardSize.y / 2 - 40.0f}, {80.0f, 44.0f}, kBadge);
    ad_ui::Text(scene, badge, "HouseAdBadgeText", "Ad", {0.0f, 0.0f}, {80.0f, 44.0f}, 30.0f,
                kBadgeText);

    // A child of the root, not of the card, as it lies outside the card: centred at y = 440 and 80
    // high, it starts at 400, above the card's top edge at 380.
    closeButton_ = &ad_ui::ButtonNode(scene, root, kCloseButtonName, "Close",
                                      {kCardSize.x / 2 + 60.0f, kCardSize.y / 2 + 60.0f},
                                      {180.0f, 80.0f}, kCloseButton, [this] {
                                          if (onCloseTapped_) {
                                              onCloseTapped_();
                                          }
                                      });
    closeButton_->SetActive(false);
}

engine::Task<void> HouseAdView::RevealCloseButton() {
    co_await engine::Wait(closeDelaySeconds_);
    closeButton_->SetActive(true);
}

void HouseAdView::BuildPicture(engine::Scene& scene, engine::SceneObject& card) {
    engine::SceneObject& frame =
        ad_ui::Rect(scene, card, "HouseAdBoard", kBoardCenter, kBoardSize, kBoardFrame);
    const Vec2 felt{kBoardSize.x - 2 * kFrameWidth, kBoardSize.y - 2 * kFrameWidth};
    ad_ui::Rect(scene, frame, "HouseAdFelt", {0.0f, 0.0f}, felt, kFelt);
    ad_ui::Rect(scene, frame, "HouseAdBar", {0.0f, 0.0f}, {kBarWidth, felt.y}, kBar);

    // Twelve points along the top edge pointing down, twelve along the bottom pointing up,
    // six on each side of the bar, alternating colours.
    const float bandHeight = kPointLength / kPointBands;
    for (int row = 0; row < 2; ++row) {
        const float edge = row == 0 ? felt.y / 2 : -felt.y / 2;
        const float towardsMiddle = row == 0 ? -1.0f : 1.0f;
        for (int i = 0; i < 12; ++i) {
            const int sideIndex = i % 6;
            const float side = i < 6 ? -1.0f : 1.0f;
            // sideIndex counts outwards from the bar on both halves: i = 0 gives -63, i = 5 gives
            // -413 and i = 6 gives +63.
            const float x = side * (kBarWidth / 2 + (sideIndex + 0.5f) * kPointWidth);
            // Adding the row gives facing points opposite colours: at i = 0 the top one is light
            // and the bottom one dark.
            const Color& color = (i + row) % 2 == 0 ? kPointLight : kPointDark;
            for (int band = 0; band < kPointBands; ++band) {
                // The cast avoids integer division, which would leave every band at full width.
                // Widths run from 70 at the edge to about 11.7 at the tip, before the factor 0.9
                // below.
                const float width = kPointWidth * (1.0f - static_cast<float>(band) / kPointBands);
                const float y = edge + towardsMiddle * (band + 0.5f) * bandHeight;
                ad_ui::Rect(scene, frame, "HouseAdPoint", {x, y}, {width * 0.9f, bandHeight},
                            color);
            }
        }
    }

    // A few checkers mid-game, drawn as turned squares.
    struct CheckerSpot {
        float x;
        float y;
        bool white;
    };
    // Each x repeats the column formula above for sideIndex 0, 2 or 4; stacked checkers sit 50
    // apart, starting 30 from the felt's edge.
    const CheckerSpot spots[] = {
        {-kBarWidth / 2 - 0.5f * kPointWidth, felt.y / 2 - 30.0f, true},
        {-kBarWidth / 2 - 0.5f * kPointWidth, felt.y / 2 - 80.0f, true},
        {kBarWidth / 2 + 2.5f * kPointWidth, -felt.y / 2 + 30.0f, false},
        {kBarWidth / 2 + 2.5f * kPointWidth, -felt.y / 2 + 80.0f, false},
        {kBarWidth / 2 + 2.5f * kPointWidth, -felt.y / 2 + 130.0f, false},
        {-kBarWidth / 2 - 4.5f * kPointWidth, -felt.y / 2 + 30.0f, true},
        {kBarWidth / 2 + 4.5f * kPointWidth, felt.y / 2 - 30.0f, false},
    };
    for (const CheckerSpot& spot : spots) {
        engine::SceneObject& checker =
            ad_ui::Rect(scene, frame, "HouseAdChecker", {spot.x, spot.y},
                        {kCheckerSize, kCheckerSize}, spot.white ? kCheckerWhite : kCheckerBlack);
        checker.transform.SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    }

    // Bottom edge of the board on the card: 70 - 220 = -150, which puts the title at -220 and the
    // tagline at -300.
    const float textTop = kBoardCenter.y - kBoardSize.y / 2;
    ad_ui::Text(scene, card, "HouseAdTitle", "BACKGAMMON 3D", {0.0f, textTop - 70.0f},
                {kCardSize.x, 90.0f}, 72.0f, kTitle);
    ad_ui::Text(scene, card, "HouseAdTagline",
                "Play the computer, a friend on this device, or anyone online.",
                {0.0f, textTop - 150.0f}, {kCardSize.x, 60.0f}, 36.0f, kTagline);
}

}  // namespace bg
