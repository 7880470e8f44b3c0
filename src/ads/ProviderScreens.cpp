#include "ads/ProviderScreens.h"

#include <memory>
#include <string>
#include <utility>

#include "ads/FullScreenPanel.h"
#include "engine/SceneObject.h"

namespace bg {
namespace {

using engine::Color;
using engine::Vec2;

// ---- The consent form: a light card with a dark title and text, a green and a grey choice
struct ConsentLook {
    Color backdrop;
    Color card;
    Color title;
    Color body;
    Color allow;
    Color deny;
    Vec2 cardSize;    // canvas units
    Vec2 buttonSize;  // canvas units
};
const ConsentLook kConsent{
    .backdrop = {0.0f, 0.0f, 0.0f, 0.75f},
    .card = {0.97f, 0.97f, 0.96f, 1.0f},
    .title = {0.08f, 0.08f, 0.10f, 1.0f},
    .body = {0.20f, 0.20f, 0.24f, 1.0f},
    .allow = {0.10f, 0.45f, 0.25f, 1.0f},
    .deny = {0.35f, 0.35f, 0.40f, 1.0f},
    .cardSize = {1200.0f, 640.0f},
    .buttonSize = {420.0f, 110.0f},
};

// ---- The house ad
const Color kAdBackdrop{0.03f, 0.04f, 0.08f, 0.97f};
const Color kAdCard{0.07f, 0.30f, 0.18f, 1.0f};
const Color kBoardFrame{0.36f, 0.20f, 0.09f, 1.0f};
const Color kFelt{0.10f, 0.42f, 0.26f, 1.0f};
const Color kBar{0.28f, 0.15f, 0.07f, 1.0f};
const Color kPointLight{0.93f, 0.88f, 0.75f, 1.0f};
const Color kPointDark{0.70f, 0.14f, 0.12f, 1.0f};
const Color kCheckerWhite{0.97f, 0.96f, 0.92f, 1.0f};
const Color kCheckerBlack{0.10f, 0.10f, 0.11f, 1.0f};
const Color kAdTitle{0.98f, 0.86f, 0.45f, 1.0f};
const Color kTagline{0.95f, 0.95f, 0.95f, 1.0f};
const Color kBadge{0.98f, 0.78f, 0.16f, 1.0f};
const Color kBadgeText{0.10f, 0.10f, 0.10f, 1.0f};
const Color kCloseButton{0.20f, 0.20f, 0.24f, 0.95f};

// Canvas units of the picture.
const Vec2 kAdCardSize{1280.0f, 760.0f};
const Vec2 kBoardSize{1040.0f, 440.0f};
const Vec2 kBoardCenter{0.0f, 70.0f};
constexpr float kFrameWidth = 24.0f;
constexpr float kBarWidth = 56.0f;
constexpr float kPointWidth = 70.0f;
constexpr float kPointLength = 170.0f;
// A point is drawn as a stack of bands, each narrower towards the tip.
constexpr int kPointBands = 6;
constexpr float kCheckerSize = 48.0f;

// Our promotional picture: a backgammon board of plain rectangles, the name and a line.
void BuildPicture(FullScreenPanel& ad, engine::SceneObject& card, const HouseAdTexts& texts) {
    engine::SceneObject& frame =
        ad.Rect(card, "HouseAdBoard", kBoardCenter, kBoardSize, kBoardFrame);
    const Vec2 felt{kBoardSize.x - 2 * kFrameWidth, kBoardSize.y - 2 * kFrameWidth};
    ad.Rect(frame, "HouseAdFelt", {0.0f, 0.0f}, felt, kFelt);
    ad.Rect(frame, "HouseAdBar", {0.0f, 0.0f}, {kBarWidth, felt.y}, kBar);

    // Twelve points along the top edge pointing down, twelve along the bottom pointing up,
    // six on each side of the bar, alternating colours.
    const float bandHeight = kPointLength / kPointBands;
    for (int row = 0; row < 2; ++row) {
        const float edge = row == 0 ? felt.y / 2 : -felt.y / 2;
        const float towardsMiddle = row == 0 ? -1.0f : 1.0f;
        for (int i = 0; i < 12; ++i) {
            const int sideIndex = i % 6;
            const float side = i < 6 ? -1.0f : 1.0f;
            const float x = side * (kBarWidth / 2 + (sideIndex + 0.5f) * kPointWidth);
            const Color& color = (i + row) % 2 == 0 ? kPointLight : kPointDark;
            for (int band = 0; band < kPointBands; ++band) {
                const float width = kPointWidth * (1.0f - static_cast<float>(band) / kPointBands);
                const float y = edge + towardsMiddle * (band + 0.5f) * bandHeight;
                ad.Rect(frame, "HouseAdPoint", {x, y}, {width * 0.9f, bandHeight}, color);
            }
        }
    }

    // A few checkers mid-game, drawn as turned squares.
    struct CheckerSpot {
        float x;
        float y;
        bool white;
    };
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
            ad.Rect(frame, "HouseAdChecker", {spot.x, spot.y}, {kCheckerSize, kCheckerSize},
                    spot.white ? kCheckerWhite : kCheckerBlack);
        checker.transform.SetLocalEulerAngles({0.0f, 0.0f, 45.0f});
    }

    const float textTop = kBoardCenter.y - kBoardSize.y / 2;
    ad.Text(card, "HouseAdTitle", texts.title, {0.0f, textTop - 70.0f}, {kAdCardSize.x, 90.0f},
            72.0f, kAdTitle);
    ad.Text(card, "HouseAdTagline", texts.tagline, {0.0f, textTop - 150.0f}, {kAdCardSize.x, 60.0f},
            36.0f, kTagline);
}

}  // namespace

FullScreenPanel& OpenConsentForm(engine::Scene& scene, const ConsentFormTexts& texts,
                                 std::function<void(bool allowAds)> onChoice) {
    FullScreenPanel& form = FullScreenPanel::Open(scene, kConsentFormName, kConsent.backdrop);
    engine::SceneObject& card =
        form.Rect(form.Object(), "ConsentPanel", {0.0f, 0.0f}, kConsent.cardSize, kConsent.card);
    form.Text(card, "ConsentTitle", texts.title, {0.0f, 220.0f}, {kConsent.cardSize.x, 90.0f},
              60.0f, kConsent.title);
    form.Text(card, "ConsentLine1", texts.line1, {0.0f, 100.0f}, {kConsent.cardSize.x, 60.0f},
              34.0f, kConsent.body);
    form.Text(card, "ConsentLine2", texts.line2, {0.0f, 30.0f}, {kConsent.cardSize.x, 60.0f}, 34.0f,
              kConsent.body);
    // The choice may be the last thing that refers to the form's owner: it runs after the
    // form is gone, from a copy the buttons share.
    auto choose = [&form, onChoice = std::make_shared<std::function<void(bool)>>(
                              std::move(onChoice))](bool allowAds) {
        form.Close([onChoice, allowAds] {
            if (*onChoice) {
                (*onChoice)(allowAds);
            }
        });
    };
    form.Button(card, kConsentAllowButtonName, texts.allow, {-250.0f, -180.0f}, kConsent.buttonSize,
                kConsent.allow, [choose] { choose(true); });
    form.Button(card, kConsentDenyButtonName, texts.deny, {250.0f, -180.0f}, kConsent.buttonSize,
                kConsent.deny, [choose] { choose(false); });
    return form;
}

FullScreenPanel& OpenHouseAd(engine::Scene& scene, float closeDelaySeconds,
                             const HouseAdTexts& texts, std::function<void()> onCloseTapped) {
    FullScreenPanel& ad = FullScreenPanel::Open(scene, kHouseAdName, kAdBackdrop);
    engine::SceneObject& card =
        ad.Rect(ad.Object(), "HouseAdCard", {0.0f, 0.0f}, kAdCardSize, kAdCard);
    BuildPicture(ad, card, texts);

    engine::SceneObject& badge =
        ad.Rect(card, "HouseAdBadge", {-kAdCardSize.x / 2 + 60.0f, kAdCardSize.y / 2 - 40.0f},
                {80.0f, 44.0f}, kBadge);
    ad.Text(badge, "HouseAdBadgeText", texts.badge, {0.0f, 0.0f}, {80.0f, 44.0f}, 30.0f,
            kBadgeText);

    engine::SceneObject& close =
        ad.Button(ad.Object(), kHouseAdCloseButtonName, texts.close,
                  {kAdCardSize.x / 2 + 60.0f, kAdCardSize.y / 2 + 60.0f}, {180.0f, 80.0f},
                  kCloseButton, [onCloseTapped = std::move(onCloseTapped)] {
                      if (onCloseTapped) {
                          onCloseTapped();
                      }
                  });
    ad.ShowAfter(close, closeDelaySeconds);
    return ad;
}

}  // namespace bg
