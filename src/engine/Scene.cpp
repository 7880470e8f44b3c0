/*
 * Owns the scene's objects and drives them through their lifecycle, input and drawing. Objects
 * enter through Adopt and components through OnAttached; Load then wakes what was built
 * beforehand, while later additions wake as they arrive. Step advances the clock, starts and
 * updates components, resumes sequences, moves tweens and finally frees what Destroy marked.
 * Pointer and key input is routed to tap targets, a drag owner or the focused field, and
 * BuildDrawList reads the same tree into flat lists for the renderer. The flags and cached shown
 * state must stay in step with the tree, since the frame loops rely on them.
 */
#include "engine/Scene.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/BoxCollider.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/CopyMap.h"
#include "engine/Image.h"
#include "engine/InputField.h"
#include "engine/Label.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"

namespace bg::engine {
namespace {

// Looks at the object's own flag alone. That is enough because the walks using it descend from a
// root and stop at the first object failing it, so hidden parents have already cut off their
// children.
bool Traversable(const SceneObject& object) {
    return object.ActiveSelf() && !object.IsTemplate() && !object.IsDestroyed();
}

// A button or input field catches taps even without a picture, and its enabled state is not looked
// at here. Images and labels count while enabled and marked as raycast targets.
bool CatchesTaps(const SceneObject& node) {
    if (node.GetComponent<Button>() != nullptr || node.GetComponent<InputField>() != nullptr) {
        return true;
    }
    const Image* image = node.GetImage();
    if (image != nullptr && image->IsEnabled() && image->raycastTarget) {
        return true;
    }
    const Label* label = node.GetLabel();
    return label != nullptr && label->IsEnabled() && label->raycastTarget;
}

void SendTap(SceneObject& object) {
    // Index loop: a handler may add components.
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        Component& component = *object.Components()[i];
        // Checked right before the call, so a component that an earlier handler of this same tap
        // disabled or hid gets no tap.
        if (component.IsActive()) {
            component.OnTap();
        }
    }
}

}  // namespace

Scene::Scene(Services services) : services_(services) {
    // Starting capacity, not a limit: both lists still grow and may move their storage, which is
    // why loops that call component code go by index rather than by iterator.
    components_.reserve(1024);
    objects_.reserve(512);
}

Scene::~Scene() {
    // Sequences end while the objects they work on still exist; the members are destroyed only
    // after this body.
    scheduler_.StopAll();
    focused_ = nullptr;
}

// ---- Objects

SceneObject& Scene::Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    // The reference stays good after the move because the list holds pointers: the object itself
    // keeps its heap address when the list grows. Parents hold plain pointers to children, and
    // ownership stays with objects_.
    SceneObject& ref = *object;
    objects_.push_back(std::move(object));
    if (parent != nullptr) {
        ref.parent_ = parent;
        parent->children_.push_back(&ref);
    }
    // Done after linking, since being shown depends on the parents too. Before loading the cache
    // is left alone; Load fills it for all objects.
    if (loaded_) {
        ref.shownCache_ = ref.IsShown();
    }
    return ref;
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    return Adopt(std::make_unique<SceneObject>(*this, std::move(name), false), parent);
}

SceneObject& Scene::CreateUiNode(std::string name, SceneObject* parent) {
    SceneObject& node = CreateObject(std::move(name), parent);
    node.AddComponent<RectTransform>();
    return node;
}

SceneObject& Scene::CreateTemplate(std::string name, SceneObject* parent) {
    return Adopt(std::make_unique<SceneObject>(*this, std::move(name), true), parent);
}

// Copies the live part of a tree and records each original with its copy in the map. References
// inside the clones may still point into the original until RemapTree runs. The copies are
// ordinary objects even when the original is a template.
SceneObject& Scene::CopyTree(const SceneObject& original, SceneObject* parent, CopyMap& map) {
    SceneObject& copy = Adopt(std::make_unique<SceneObject>(*this, original.Name(), false), parent);
    map.Add(&original, &copy);
    copy.transform.CopyLocal(original.transform);
    // Written directly, so copying the flag raises no enable or disable callbacks.
    copy.active_ = original.active_;
    for (const auto& component : original.components_) {
        if (component->destroyed_) {
            continue;
        }
        std::unique_ptr<Component> clone = component->Clone();
        if (!clone) {
            throw std::logic_error("a component of '" + original.Name() + "' cannot be copied");
        }
        // The copy begins its own lifecycle whatever state the original was in. With awoken_ left
        // true, AwakeTree would pass over it and it would never get Awake.
        clone->awoken_ = clone->started_ = clone->enabledCalled_ = clone->destroyed_ = false;
        map.Add(component.get(), clone.get());
        copy.Attach(std::move(clone));
    }
    for (const SceneObject* child : original.children_) {
        if (!child->destroyed_) {
            CopyTree(*child, &copy, map);
        }
    }
    return copy;
}

SceneObject& Scene::CopyTemplate(const SceneObject& original, SceneObject* parent) {
    CopyMap map;
    // Holds back the waking in OnAttached. Otherwise, in a loaded scene, a clone's Awake would run
    // while its references still led to the original's components and its children were not yet
    // made.
    copying_ = true;
    SceneObject* copy = nullptr;
    try {
        copy = &CopyTree(original, parent, map);
    } catch (...) {
        // Left set, the flag would keep components attached later from being woken.
        copying_ = false;
        throw;
    }
    copying_ = false;
    // Needs the finished map, because a reference may point forward: an input field is cloned
    // before the label on its child node, so the label's copy is unknown while the field is being
    // cloned.
    RemapTree(*copy, map);
    return *copy;
}

void Scene::RemapTree(SceneObject& object, const CopyMap& map) {
    for (auto& component : object.components_) {
        component->RemapReferences(map);
    }
    for (SceneObject* child : object.children_) {
        RemapTree(*child, map);
    }
}

SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
    SceneObject& copy = CopyTemplate(original, parent);
    // Before loading the copy just waits, and Load wakes it together with the rest of the scene.
    if (loaded_) {
        WakeTree(copy);
    }
    return copy;
}

SceneObject& Scene::Instantiate(const SceneObject& original, Vec3 position, Quat rotation,
                                SceneObject* parent) {
    SceneObject& copy = CopyTemplate(original, parent);
    // Placed before waking, so Awake and OnEnable already find the object at its final position
    // and rotation.
    copy.transform.SetPosition(position);
    copy.transform.SetRotation(rotation);
    if (loaded_) {
        WakeTree(copy);
    }
    return copy;
}

// Two passes over the tree: a parent's OnEnable can rely on the copied children having had their
// Awake.
void Scene::WakeTree(SceneObject& object) {
    AwakeTree(object);
    EnableTree(object);
}

void Scene::AwakeTree(SceneObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        if (!component.awoken_ && !component.destroyed_) {
            // Set before the call, so that anything Awake triggers which comes back to this
            // component does not wake it twice. The index loops allow Awake to add components or
            // children.
            component.awoken_ = true;
            component.Awake();
        }
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        AwakeTree(*object.children_[i]);
    }
}

void Scene::EnableTree(SceneObject& object) {
    // Computed afresh: when Adopt filled the cache, the copy had not yet taken over the original's
    // active flag.
    object.shownCache_ = object.IsShown();
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        SendEnable(*object.components_[i], object.shownCache_);
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        EnableTree(*object.children_[i]);
    }
}

// Takes effect at once for callbacks and lookups, but the memory stays until FreeDestroyed at the
// end of a Step, so references held by running loops and handlers remain usable. Destroying an
// object again does nothing.
void Scene::Destroy(SceneObject& object) {
    if (object.destroyed_) {
        return;
    }
    if (object.parent_ != nullptr) {
        object.parent_->RemoveChild(&object);
        object.parent_ = nullptr;
    }
    MarkDestroyed(object);
    pendingFree_ = true;
}

// Works from the leaves up: children are torn down before their parent's components. A component
// gets OnDisable only if its OnEnable was sent, and OnDestroy only if it was woken.
void Scene::MarkDestroyed(SceneObject& object) {
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        MarkDestroyed(*object.children_[i]);
    }
    for (auto& component : object.components_) {
        if (component->destroyed_) {
            continue;
        }
        if (component->enabledCalled_) {
            component->enabledCalled_ = false;
            component->OnDisable();
        }
        if (component->awoken_) {
            component->OnDestroy();
        }
        component->destroyed_ = true;
        // Comes after the callbacks, so a sequence that OnDisable or OnDestroy started for this
        // component is stopped as well.
        scheduler_.StopOwnedBy(component.get());
        // Cleared directly instead of through Focus, so a destroyed field raises no onEndEdit.
        if (focused_ == component.get()) {
            focused_ = nullptr;
        }
        if (pointer_.dragging == component.get()) {
            pointer_.dragging = nullptr;  // the drag ends with its owner; the release does nothing
        }
        // MainCamera then falls back to the first active camera in the list.
        if (mainCamera_ == component.get()) {
            mainCamera_ = nullptr;
        }
    }
    if (pointer_.target == &object) {
        pointer_.target = nullptr;
    }
    object.destroyed_ = true;
    object.shownCache_ = false;
    tweens_.Cancel(object);
}

void Scene::FreeDestroyed() {
    pendingFree_ = false;
    // The lists of plain pointers are cleaned before objects_, because their conditions read the
    // components, which are freed together with their objects.
    std::erase_if(components_, [](const Component* component) { return component->destroyed_; });
    std::erase_if(cameras_, [](const Camera* camera) { return camera->IsDestroyed(); });
    std::erase_if(colliders_, [](const BoxCollider* collider) { return collider->IsDestroyed(); });
    std::erase_if(objects_,
                  [](const std::unique_ptr<SceneObject>& object) { return object->destroyed_; });
}

// Searches in creation order, so the oldest live object wins when names repeat. Hidden objects and
// templates are found too.
SceneObject* Scene::Find(const std::string& name) const {
    for (const auto& object : objects_) {
        if (!object->destroyed_ && object->Name() == name) {
            return object.get();
        }
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::Roots() const {
    std::vector<SceneObject*> roots;
    for (const auto& object : objects_) {
        if (!object->destroyed_ && object->parent_ == nullptr) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

// ---- Lifecycle

void Scene::OnAttached(Component& component) {
    components_.push_back(&component);
    if (auto* camera = dynamic_cast<Camera*>(&component)) {
        cameras_.push_back(camera);
    }
    if (auto* collider = dynamic_cast<BoxCollider*>(&component)) {
        colliders_.push_back(collider);
    }
    // Three cases wait: before loading, Load wakes the component; during a copy, WakeTree does;
    // inside a template nothing does, as templates only serve as originals.
    if (loaded_ && !copying_ && !component.Object().InTemplate()) {
        component.awoken_ = true;
        component.Awake();
        SendEnable(component, component.Object().IsShown());
    }
}

void Scene::Load() {
    if (loaded_) {
        return;
    }
    // Set before the loops, so components that an Awake adds are woken by OnAttached at once; the
    // loop then reaches them and skips them through awoken_.
    loaded_ = true;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        if (!component.awoken_ && !component.destroyed_ && !component.Object().InTemplate()) {
            component.awoken_ = true;
            component.Awake();
        }
    }
    // A second pass, so that components built before loading have all had Awake before this pass
    // sends their OnEnable. Template components were not woken, and SendEnable ignores them.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& object = *objects_[i];
        object.shownCache_ = object.IsShown();
        for (std::size_t c = 0; c < object.components_.size(); ++c) {
            SendEnable(*object.components_[c], object.shownCache_);
        }
    }
    sceneLoaded.Raise();
}

// Sends a callback only when the effective state changes, which keeps OnEnable and OnDisable
// strictly alternating. Hiding the object of a component that is already disabled, for example,
// sends nothing. The flag is set before the call so that a nested change compares against the new
// state.
void Scene::SendEnable(Component& component, bool shown) {
    if (!component.awoken_ || component.destroyed_) {
        return;
    }
    const bool active = shown && component.enabled_;
    if (active && !component.enabledCalled_) {
        component.enabledCalled_ = true;
        component.OnEnable();
    } else if (!active && component.enabledCalled_) {
        component.enabledCalled_ = false;
        component.OnDisable();
    }
}

// Brings the cached shown state of a subtree up to date after a change of activity or parent. Step
// trusts this cache without walking the parents.
void Scene::RefreshShown(SceneObject& object) {
    if (!loaded_ || object.destroyed_) {
        return;
    }
    const bool shown = object.IsShown();
    if (shown != object.shownCache_) {
        object.shownCache_ = shown;
        for (std::size_t i = 0; i < object.components_.size(); ++i) {
            SendEnable(*object.components_[i], shown);
        }
    }
    for (std::size_t i = 0; i < object.children_.size(); ++i) {
        RefreshShown(*object.children_[i]);
    }
    // The focused field may be anywhere in the hidden part. Ending the focus through Focus raises
    // onEndEdit, unlike destruction.
    if (!shown && focused_ != nullptr && !focused_->IsActive()) {
        Focus(nullptr);
    }
}

void Scene::OnComponentEnabledChanged(Component& component) {
    if (loaded_) {
        SendEnable(component, component.Object().IsShown());
    }
}

void Scene::Step(float dt) {
    if (!loaded_) {
        Load();
    }
    ++frame_;
    time_ += dt;
    scheduler_.BeginFrame(time_, frame_);
    tweens_.BeginFrame(frame_);
    // After loading, each object's cached shown state is kept exact by SetActive, SetParent,
    // Destroy and creation, so the loops need not walk the parents.
    const auto active = [](const Component& component) {
        return component.enabled_ && !component.destroyed_ && component.object_->shownCache_;
    };
    // Fixed before any callback runs. With 10 components, two added by a Start or Update land at
    // indexes 10 and 11 and get their first Start in the next frame, although Awake has already
    // run.
    const std::size_t count = components_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = *components_[i];
        if (!component.started_ && component.awoken_ && active(component)) {
            component.started_ = true;
            component.Start();
        }
    }
    // Separate from the loop above, so the Start calls of this frame are all done before the first
    // Update.
    for (std::size_t i = 0; i < count; ++i) {
        Component& component = *components_[i];
        if (component.started_ && active(component)) {
            component.Update(dt);
        }
    }
    // Sequences resume after the updates and tweens move after both, so each sees what the earlier
    // stages did in this frame.
    scheduler_.ResumeDue();
    tweens_.Advance(dt);
    // Last on purpose: the loops above index into components_, and removing entries while they run
    // would shift the rest.
    if (pendingFree_) {
        FreeDestroyed();
    }
}

// Reaches disabled and hidden components too, as long as they were woken. The size is read again
// on each turn, so components added by a handler are included.
void Scene::SendApplicationPause(bool paused) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        if (component.awoken_ && !component.destroyed_) {
            component.OnApplicationPause(paused);
        }
    }
}

void Scene::SendApplicationQuit() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& component = *components_[i];
        if (component.awoken_ && !component.destroyed_) {
            component.OnApplicationQuit();
        }
    }
}

SequenceHandle Scene::StartSequence(Task<void> sequence, const Component* owner) {
    return scheduler_.Start(std::move(sequence), owner);
}

// ---- Camera, UI, taps

Camera* Scene::MainCamera() const {
    if (mainCamera_ != nullptr && mainCamera_->IsActive()) {
        return mainCamera_;
    }
    for (Camera* camera : cameras_) {
        if (camera->IsActive()) {
            return camera;
        }
    }
    return nullptr;
}

// Goes through the tree in the reverse of CollectUi's drawing order, so what is drawn on top is
// hit first. Children are tested before, and regardless of, their parent's rectangle: a child
// sticking out of its parent can still be tapped.
SceneObject* Scene::HitTestUiBelow(const SceneObject& object, Vec2 screenPoint) const {
    if (!Traversable(object)) {
        return nullptr;
    }
    for (auto child = object.children_.rbegin(); child != object.children_.rend(); ++child) {
        if (SceneObject* hit = HitTestUiBelow(**child, screenPoint)) {
            return hit;
        }
    }
    if (object.rect_ != nullptr && CatchesTaps(object) &&
        canvas_.ContainsScreenPoint(object, screenPoint)) {
        return const_cast<SceneObject*>(&object);
    }
    return nullptr;
}

SceneObject* Scene::HitTestUi(Vec2 screenPoint) const {
    for (auto object = objects_.rbegin(); object != objects_.rend(); ++object) {
        if ((*object)->parent_ == nullptr) {
            if (SceneObject* hit = HitTestUiBelow(**object, screenPoint)) {
                return hit;
            }
        }
    }
    return nullptr;
}

SceneObject* Scene::HitTest3d(Vec2 screenPoint) const {
    const Camera* camera = MainCamera();
    if (camera == nullptr) {
        return nullptr;
    }
    const Ray ray = camera->ScreenPointToRay(screenPoint, canvas_.ScreenSize());
    SceneObject* nearest = nullptr;
    float nearestDistance = std::numeric_limits<float>::max();
    for (BoxCollider* collider : colliders_) {
        if (!collider->IsActive()) {
            continue;
        }
        const auto distance = collider->Raycast(ray);
        // The strict comparison keeps the collider attached first when two are equally near.
        if (distance && *distance < nearestDistance) {
            nearestDistance = *distance;
            nearest = &collider->Object();
        }
    }
    return nearest;
}

// A hit inside a button, such as on its icon, climbs to the nearest button or input field. A UI
// hit with no such parent is returned as it is and still hides the 3D objects behind it.
SceneObject* Scene::TapTarget(Vec2 screenPoint) const {
    if (SceneObject* hit = HitTestUi(screenPoint)) {
        for (SceneObject* node = hit; node != nullptr; node = node->parent_) {
            if (node->GetComponent<Button>() != nullptr ||
                node->GetComponent<InputField>() != nullptr) {
                return node;
            }
        }
        return hit;
    }
    return HitTest3d(screenPoint);
}

SceneObject* Scene::Tap(Vec2 screenPoint) {
    SceneObject* target = TapTarget(screenPoint);
    // A tap on the focused field or on something of its own (a keypad hanging from it)
    // keeps it focused; any other tap ends the editing.
    bool inFocusedField = false;
    for (const SceneObject* node = target; focused_ != nullptr && node != nullptr;
         node = node->parent_) {
        inFocusedField = inFocusedField || node == &focused_->Object();
    }
    // Happens before the tap is sent, so onEndEdit handlers have run by the time the tapped
    // component reacts. Tapping nothing also gets here.
    if (focused_ != nullptr && !inFocusedField) {
        Focus(nullptr);
    }
    if (target != nullptr) {
        SendTap(*target);
    }
    return target;
}

void Scene::PointerDown(Vec2 screenPoint) {
    pointer_ = Pointer{.down = true, .downAt = screenPoint, .target = TapTarget(screenPoint)};
}

void Scene::PointerMove(Vec2 screenPoint) {
    if (!pointer_.down) {
        return;
    }
    if (pointer_.dragging != nullptr) {
        pointer_.dragging->OnDrag(screenPoint);
        return;
    }
    // Compared in pixels, so the finger's travel on a dense screen stays the same: at a pixel
    // ratio of 2 it takes twice as many pixels.
    const float start = kDragStartPoints * canvas_.PixelRatio();
    if (pointer_.dragTried || pointer_.target == nullptr ||
        glm::length(screenPoint - pointer_.downAt) < start) {
        return;
    }
    // Stays set once a component takes the drag. If that component is destroyed midway, dragging
    // becomes null, but this flag still stops a new drag and keeps the release from tapping.
    pointer_.dragTried = true;
    for (auto& component : pointer_.target->components_) {
        if (!component->destroyed_ && component->IsEnabled() &&
            component->OnDragBegin(pointer_.downAt)) {
            pointer_.dragging = component.get();
            pointer_.dragging->OnDrag(screenPoint);
            return;
        }
    }
    // Nothing takes the drag: the release may still tap, as a shaky finger does.
    pointer_.dragTried = false;
}

void Scene::PointerUp(Vec2 screenPoint) {
    const Pointer pointer = pointer_;
    // Reset before any callback, so handlers find no press in progress; the rest works on the
    // local copy.
    pointer_ = Pointer{};
    if (!pointer.down) {
        return;
    }
    if (pointer.dragging != nullptr) {
        pointer.dragging->OnDragEnd(screenPoint);
        return;
    }
    // A tap: pressed and released over the same target (or over nothing, which ends any
    // text editing).
    if (!pointer.dragTried && TapTarget(screenPoint) == pointer.target) {
        Tap(pointer.downAt);
    }
}

void Scene::Focus(InputField* field) {
    if (focused_ == field) {
        return;
    }
    InputField* previous = focused_;
    // Switched before the signals, so their handlers already see the new focus, and one that calls
    // Focus(nullptr) while the focus is being cleared returns at once.
    focused_ = field;
    caretSince_ = time_;
    if (previous != nullptr) {
        previous->onEndEdit.Raise(previous->Text());
    }
    if (field != nullptr) {
        field->onSelect.Raise();
    }
}

void Scene::TypeText(const std::string& text) {
    if (focused_ != nullptr) {
        focused_->TypeText(text);
        // Restarts the blink, so the caret is visible right after typing.
        caretSince_ = time_;
    }
}

void Scene::PressKey(platform::Key key) {
    if (focused_ == nullptr) {
        return;
    }
    if (key == platform::Key::Backspace) {
        focused_->Backspace();
        caretSince_ = time_;
    } else if (key == platform::Key::Enter || key == platform::Key::Escape) {
        // Both keys keep the text as typed; escape does not restore an earlier one.
        Focus(nullptr);
    }
}

// ---- Drawing

void Scene::CollectMeshes(const SceneObject& object, const Mat4& parentWorld, DrawList& out) const {
    if (!Traversable(object)) {
        return;
    }
    const Mat4 world = parentWorld * object.transform.LocalMatrix();
    const MeshRenderer* renderer = object.meshRenderer_;
    if (renderer != nullptr && renderer->IsEnabled() && renderer->mesh) {
        out.meshes.push_back(
            {&object, renderer->mesh.get(), &renderer->materials, world, renderer->castShadows});
    }
    for (const SceneObject* child : object.children_) {
        CollectMeshes(*child, world, out);
    }
}

// The caret shows in the first half of each blink period. With a half period of B, 2.5 B since the
// last edit leaves 0.5 B, so it shows; 1.5 B is hidden.
Caret Scene::CaretOf(const Label& label) const {
    if (focused_ == nullptr ||
        std::fmod(time_ - caretSince_, 2.0 * kCaretBlinkSeconds) >= kCaretBlinkSeconds) {
        return Caret::None;
    }
    if (focused_->Text().empty() && &label == focused_->placeholder) {
        return Caret::BeforeText;
    }
    // Keeps the caret on one label: an empty field with a visible placeholder has it before the
    // placeholder, and one without has it in the text label.
    const bool placeholderShown = focused_->Text().empty() && focused_->placeholder != nullptr &&
                                  focused_->placeholder->Object().ActiveSelf();
    return &label == focused_->textComponent && !placeholderShown ? Caret::AfterText : Caret::None;
}

void Scene::CollectUi(const SceneObject& object, const Mat3& parentToScreen, Vec2 parentSize,
                      Vec2 parentOrigin, DrawList& out) const {
    if (!Traversable(object)) {
        return;
    }
    // An object without a rectangle passes its parent's matrix, size and origin on unchanged, so
    // UI nodes below it are laid out as if it were not there.
    Mat3 toScreen = parentToScreen;
    Vec2 size = parentSize;
    Vec2 origin = parentOrigin;
    if (object.rect_ != nullptr) {
        toScreen = parentToScreen * UiCanvas::NodeToParent(object, parentSize, parentOrigin);
        size = object.rect_->SizeIn(parentSize);
        origin = object.rect_->Pivot() * size;
        // The rectangle is measured from the pivot: a 100 by 40 node with its pivot at the centre
        // runs from (-50, -20) to (50, 20).
        const Vec2 rectMin = -origin;
        const Vec2 rectMax = size - origin;
        const Image* image = object.image_;
        if (image != nullptr && image->IsEnabled()) {
            UiDraw draw;
            draw.kind = UiDraw::Kind::Image;
            draw.node = &object;
            draw.toScreen = toScreen;
            draw.rectMin = rectMin;
            draw.rectMax = rectMax;
            draw.color = image->color;
            draw.picture = &image->picture;
            out.ui.push_back(draw);
        }
        const Label* label = object.label_;
        if (label != nullptr && label->IsEnabled()) {
            UiDraw draw;
            draw.kind = UiDraw::Kind::Label;
            draw.node = &object;
            draw.toScreen = toScreen;
            draw.rectMin = rectMin;
            draw.rectMax = rectMax;
            draw.color = label->color;
            draw.text = &label->text;
            draw.font = &label->font;
            // The node's own scale (and its parents') counts, as for its rectangle.
            draw.fontPixels = label->fontSize * glm::length(Vec2(toScreen[0]));
            // The floor never exceeds the wanted size. Size 36 at scale 2 gives 72 pixels, and a
            // minimum of 14 points at pixel ratio 3 gives 42. At scale 0.5 the text is 18 pixels,
            // so the floor drops to 18.
            draw.minFontPixels = std::min(draw.fontPixels, label->minFontSize * out.pixelRatio);
            draw.alignment = label->alignment;
            draw.caret = CaretOf(*label);
            out.ui.push_back(draw);
        }
    }
    for (const SceneObject* child : object.children_) {
        CollectUi(*child, toScreen, size, origin, out);
    }
}

void Scene::BuildDrawList(DrawList& out) const {
    out.Clear();
    out.screenSize = canvas_.ScreenSize();
    out.canvasScale = canvas_.Scale();
    out.pixelRatio = canvas_.PixelRatio();
    // With no active camera the camera part is not filled in, but the lists are still collected.
    if (const Camera* camera = MainCamera()) {
        out.camera.present = true;
        out.camera.view = camera->ViewMatrix();
        out.camera.projection = camera->ProjectionMatrix(out.screenSize);
        out.camera.position = camera->GetTransform().Position();
        out.camera.clearColor = camera->clearColor;
    }
    for (const auto& object : objects_) {
        if (object->parent_ == nullptr) {
            CollectMeshes(*object, Mat4(1.0f), out);
        }
    }
    const Mat3 canvasToScreen = canvas_.CanvasToScreenMatrix();
    const Vec2 canvasSize = canvas_.Size();
    // A node goes into the list before its children, and roots follow in creation order, so later
    // entries lie on top. HitTestUi depends on this order.
    for (const auto& object : objects_) {
        if (object->parent_ == nullptr) {
            CollectUi(*object, canvasToScreen, canvasSize, Vec2(0.0f), out);
        }
    }
}

// ---- Services

platform::AudioDevice& Scene::Audio() const {
    // A scene may be built without this device; the error comes on first use, not at construction.
    // The other two services behave alike.
    if (services_.audio == nullptr) {
        throw std::logic_error("the scene has no audio device");
    }
    return *services_.audio;
}

platform::PreferenceStore& Scene::Preferences() const {
    if (services_.preferences == nullptr) {
        throw std::logic_error("the scene has no preference store");
    }
    return *services_.preferences;
}

platform::SystemServices& Scene::System() const {
    if (services_.system == nullptr) {
        throw std::logic_error("the scene has no system services");
    }
    return *services_.system;
}

}  // namespace bg::engine
