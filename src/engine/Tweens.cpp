/*
 * Animates object properties from a vector of reusable slots. The named starters all end in Start,
 * which fills a free slot and returns a handle of index and id. Advance then takes each live slot
 * through its delay, reads the start value once, and writes eased values until the target is
 * reached and the slot is free again. BeginFrame must set a newer frame number before Advance
 * moves a new tween. Targets are held as plain pointers, so their tweens have to be cancelled
 * before an object goes away.
 */
#include "engine/Tweens.h"

#include "engine/RectTransform.h"
#include "engine/SceneObject.h"

namespace bg::engine {
namespace {

// Frame times summed in float drift by about 1e-6 per second; delays allow for that.
constexpr float kDelayTolerance = 1e-5f;

// The target angle seen from `from` the short way round (half turns keep their sign).
float ShortWay(float from, float to) {
    // From 350 to 10 the difference of -340 becomes 20, so the result is 370. It may leave the 0
    // to 360 range so that a straight blend turns only 20 degrees.
    float delta = to - from;
    while (delta > 180.0f) {
        delta -= 360.0f;
    }
    while (delta < -180.0f) {
        delta += 360.0f;
    }
    return from + delta;
}

}  // namespace

// Slots are reused, so the id goes along with the index: a handle whose tween has ended and been
// replaced stops nothing. A default handle has no owner and does nothing.
void TweenHandle::Stop() {
    if (owner_ != nullptr) {
        owner_->Stop(index_, id_);
    }
}

bool TweenHandle::Running() const {
    return owner_ != nullptr && owner_->Running(index_, id_);
}

TweenHandle Tweens::Move(SceneObject& target, Vec3 position, float seconds, Easing easing,
                         float delay) {
    return Start(Property::Position, target, position, seconds, easing, delay);
}

TweenHandle Tweens::MoveLocal(SceneObject& target, Vec3 position, float seconds, Easing easing,
                              float delay) {
    return Start(Property::LocalPosition, target, position, seconds, easing, delay);
}

TweenHandle Tweens::Rotate(SceneObject& target, Vec3 eulerDegrees, float seconds, Easing easing,
                           float delay) {
    return Start(Property::Rotation, target, eulerDegrees, seconds, easing, delay);
}

TweenHandle Tweens::Scale(SceneObject& target, Vec3 scale, float seconds, Easing easing,
                          float delay) {
    return Start(Property::Scale, target, scale, seconds, easing, delay);
}

// The zero z is only padding; Write ignores it for this property.
TweenHandle Tweens::ScaleXY(SceneObject& target, Vec2 scale, float seconds, Easing easing,
                            float delay) {
    return Start(Property::ScaleXY, target, Vec3(scale, 0.0f), seconds, easing, delay);
}

TweenHandle Tweens::MoveAnchored(SceneObject& target, Vec2 anchoredPosition, float seconds,
                                 Easing easing, float delay) {
    return Start(Property::AnchoredPosition, target, Vec3(anchoredPosition, 0.0f), seconds, easing,
                 delay);
}

// The single number travels in x, where Read and Write also keep it.
TweenHandle Tweens::MoveUiLocalY(SceneObject& target, float y, float seconds, Easing easing,
                                 float delay) {
    return Start(Property::UiLocalY, target, Vec3(y, 0.0f, 0.0f), seconds, easing, delay);
}

TweenHandle Tweens::Start(Property property, SceneObject& target, Vec3 to, float seconds,
                          Easing easing, float delay) {
    std::uint32_t index = 0;
    // Takes the first ended slot, so the vector grows only when every slot is live.
    while (index < tweens_.size() && tweens_[index].live) {
        ++index;
    }
    if (index == tweens_.size()) {
        tweens_.emplace_back();
    }
    // The reference is taken after the possible growth, which may move the elements; handles keep
    // an index for the same reason.
    Tween& tween = tweens_[index];
    // Clears the elapsed time and began flag of the slot's former tween, which would otherwise cut
    // the delay short and keep an old start value.
    tween = Tween{};
    tween.target = &target;
    tween.property = property;
    tween.to = to;
    tween.seconds = seconds;
    tween.delay = delay;
    tween.easing = easing;
    tween.startFrame = frame_;
    tween.id = ++lastId_;
    tween.live = true;
    return TweenHandle(this, index, tween.id);
}

// The property stays at the value last written; it neither returns to the start nor jumps to the
// target. Slots are only marked as ended, so the indices in other handles stay valid.
void Tweens::Cancel(const SceneObject& target) {
    for (Tween& tween : tweens_) {
        if (tween.live && tween.target == &target) {
            tween.live = false;
        }
    }
}

void Tweens::Cancel(const SceneObject& target, Property property) {
    for (Tween& tween : tweens_) {
        if (tween.live && tween.target == &target && tween.property == property) {
            tween.live = false;
        }
    }
}

// Also true for a tween still waiting out its delay.
bool Tweens::IsTweening(const SceneObject& target) const {
    for (const Tween& tween : tweens_) {
        if (tween.live && tween.target == &target) {
            return true;
        }
    }
    return false;
}

std::size_t Tweens::RunningCount() const {
    std::size_t count = 0;
    for (const Tween& tween : tweens_) {
        count += tween.live ? 1 : 0;
    }
    return count;
}

void Tweens::Stop(std::uint32_t index, std::uint32_t id) {
    if (index < tweens_.size() && tweens_[index].id == id) {
        tweens_[index].live = false;
    }
}

bool Tweens::Running(std::uint32_t index, std::uint32_t id) const {
    return index < tweens_.size() && tweens_[index].id == id && tweens_[index].live;
}

Vec3 Tweens::Read(const Tween& tween) const {
    const Transform& transform = tween.target->transform;
    const RectTransform* rect = tween.target->Rect();
    switch (tween.property) {
        case Property::Position:
            return transform.Position();
        case Property::LocalPosition:
            return transform.localPosition;
        case Property::Rotation:
            return transform.EulerAngles();
        case Property::Scale:
        case Property::ScaleXY:
            return transform.localScale;
        case Property::AnchoredPosition:
            // Without a RectTransform the UI properties read as zero and Write skips them, so such
            // a tween just runs out its time.
            return rect != nullptr ? Vec3(rect->anchoredPosition, 0.0f) : Vec3(0.0f);
        case Property::UiLocalY:
            return Vec3(rect != nullptr ? rect->LocalPosition().y : 0.0f, 0.0f, 0.0f);
    }
    return Vec3(0.0f);
}

void Tweens::Write(const Tween& tween, Vec3 value) const {
    Transform& transform = tween.target->transform;
    RectTransform* rect = tween.target->Rect();
    switch (tween.property) {
        case Property::Position:
            transform.SetPosition(value);
            break;
        case Property::LocalPosition:
            transform.localPosition = value;
            break;
        case Property::Rotation:
            transform.SetEulerAngles(value);
            break;
        case Property::Scale:
            transform.localScale = value;
            break;
        case Property::ScaleXY:
            // Written singly because the blended z heads for the padding zero and must not reach
            // the object.
            transform.localScale.x = value.x;
            transform.localScale.y = value.y;
            break;
        case Property::AnchoredPosition:
            if (rect != nullptr) {
                rect->anchoredPosition = Vec2(value);
            }
            break;
        case Property::UiLocalY:
            if (rect != nullptr) {
                rect->SetLocalY(value.x);
            }
            break;
    }
}

void Tweens::Advance(float dt) {
    for (Tween& tween : tweens_) {
        // A tween started in frame 7 stays idle until frame_ is 8, so it does not consume the dt
        // of the frame that started it.
        if (!tween.live || tween.startFrame >= frame_) {
            continue;
        }
        tween.elapsed += dt;
        if (tween.elapsed + kDelayTolerance < tween.delay) {
            continue;
        }
        // Reading the start only now picks up changes made to the object during the delay.
        // Rotation targets are adjusted here because the short way depends on that start.
        if (!tween.began) {
            tween.began = true;
            tween.from = Read(tween);
            if (tween.property == Property::Rotation) {
                for (int axis = 0; axis < 3; ++axis) {
                    tween.to[axis] = ShortWay(tween.from[axis], tween.to[axis]);
                }
            }
        }
        // elapsed counts the delay too: with a delay of 0.5 and a duration of 1, an elapsed time
        // of 0.75 gives t = 0.25. A duration of zero or less gives t = 1, which avoids the
        // division and lands on the target at once.
        const float run = tween.elapsed - tween.delay;
        const float t = tween.seconds <= 0.0f ? 1.0f : run / tween.seconds;
        // The tolerance ends a tween whose summed time falls just short, instead of running one
        // more frame. Writing the target itself rather than a blend leaves no rounding error.
        if (t + kDelayTolerance >= 1.0f) {
            Write(tween, tween.to);
            tween.live = false;
            continue;
        }
        // The delay tolerance can leave run slightly below zero, hence the clamp.
        const float eased = Ease(tween.easing, 0.0f, 1.0f, t < 0.0f ? 0.0f : t);
        Write(tween, tween.from + (tween.to - tween.from) * eased);
    }
}

}  // namespace bg::engine
