// CornerRow: keeps its shown children in a row from its right end, one step apart, each
// frame, so that a button that is hidden (the privacy options where they are not required,
// the menu's own buttons on the setup screens) leaves no gap in the row.
#pragma once

#include "engine/Component.h"

namespace bg {

class CornerRow : public engine::Component {
public:
    float step = 0.0f;  // canvas units from one button's right edge to the next one's

    void Update(float dt) override;
};

}  // namespace bg
