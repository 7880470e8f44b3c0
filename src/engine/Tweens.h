// Tweens: animate a property of a scene object to a target over a time, after a delay, along
// an easing curve. The start value is taken when the delay has passed. A tween started in a
// frame first advances in the next frame and lands exactly on its target. Starting a tween
// does not stop others of the same property (Cancel does); a later one wins where they
// overlap. Tweens of a destroyed object end with it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Easing.h"
#include "engine/Math.h"

namespace bg::engine {

class SceneObject;
class Tweens;

class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Tweens* owner, std::uint32_t index, std::uint32_t id)
        : owner_(owner), index_(index), id_(id) {}
    void Stop();
    bool Running() const;

private:
    Tweens* owner_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t id_ = 0;
};

class Tweens {
public:
    enum class Property {
        Position,  // world position
        LocalPosition,
        Rotation,          // world Euler angles, each turning the short way to the target
        Scale,             // local scale x, y, z
        ScaleXY,           // local scale x and y; z untouched
        AnchoredPosition,  // UI node anchored position x, y
        UiLocalY,          // UI node position y relative to its parent's pivot
    };

    TweenHandle Move(SceneObject& target, Vec3 position, float seconds,
                     Easing easing = Easing::Linear, float delay = 0.0f);
    TweenHandle MoveLocal(SceneObject& target, Vec3 position, float seconds,
                          Easing easing = Easing::Linear, float delay = 0.0f);
    TweenHandle Rotate(SceneObject& target, Vec3 eulerDegrees, float seconds,
                       Easing easing = Easing::Linear, float delay = 0.0f);
    TweenHandle Scale(SceneObject& target, Vec3 scale, float seconds,
                      Easing easing = Easing::Linear, float delay = 0.0f);
    TweenHandle ScaleXY(SceneObject& target, Vec2 scale, float seconds,
                        Easing easing = Easing::Linear, float delay = 0.0f);
    TweenHandle MoveAnchored(SceneObject& target, Vec2 anchoredPosition, float seconds,
                             Easing easing = Easing::Linear, float delay = 0.0f);
    TweenHandle MoveUiLocalY(SceneObject& target, float y, float seconds,
                             Easing easing = Easing::Linear, float delay = 0.0f);
    TweenHandle Start(Property property, SceneObject& target, Vec3 to, float seconds, Easing easing,
                      float delay);

    // Stops every tween of `target` (optionally only those of one property).
    void Cancel(const SceneObject& target);
    void Cancel(const SceneObject& target, Property property);
    bool IsTweening(const SceneObject& target) const;
    std::size_t RunningCount() const;

    // Called by the scene at the start of each frame and after the components' updates.
    void BeginFrame(std::uint64_t frame) { frame_ = frame; }
    void Advance(float dt);
    void Stop(std::uint32_t index, std::uint32_t id);
    bool Running(std::uint32_t index, std::uint32_t id) const;

private:
    struct Tween {
        SceneObject* target = nullptr;
        Property property = Property::Position;
        Vec3 from{0.0f};
        Vec3 to{0.0f};
        float seconds = 0.0f;
        float delay = 0.0f;
        float elapsed = 0.0f;
        Easing easing = Easing::Linear;
        std::uint64_t startFrame = 0;
        std::uint32_t id = 0;
        bool began = false;
        bool live = false;
    };
    Vec3 Read(const Tween& tween) const;
    void Write(const Tween& tween, Vec3 value) const;

    std::vector<Tween> tweens_;
    std::uint32_t lastId_ = 0;
    std::uint64_t frame_ = 0;
};

}  // namespace bg::engine
