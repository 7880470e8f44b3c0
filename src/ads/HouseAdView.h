// The full-screen house ad on screen: our own promotional picture (a backgammon board drawn
// from plain rectangles, the game's name and a line about its modes), an "Ad" badge, and a
// close button that appears only after a short delay. Covers the whole canvas and catches
// every tap, so the game underneath stays exactly as it was.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Task.h"

namespace bg {

class HouseAdView : public engine::Component {
public:
    // Names of the view's nodes, for whoever needs to find them (tests, automation).
    static constexpr const char* kRootName = "HouseAd";
    static constexpr const char* kCloseButtonName = "HouseAdCloseButton";

    // Builds the view as a new top node (drawn above everything made before it) and shows
    // it; `onCloseTapped` runs when the player taps the close button.
    static HouseAdView& Open(engine::Scene& scene, float closeDelaySeconds,
                             std::function<void()> onCloseTapped);

    HouseAdView(float closeDelaySeconds, std::function<void()> onCloseTapped);

    engine::SceneObject& CloseButton() const { return *closeButton_; }

private:
    void Build();
    void BuildPicture(engine::Scene& scene, engine::SceneObject& card);
    engine::Task<void> RevealCloseButton();

    float closeDelaySeconds_;
    std::function<void()> onCloseTapped_;
    engine::SceneObject* closeButton_ = nullptr;
};

}  // namespace bg
