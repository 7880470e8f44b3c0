#include "ads/ProviderScreens.h"

#include <memory>
#include <string>
#include <utility>

#include "ads/FullScreenPanel.h"
#include "engine/Button.h"
#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace bg {
namespace {

using engine::Color;
using engine::RectPlacement;
using engine::Vec2;

// Canvas units (a phone's points): every part fits a 360 x 800 portrait phone and a
// 844 x 390 landscape one.
constexpr float kMargin = 12.0f;
constexpr float kTextInset = 16.0f;

RectPlacement Centered(Vec2 position, Vec2 size) {
    return {Vec2(0.5f), Vec2(0.5f), position, size, Vec2(0.5f), {}};
}
// A strip as wide as the parent less the text insets, its top `fromTop` below the parent's
// top edge (or below the line at `anchorY` of the parent's height).
RectPlacement Strip(float fromTop, float height, float anchorY = 1.0f) {
    return {Vec2(0.0f, anchorY),  Vec2(1.0f, anchorY),
            Vec2(0.0f, -fromTop), Vec2(-2.0f * kTextInset, height),
            Vec2(0.5f, 1.0f),     {}};
}
RectPlacement Corner(Vec2 corner, Vec2 size) {
    const Vec2 inwards(corner.x < 0.5f ? 8.0f : -8.0f, corner.y < 0.5f ? 8.0f : -8.0f);
    return {corner, corner, inwards, size, corner, {}};
}

// ---- The game's look: its dark badges, a gold rim and gold titles, the felt's green
const Color kNavy{0.09f, 0.13f, 0.18f, 0.97f};
const Color kGold{0.93f, 0.70f, 0.20f, 1.0f};
const Color kTitleGold{0.98f, 0.84f, 0.45f, 1.0f};
const Color kLightText{0.90f, 0.91f, 0.93f, 1.0f};
const Color kFeltButton{0.12f, 0.45f, 0.28f, 1.0f};
const Color kSlateButton{0.25f, 0.29f, 0.35f, 1.0f};
constexpr float kRim = 2.0f;

// A dark card in a gold rim: `card` is the rim; what the card holds goes into the returned
// fill, which lies inside the rim.
engine::SceneObject& Fill(FullScreenPanel& panel, engine::SceneObject& card,
                          const std::string& name) {
    engine::SceneObject& fill = panel.Rect(card, name, {0.0f, 0.0f}, {0.0f, 0.0f}, kNavy);
    FullScreenPanel::Arrange(
        fill, {Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(-2.0f * kRim), Vec2(0.5f), {}});
    return fill;
}

// ---- The consent form: the game's dark card, a gold title, the felt green for ads
struct ConsentLook {
    Color backdrop;
    Color title;
    Color body;
    Color allow;
    Color deny;
};
const ConsentLook kConsent{
    .backdrop = {0.0f, 0.0f, 0.0f, 0.75f},
    .title = kTitleGold,
    .body = kLightText,
    .allow = kFeltButton,
    .deny = kSlateButton,
};
const Vec2 kConsentCardLandscape{560.0f, 300.0f};
const Vec2 kConsentCardPortrait{336.0f, 360.0f};
const Vec2 kConsentButtonSize{150.0f, 48.0f};
constexpr float kConsentTitleFontSize = 18.0f;
constexpr float kConsentBodyFontSize = 16.0f;

// ---- The house ad: the game's dark card round a picture of its board
const Color kAdBackdrop{0.03f, 0.04f, 0.08f, 0.97f};
const Color kBoardFrame{0.36f, 0.20f, 0.09f, 1.0f};
const Color kFelt{0.10f, 0.42f, 0.26f, 1.0f};
const Color kBar{0.28f, 0.15f, 0.07f, 1.0f};
const Color kPointLight{0.93f, 0.88f, 0.75f, 1.0f};
const Color kPointDark{0.70f, 0.14f, 0.12f, 1.0f};
const Color kCheckerWhite{0.97f, 0.96f, 0.92f, 1.0f};
const Color kCheckerBlack{0.10f, 0.10f, 0.11f, 1.0f};
const Color kBadge = kGold;
const Color kBadgeText{0.10f, 0.10f, 0.10f, 1.0f};
const Vec2 kCloseButtonSize{104.0f, 44.0f};
const Vec2 kBadgeSize{100.0f, 26.0f};

// The picture, in its own units; it is scaled to the room the card leaves it.
const Vec2 kBoardSize{520.0f, 220.0f};
constexpr float kFrameWidth = 12.0f;
constexpr float kBarWidth = 28.0f;
constexpr float kPointWidth = 35.0f;
constexpr float kPointLength = 85.0f;
constexpr float kCheckerSize = 30.0f;
constexpr float kCheckerStep = 30.0f;
// The pictures of the board's parts (white, tinted here).
constexpr const char* kPointPicture = "point";
constexpr const char* kCheckerPicture = "disc";
// The picture takes the card above this fraction of its height (landscape) or above its
// middle (portrait); the name and the line follow below.
constexpr float kPictureBottom = 0.3f;
constexpr float kPictureBottomPortrait = 0.5f;

// Our promotional picture: a backgammon board of plain rectangles, as large as `area` allows.
void BuildPicture(FullScreenPanel& ad, engine::SceneObject& area) {
    engine::SceneObject& frame =
        ad.Rect(area, "HouseAdBoard", {0.0f, 0.0f}, kBoardSize, kBoardFrame);
    frame.Rect()->fit = engine::FitInParent{Vec2(0.0f), 1.5f};
    const Vec2 felt{kBoardSize.x - 2 * kFrameWidth, kBoardSize.y - 2 * kFrameWidth};
    ad.Rect(frame, "HouseAdFelt", {0.0f, 0.0f}, felt, kFelt);
    ad.Rect(frame, "HouseAdBar", {0.0f, 0.0f}, {kBarWidth, felt.y}, kBar);

    // Twelve points along the top edge pointing down, twelve along the bottom pointing up
    // (the same picture turned), six on each side of the bar, alternating colours.
    for (int row = 0; row < 2; ++row) {
        const float edge = row == 0 ? felt.y / 2 : -felt.y / 2;
        const float towardsMiddle = row == 0 ? -1.0f : 1.0f;
        for (int i = 0; i < 12; ++i) {
            const int sideIndex = i % 6;
            const float side = i < 6 ? -1.0f : 1.0f;
            const float x = side * (kBarWidth / 2 + (sideIndex + 0.5f) * kPointWidth);
            const Color& color = (i + row) % 2 == 0 ? kPointLight : kPointDark;
            engine::SceneObject& point =
                ad.Rect(frame, "HouseAdPoint", {x, edge + towardsMiddle * 0.5f * kPointLength},
                        {kPointWidth * 0.92f, kPointLength}, color);
            ad.SetPicture(point, kPointPicture);
            if (row == 1) {
                point.transform.SetLocalEulerAngles({0.0f, 0.0f, 180.0f});
            }
        }
    }

    // A few checkers mid-game.
    struct CheckerSpot {
        float x;
        float y;
        bool white;
    };
    const float first = 0.6f * kCheckerStep;
    const CheckerSpot spots[] = {
        {-kBarWidth / 2 - 0.5f * kPointWidth, felt.y / 2 - first, true},
        {-kBarWidth / 2 - 0.5f * kPointWidth, felt.y / 2 - first - kCheckerStep, true},
        {kBarWidth / 2 + 2.5f * kPointWidth, -felt.y / 2 + first, false},
        {kBarWidth / 2 + 2.5f * kPointWidth, -felt.y / 2 + first + kCheckerStep, false},
        {kBarWidth / 2 + 2.5f * kPointWidth, -felt.y / 2 + first + 2 * kCheckerStep, false},
        {-kBarWidth / 2 - 4.5f * kPointWidth, -felt.y / 2 + first, true},
        {kBarWidth / 2 + 4.5f * kPointWidth, felt.y / 2 - first, false},
    };
    for (const CheckerSpot& spot : spots) {
        engine::SceneObject& checker =
            ad.Rect(frame, "HouseAdChecker", {spot.x, spot.y}, {kCheckerSize, kCheckerSize},
                    spot.white ? kCheckerWhite : kCheckerBlack);
        ad.SetPicture(checker, kCheckerPicture);
    }
}

}  // namespace

FullScreenPanel& OpenConsentForm(engine::Scene& scene, const ConsentFormTexts& texts,
                                 std::function<void(bool allowAds)> onChoice,
                                 std::function<void()> onClose) {
    FullScreenPanel& form = FullScreenPanel::Open(scene, kConsentFormName, kConsent.backdrop);
    // A closable form's close button stands in the top corner: beside a narrower title on a
    // landscape card, above the texts on a portrait one, which is the taller for it.
    const float closeRow = onClose ? kCloseButtonSize.y + 8.0f : 0.0f;
    const float closeColumn = onClose ? kCloseButtonSize.x + 8.0f : 0.0f;
    const Vec2 landscape = kConsentCardLandscape;
    const Vec2 portrait = kConsentCardPortrait + Vec2(0.0f, closeRow);
    engine::SceneObject& rim =
        form.Rect(form.Object(), "ConsentPanel", {0.0f, 0.0f}, landscape, kGold);
    // A window smaller than a phone shrinks the card rather than cut it.
    RectPlacement cardPlace = Centered({0.0f, 0.0f}, landscape);
    RectPlacement cardPlacePortrait = Centered({0.0f, 0.0f}, portrait);
    cardPlace.fit = cardPlacePortrait.fit = engine::FitInParent{Vec2(kMargin), 1.0f};
    FullScreenPanel::Arrange(rim, cardPlace, cardPlacePortrait);
    engine::SceneObject& card = Fill(form, rim, "ConsentPanelFill");
    struct Line {
        const char* name;
        const std::string& text;
        float fromTop;
        float height;
        float fontSize;
        Color color;
        bool title = false;
    };
    for (const Line& line :
         {Line{"ConsentTitle", texts.title, 16.0f, 36.0f, kConsentTitleFontSize, kConsent.title,
               true},
          Line{"ConsentLine1", texts.line1, 60.0f, 72.0f, kConsentBodyFontSize, kConsent.body},
          Line{"ConsentLine2", texts.line2, 136.0f, 72.0f, kConsentBodyFontSize, kConsent.body}}) {
        engine::SceneObject& node = form.Text(card, line.name, line.text, {0.0f, 0.0f},
                                              {0.0f, 0.0f}, line.fontSize, line.color);
        RectPlacement place = Strip(line.fromTop, line.height);
        if (line.title) {
            place.sizeDelta.x -= 2.0f * closeColumn;
        }
        FullScreenPanel::Arrange(node, place, Strip(closeRow + line.fromTop, line.height));
    }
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
    // Side by side at the bottom of the card.
    const float x = 0.5f * kConsentButtonSize.x + kMargin;
    auto bottom = [](float offsetX) {
        return RectPlacement{Vec2(0.5f, 0.0f),   Vec2(0.5f, 0.0f), Vec2(offsetX, 20.0f),
                             kConsentButtonSize, Vec2(0.5f, 0.0f), {}};
    };
    FullScreenPanel::Arrange(
        form.Button(card, kConsentAllowButtonName, texts.allow, {0.0f, 0.0f}, kConsentButtonSize,
                    kConsent.allow, [choose] { choose(true); }),
        bottom(-x));
    FullScreenPanel::Arrange(
        form.Button(card, kConsentDenyButtonName, texts.deny, {0.0f, 0.0f}, kConsentButtonSize,
                    kConsent.deny, [choose] { choose(false); }),
        bottom(x));
    if (onClose) {
        engine::SceneObject& close = form.Button(
            card, kConsentCloseButtonName, texts.close, {0.0f, 0.0f}, kCloseButtonSize,
            kSlateButton,
            [&form, onClose = std::make_shared<std::function<void()>>(std::move(onClose))] {
                form.Close([onClose] { (*onClose)(); });
            });
        FullScreenPanel::Arrange(close, Corner(Vec2(1.0f, 1.0f), kCloseButtonSize));
        close.GetComponent<engine::Button>()->answersBackKey = true;
    }
    return form;
}

FullScreenPanel& OpenHouseAd(engine::Scene& scene, float closeDelaySeconds,
                             const HouseAdTexts& texts, std::function<void()> onCloseTapped) {
    FullScreenPanel& ad = FullScreenPanel::Open(scene, kHouseAdName, kAdBackdrop);
    // The card fills the screen less a margin; everything on it stays inside.
    engine::SceneObject& rim =
        ad.Rect(ad.Object(), "HouseAdCard", {0.0f, 0.0f}, {0.0f, 0.0f}, kGold);
    FullScreenPanel::Arrange(
        rim, {Vec2(0.0f), Vec2(1.0f), Vec2(0.0f), Vec2(-2.0f * kMargin), Vec2(0.5f), {}});
    engine::SceneObject& card = Fill(ad, rim, "HouseAdCardFill");

    // Below the badge and close button's row, above the texts.
    const float top = 2.0f * 8.0f + kCloseButtonSize.y;
    auto pictureArea = [top](float bottom) {
        return RectPlacement{
            Vec2(0.0f, bottom), Vec2(1.0f), Vec2(0.0f, -0.5f * top), Vec2(-2.0f * kTextInset, -top),
            Vec2(0.5f),         {}};
    };
    engine::SceneObject& area =
        ad.Rect(card, "HouseAdPicture", {0.0f, 0.0f}, {0.0f, 0.0f}, Color{0.0f, 0.0f, 0.0f, 0.0f});
    FullScreenPanel::Arrange(area, pictureArea(kPictureBottom),
                             pictureArea(kPictureBottomPortrait));
    BuildPicture(ad, area);

    engine::SceneObject& title =
        ad.Text(card, "HouseAdTitle", texts.title, {0.0f, 0.0f}, {0.0f, 0.0f}, 32.0f, kTitleGold);
    FullScreenPanel::Arrange(title, Strip(4.0f, 40.0f, kPictureBottom),
                             Strip(4.0f, 40.0f, kPictureBottomPortrait));
    engine::SceneObject& tagline = ad.Text(card, "HouseAdTagline", texts.tagline, {0.0f, 0.0f},
                                           {0.0f, 0.0f}, 15.0f, kLightText);
    FullScreenPanel::Arrange(tagline, Strip(44.0f, 56.0f, kPictureBottom),
                             Strip(44.0f, 56.0f, kPictureBottomPortrait));

    engine::SceneObject& badge = ad.Rect(card, "HouseAdBadge", {0.0f, 0.0f}, kBadgeSize, kBadge);
    FullScreenPanel::Arrange(badge, Corner(Vec2(0.0f, 1.0f), kBadgeSize));
    ad.Text(badge, "HouseAdBadgeText", texts.badge, {0.0f, 0.0f}, kBadgeSize, 16.0f, kBadgeText);

    engine::SceneObject& close =
        ad.Button(card, kHouseAdCloseButtonName, texts.close, {0.0f, 0.0f}, kCloseButtonSize,
                  kSlateButton, [onCloseTapped = std::move(onCloseTapped)] {
                      if (onCloseTapped) {
                          onCloseTapped();
                      }
                  });
    FullScreenPanel::Arrange(close, Corner(Vec2(1.0f, 1.0f), kCloseButtonSize));
    // Once it is shown, the device's back key closes the ad too.
    close.GetComponent<engine::Button>()->answersBackKey = true;
    ad.ShowAfter(close, closeDelaySeconds);
    return ad;
}

}  // namespace bg
