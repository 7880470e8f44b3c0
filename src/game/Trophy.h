// Trophy: the trophy of the end screen; it spins steadily about its own vertical axis from
// no rotation each time it is shown.
#pragma once

#include "engine/Component.h"

namespace bg {

class Trophy : public engine::CopyableComponent<Trophy> {
public:
    void OnEnable() override;
    void Update(float dt) override;
};

}  // namespace bg
