/*
 * Drives the engine frame by frame without a window. Most input helpers put events into the
 * scripted queue and call Step, which moves the manual clock and then runs a frame. The queries
 * read the last frame's draw list, or the scene's current canvas and camera, so a change made
 * directly to the scene appears among the shown items only after another Step.
 */
#include "backends/headless/HeadlessApp.h"

#include <cmath>

#include "engine/BoxCollider.h"
#include "engine/Button.h"
#include "engine/Camera.h"
#include "engine/Label.h"

namespace bg::platform {

// The engine is given the event, renderer, audio and system members, so it is declared after them
// and destroyed before them. A store passed in is kept by pointer and must outlive the app.
HeadlessApp::HeadlessApp(int screenWidth, int screenHeight, PreferenceStore* preferences)
    : preferences_(preferences != nullptr ? preferences : &memoryPreferences_),
      engine_(engine::Platform{events_, renderer_, audio_, *preferences_, system_}) {
    engine_.SetScreenSize(screenWidth, screenHeight);
}

void HeadlessApp::Load() {
    engine_.Load();
}

void HeadlessApp::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        clock_.Advance(frameSeconds_);
        engine_.RunFrame(frameSeconds_);
    }
}

void HeadlessApp::StepSeconds(float seconds) {
    // The small subtraction absorbs rounding: a quotient of 30.00001 gives 30 frames, not 31.
    Step(static_cast<int>(std::ceil(seconds / frameSeconds_ - 1e-4f)));
}

void HeadlessApp::TapScreen(engine::Vec2 screenPoint) {
    events_.PushTap(screenPoint.x, screenPoint.y);
    Step();
}

void HeadlessApp::DragScreen(engine::Vec2 from, engine::Vec2 to, int moves) {
    events_.PushPointer(Event::Type::PointerDown, from.x, from.y);
    Step();
    for (int i = 1; i <= moves; ++i) {
        // Counting from 1 puts the last move at `to`; with 4 moves the points lie at 1/4, 2/4, 3/4
        // and 4/4 of the way.
        const engine::Vec2 at = from + (to - from) * (static_cast<float>(i) / moves);
        events_.PushPointer(Event::Type::PointerMoved, at.x, at.y);
        Step();
    }
    events_.PushPointer(Event::Type::PointerUp, to.x, to.y);
    Step();
}

bool HeadlessApp::TapObject(const engine::SceneObject& object) {
    engine::Vec2 point(0.0f);
    if (object.Rect() != nullptr) {
        point = ScreenRectOf(object).Center();
    } else {
        const engine::BoxCollider* collider = object.GetComponent<engine::BoxCollider>();
        const engine::Vec3 center =
            collider != nullptr ? collider->LocalBox().Center() : engine::Vec3(0.0f);
        // The collider's box is in the object's own space; w = 1 lets the matrix apply its
        // translation too. Without a collider the object's origin is used.
        const engine::Vec3 world =
            engine::Vec3(object.transform.WorldMatrix() * engine::Vec4(center, 1.0f));
        point = engine::Vec2(ScreenPointOf(world));
    }
    // Asked before the tap, because the tap's frame may change what lies at the point. The tap is
    // sent even when something else would take it.
    const bool reaches = GetScene().TapTarget(point) == &object;
    TapScreen(point);
    return reaches;
}

bool HeadlessApp::PressButton(engine::SceneObject& object) {
    engine::Button* button = object.GetComponent<engine::Button>();
    if (button == nullptr || !button->IsActive()) {
        return false;
    }
    // Unlike the other input helpers this runs no frame, so the shown texts and meshes stay as
    // they were until the next Step.
    button->Press();
    return true;
}

void HeadlessApp::TypeText(const std::string& text) {
    events_.PushText(text);
    Step();
}

void HeadlessApp::PressKey(Key key) {
    events_.PushKey(key);
    Step();
}

void HeadlessApp::Pause() {
    events_.PushLifecycle(Event::Type::Paused);
    Step();
}

void HeadlessApp::Resume() {
    events_.PushLifecycle(Event::Type::Resumed);
    Step();
}

void HeadlessApp::RequestQuit() {
    events_.PushLifecycle(Event::Type::QuitRequested);
    Step();
}

engine::Vec3 HeadlessApp::ScreenPointOf(engine::Vec3 world) const {
    const engine::Camera* camera = engine_.GetScene().MainCamera();
    if (camera == nullptr) {
        return engine::Vec3(0.0f);
    }
    return camera->WorldToScreenPoint(world, engine_.GetScene().Canvas().ScreenSize());
}

engine::ScreenRect HeadlessApp::ScreenRectOf(const engine::SceneObject& node) const {
    return engine_.GetScene().Canvas().ScreenRectOf(node);
}

std::vector<HeadlessApp::ShownText> HeadlessApp::ShownTexts() const {
    std::vector<ShownText> texts;
    for (const engine::UiDraw& draw : engine_.LastDrawList().ui) {
        if (draw.kind == engine::UiDraw::Kind::Label && draw.text != nullptr) {
            // The text is copied, but the rectangle is worked out now from the node, which must
            // still exist.
            texts.push_back({draw.node, *draw.text, draw.fontPixels, ScreenRectOf(*draw.node)});
        }
    }
    return texts;
}

std::optional<HeadlessApp::ShownText> HeadlessApp::FindShownText(std::string_view text) const {
    for (ShownText& shown : ShownTexts()) {
        if (shown.text == text) {
            return shown;
        }
    }
    return std::nullopt;
}

std::vector<const engine::SceneObject*> HeadlessApp::ShownMeshes() const {
    std::vector<const engine::SceneObject*> objects;
    for (const engine::MeshDraw& draw : engine_.LastDrawList().meshes) {
        objects.push_back(draw.object);
    }
    return objects;
}

}  // namespace bg::platform
