// A box in the object's local space that taps are tested against. By default it takes the
// bounds of the object's mesh renderer; set `useMeshBounds` false to use center/size.
// Disabling the component switches the collider off.
#pragma once

#include <optional>

#include "engine/Bounds.h"
#include "engine/Component.h"
#include "engine/Ray.h"

namespace bg::engine {

class BoxCollider : public CopyableComponent<BoxCollider> {
public:
    bool useMeshBounds = true;
    Vec3 center{0.0f};
    Vec3 size{1.0f};

    Bounds LocalBox() const;
    // World distance along `ray` to the box, or nothing when missed.
    std::optional<float> Raycast(const Ray& ray) const;
};

}  // namespace bg::engine
