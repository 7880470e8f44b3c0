/*
 * Asks a question with two answers and reports the one picked. Open makes the backdrop root,
 * attaches the view to it and has Build hang the panel, the texts and the buttons beneath. Both
 * buttons lead to Choose, which destroys the root before it calls the handler.
 */
#include "ads/ConsentFormView.h"

#include <utility>

#include "ads/AdUi.h"

namespace bg {
namespace {

using engine::Color;
using engine::Vec2;

const Color kBackdrop{0.0f, 0.0f, 0.0f, 0.75f};
const Color kPanel{0.97f, 0.97f, 0.96f, 1.0f};
const Color kTitle{0.08f, 0.08f, 0.10f, 1.0f};
const Color kBody{0.20f, 0.20f, 0.24f, 1.0f};
const Color kAllow{0.10f, 0.45f, 0.25f, 1.0f};
const Color kDeny{0.35f, 0.35f, 0.40f, 1.0f};
const Vec2 kPanelSize{1200.0f, 640.0f};
const Vec2 kButtonSize{420.0f, 110.0f};

}  // namespace

ConsentFormView& ConsentFormView::Open(engine::Scene& scene, const Texts& texts,
                                       std::function<void(bool allowAds)> onChoice) {
    engine::SceneObject& root = ad_ui::FullScreenRoot(scene, kRootName, kBackdrop);
    ConsentFormView& view = root.AddComponent<ConsentFormView>(std::move(onChoice));
    // Build reaches the scene and the root through the component, so it runs after AddComponent
    // has attached it.
    view.Build(texts);
    return view;
}

ConsentFormView::ConsentFormView(std::function<void(bool allowAds)> onChoice)
    : onChoice_(std::move(onChoice)) {}

void ConsentFormView::Build(const Texts& texts) {
    engine::Scene& scene = GetScene();
    engine::SceneObject& panel =
        ad_ui::Rect(scene, Object(), "ConsentPanel", {0.0f, 0.0f}, kPanelSize, kPanel);
    ad_ui::Text(scene, panel, "ConsentTitle", texts.title, {0.0f, 220.0f}, {kPanelSize.x, 90.0f},
                60.0f, kTitle);
    ad_ui::Text(scene, panel, "ConsentLine1", texts.line1, {0.0f, 100.0f}, {kPanelSize.x, 60.0f},
                34.0f, kBody);
    ad_ui::Text(scene, panel, "ConsentLine2", texts.line2, {0.0f, 30.0f}, {kPanelSize.x, 60.0f},
                34.0f, kBody);
    // Centres 500 apart and buttons 420 wide leave a gap of 80: this one covers x -460 to -40, the
    // other 40 to 460.
    ad_ui::ButtonNode(scene, panel, kAllowButtonName, "Allow ads", {-250.0f, -180.0f}, kButtonSize,
                      kAllow, [this] { Choose(true); });
    ad_ui::ButtonNode(scene, panel, kDenyButtonName, "No ads", {250.0f, -180.0f}, kButtonSize,
                      kDeny, [this] { Choose(false); });
}

void ConsentFormView::Choose(bool allowAds) {
    // The first answer wins; a later call must stop here because the handler has been moved out.
    if (chosen_) {
        return;
    }
    chosen_ = true;
    // The handler may be the last thing that refers to the form's owner; take it first.
    auto onChoice = std::move(onChoice_);
    // Nothing after this line reads a member, so the report does not depend on how soon the view
    // is freed.
    GetScene().Destroy(Object());
    if (onChoice) {
        onChoice(allowAds);
    }
}

}  // namespace bg
