/*
 * Places active children that have a rect leftwards in child order: with step 50, at 0, -50, -100.
 */
#include "game/CornerRow.h"

#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace bg {

void CornerRow::Update(float) {
    float x = 0.0f;
    for (engine::SceneObject* child : Object().Children()) {
        if (child->ActiveSelf() && child->Rect() != nullptr) {
            child->Rect()->anchoredPosition.x = -x;
            x += step;
        }
    }
}

}  // namespace bg
