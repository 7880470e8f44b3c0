// The desktop test scene: the table, the box (lid closed for the menu pose, open otherwise), all 30
// checkers in the starting arrangement, one more alone on open felt, six borne off, two dice
// showing 6 and 4, the cup, rings on a white and a black checker, glows on an empty point and
// on stacked white and black points, the bear-off arrow, the trophy, and a few UI elements (an
// Arabic label in presentation forms, a label of characters no font has, an emoji picture and a
// button icon). It also tells where the camera shows its key places.
#pragma once

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "game/models/GameModels.h"

namespace bg::e2e {

enum class Pose { Menu, View0, View1 };

struct Probe {
    std::string name;
    float x, y;                   // screen pixels, origin top-left
    float width = 0, height = 0;  // rectangle probes (UI); 0 for points
};

class TestScene {
public:
    void Build(engine::Scene& scene, Pose pose);
    // The white checker on point 5 (null in the menu pose).
    engine::SceneObject* WhiteChecker() const { return whiteChecker_; }
    // Where the key places appear on a screen of `screenSize` pixels (call after Load).
    std::vector<Probe> Probes(const engine::Scene& scene) const;

private:
    engine::SceneObject& AddRing(engine::Scene& scene, const models::GameModels& models, int point,
                                 int slot) const;
    engine::SceneObject& AddGlow(engine::Scene& scene, const models::GameModels& models,
                                 int point) const;

    engine::SceneObject* camera_ = nullptr;
    engine::SceneObject* whiteChecker_ = nullptr;  // on point 5, slot 0
    engine::SceneObject* blackChecker_ = nullptr;  // on point 18, slot 0
    engine::SceneObject* die0_ = nullptr;
    engine::SceneObject* die1_ = nullptr;
    engine::SceneObject* cup_ = nullptr;
    engine::SceneObject* ringWhite_ = nullptr;
    engine::SceneObject* ringBlack_ = nullptr;
    engine::SceneObject* glowEmpty_ = nullptr;
    engine::SceneObject* glowUnderCup_ = nullptr;
    engine::SceneObject* glowWhite_ = nullptr;
    engine::SceneObject* glowBlack_ = nullptr;
    engine::SceneObject* arrow_ = nullptr;
    engine::SceneObject* loneChecker_ = nullptr;
    engine::SceneObject* arabicLabel_ = nullptr;
    engine::SceneObject* missingGlyphLabel_ = nullptr;
    float checkerWidth_ = 0;
    float checkerHeight_ = 0;
};

bool ParsePose(const std::string& text, Pose& out);

}  // namespace bg::e2e
