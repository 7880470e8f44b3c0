// The scene: owns every scene object, runs the component lifecycle, the timed sequences and
// the tweens, holds the UI canvas and the camera, dispatches taps and builds the draw list.
// Objects are created by the scene builder, then Load() wakes them; destroying is deferred
// to the end of the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Scheduler.h"
#include "engine/Services.h"
#include "engine/Signal.h"
#include "engine/Tweens.h"
#include "engine/UiCanvas.h"
#include "platform/Event.h"

namespace bg::engine {

class BoxCollider;
class Camera;
class CopyMap;
class InputField;

class Scene {
public:
    explicit Scene(Services services);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // ---- Objects
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A scene object with a RectTransform.
    SceneObject& CreateUiNode(std::string name, SceneObject* parent = nullptr);
    // A template: never shown, its components get no calls; only copied.
    SceneObject& CreateTemplate(std::string name, SceneObject* parent = nullptr);
    // Copies `original` with its children and components. Fields are copied as they are;
    // components that refer into the template remap those references (RemapReferences).
    // The copy is no template.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                             SceneObject* parent = nullptr);
    // Hides the object at once, stops its components' calls and sequences; frees it (and
    // its children) at the end of the frame.
    void Destroy(SceneObject& object);
    // First object with this name (templates included), or nullptr.
    SceneObject* Find(const std::string& name) const;
    std::vector<SceneObject*> Roots() const;
    std::size_t ObjectCount() const { return objects_.size(); }

    // ---- Lifecycle
    // Awake for every component, OnEnable for the shown ones, then `sceneLoaded`.
    void Load();
    bool Loaded() const { return loaded_; }
    // One frame: Start where due, Update, resume waits, advance tweens, free destroyed.
    void Step(float dt);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    Signal<> sceneLoaded;

    double Time() const { return time_; }
    std::uint64_t FrameCount() const { return frame_; }

    // ---- Sequences and tweens
    SequenceHandle StartSequence(Task<void> sequence, const Component* owner = nullptr);
    Scheduler& Sequences() { return scheduler_; }
    Tweens& GetTweens() { return tweens_; }

    // ---- Camera, UI, taps
    // The camera used for drawing and taps: the one set, else the first shown Camera.
    Camera* MainCamera() const;
    void SetMainCamera(Camera* camera) { mainCamera_ = camera; }
    UiCanvas& Canvas() { return canvas_; }
    const UiCanvas& Canvas() const { return canvas_; }
    // Topmost shown UI node that catches taps at this screen point, or nullptr.
    SceneObject* HitTestUi(Vec2 screenPoint) const;
    // Nearest shown object whose enabled collider the camera ray meets, or nullptr.
    SceneObject* HitTest3d(Vec2 screenPoint) const;
    // A tap at a screen point: the UI first, else the nearest collider. Returns the object
    // whose components got OnTap, or nullptr.
    SceneObject* Tap(Vec2 screenPoint);
    // The object a tap at this point would reach (no handlers run).
    SceneObject* TapTarget(Vec2 screenPoint) const;
    // A finger or the mouse: pressed, moved while held, released. Released over what it was
    // pressed on, it taps (at the press point). Moved further than kDragStartPoints from
    // there first, it drags instead when a component of the pressed object takes the drag
    // (OnDragBegin); that one follows it (OnDrag) and gets the release (OnDragEnd).
    static constexpr float kDragStartPoints = 8.0f;
    void PointerDown(Vec2 screenPoint);
    void PointerMove(Vec2 screenPoint);
    void PointerUp(Vec2 screenPoint);
    // A component follows the pointer now.
    bool Dragging() const { return pointer_.dragging != nullptr; }
    // Text and keys go to the focused input field; its caret blinks on for this long, then
    // off as long, restarting on with every focus and every key.
    static constexpr double kCaretBlinkSeconds = 0.53;
    void TypeText(const std::string& text);
    void PressKey(platform::Key key);
    InputField* FocusedInput() const { return focused_; }
    void Focus(InputField* field);

    // Fills `out` with what this frame shows (reuses its storage).
    void BuildDrawList(DrawList& out) const;

    // ---- Services
    platform::AudioDevice& Audio() const;
    platform::PreferenceStore& Preferences() const;
    platform::SystemServices& System() const;
    Random& GetRandom() { return random_; }

    // Internal: called by objects and components.
    void OnAttached(Component& component);
    void RefreshShown(SceneObject& object);
    void OnComponentEnabledChanged(Component& component);

private:
    SceneObject& Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent);
    SceneObject& CopyTree(const SceneObject& original, SceneObject* parent, CopyMap& map);
    SceneObject& CopyTemplate(const SceneObject& original, SceneObject* parent);
    void RemapTree(SceneObject& object, const CopyMap& map);
    // A finished copy: Awake for all its components, then OnEnable where shown.
    void WakeTree(SceneObject& object);
    void AwakeTree(SceneObject& object);
    void EnableTree(SceneObject& object);
    void SendEnable(Component& component, bool shown);
    void MarkDestroyed(SceneObject& object);
    void FreeDestroyed();
    // `parentSize` and `parentOrigin` describe the nearest UI ancestor's rectangle (or the
    // canvas): its size and its local origin relative to its bottom-left corner.
    void CollectUi(const SceneObject& object, const Mat3& parentToScreen, Vec2 parentSize,
                   Vec2 parentOrigin, DrawList& out) const;
    void CollectMeshes(const SceneObject& object, const Mat4& parentWorld, DrawList& out) const;
    SceneObject* HitTestUiBelow(const SceneObject& object, Vec2 screenPoint) const;
    // Where `label` draws the focused field's caret this frame, if it does.
    Caret CaretOf(const Label& label) const;

    Services services_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;  // update order = order of attachment
    std::vector<Camera*> cameras_;
    std::vector<BoxCollider*> colliders_;
    Scheduler scheduler_;
    Tweens tweens_;
    UiCanvas canvas_;
    Random random_;
    Camera* mainCamera_ = nullptr;
    InputField* focused_ = nullptr;
    struct Pointer {
        bool down = false;
        Vec2 downAt{0.0f};
        const SceneObject* target = nullptr;  // what the press would tap
        Component* dragging = nullptr;        // took the drag
        bool dragTried = false;               // moved past the start: no tap any more
    };
    Pointer pointer_;
    double caretSince_ = 0.0;  // the caret's blink starts on at this time
    bool loaded_ = false;
    bool pendingFree_ = false;
    bool copying_ = false;  // copying a template: wake the copy when it is complete
    double time_ = 0.0;
    std::uint64_t frame_ = 0;
};

}  // namespace bg::engine
