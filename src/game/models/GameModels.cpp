// Building the models and placing them in a scene.
#include "game/models/GameModels.h"

#include "engine/BoxCollider.h"
#include "engine/MeshRenderer.h"
#include "game/models/BoxModel.h"
#include "game/models/MarkerModels.h"
#include "game/models/PieceModels.h"

namespace bg::models {

GameModels GameModels::Make() {
    return {MakeBoxBase(), MakeBoxLid(), MakeTable(),         MakeChecker(),     MakeDie(),
            MakeCup(),     MakeTrophy(), MakeCheckerMarker(), MakePointMarker(), MakeBearArrow()};
}

engine::SceneObject& AddModelObject(engine::Scene& scene, std::string name, const Model& model,
                                    engine::SceneObject* parent, Tappable tappable,
                                    bool asTemplate) {
    engine::SceneObject& object = asTemplate ? scene.CreateTemplate(std::move(name), parent)
                                             : scene.CreateObject(std::move(name), parent);
    object.AddComponent<engine::MeshRenderer>(model.mesh, model.materials).castShadows =
        model.castsShadow;
    if (tappable == Tappable::Yes) {
        // Flat markers get a tap box of some thickness so rays from any angle meet it.
        constexpr float kMinTapSize = 0.01f;
        auto& collider = object.AddComponent<engine::BoxCollider>();
        collider.useMeshBounds = false;
        collider.center = model.mesh->bounds.Center();
        collider.size = glm::max(model.mesh->bounds.Size(), engine::Vec3(kMinTapSize));
    }
    return object;
}

}  // namespace bg::models
