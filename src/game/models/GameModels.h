// All of the game's generated models, built once, and a helper that puts a model into the
// scene as an object (or template) with a MeshRenderer and, where it is tappable, a
// BoxCollider around its mesh.
#pragma once

#include <string>

#include "engine/Scene.h"
#include "game/models/Model.h"

namespace bg::models {

struct GameModels {
    Model boxBase;
    Model boxLid;
    Model table;
    Model checker;
    Model die;
    Model cup;
    Model trophy;
    Model checkerMarker;
    Model pointMarker;
    Model bearArrow;

    static GameModels Make();
};

enum class Tappable { No, Yes };

// A new object (or, with `asTemplate`, a template) showing `model`; its materials are
// copies, so each object's colours can change on their own. A tappable object gets a
// BoxCollider around its mesh, at least 0.01 thick on every axis.
engine::SceneObject& AddModelObject(engine::Scene& scene, std::string name, const Model& model,
                                    engine::SceneObject* parent = nullptr,
                                    Tappable tappable = Tappable::No, bool asTemplate = false);

}  // namespace bg::models
