// Hosts a scene on the headless platform: a manual clock stepping fixed frames (1/60 s by
// default), scripted input, recorded audio, in-memory preferences (or a given store) and
// settable system services. Tests and automation build the scene through GetScene(), call
// Load(), step frames, inject taps, button presses and text, and read what is shown where.
// Input helpers queue their events and run exactly one frame, in which they are handled.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/HeadlessSystemServices.h"
#include "backends/headless/ManualClock.h"
#include "backends/headless/RecordingAudio.h"
#include "backends/headless/RecordingRenderer.h"
#include "backends/headless/ScriptedEvents.h"
#include "backends/shared/MemoryPreferenceStore.h"
#include "engine/Engine.h"
#include "engine/UiCanvas.h"

namespace bg::platform {

class HeadlessApp {
public:
    static constexpr float kDefaultFrameSeconds = 1.0f / 60.0f;

    explicit HeadlessApp(int screenWidth = 1920, int screenHeight = 1080,
                         PreferenceStore* preferences = nullptr);

    engine::Engine& GetEngine() { return engine_; }
    engine::Scene& GetScene() { return engine_.GetScene(); }
    ManualClock& Clock() { return clock_; }
    ScriptedEvents& Events() { return events_; }
    RecordingAudio& Audio() { return audio_; }
    RecordingRenderer& Renderer() { return renderer_; }
    HeadlessSystemServices& System() { return system_; }
    MemoryPreferenceStore& MemoryPreferences() { return memoryPreferences_; }
    PreferenceStore& Preferences() { return *preferences_; }

    void SetFrameSeconds(float seconds) { frameSeconds_ = seconds; }
    float FrameSeconds() const { return frameSeconds_; }

    // Loads the scene (Awake, OnEnable, scene-loaded). Step loads it first if needed.
    void Load();
    void Step(int frames = 1);
    // Steps the fewest frames that cover `seconds`.
    void StepSeconds(float seconds);
    // Steps until `done()` holds, at most `maxFrames`; returns whether it held.
    template <typename Predicate>
    bool StepUntil(Predicate done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            Step();
        }
        return done();
    }

    // ---- Input (each runs one frame)
    void TapScreen(engine::Vec2 screenPoint);
    // Presses at `from`, moves to `to` in `moves` even steps, one frame each, and releases
    // there (moves + 2 frames).
    void DragScreen(engine::Vec2 from, engine::Vec2 to, int moves = 8);
    // Taps the centre of a UI node's rectangle, or the screen point of a 3D object's
    // collider centre. Returns whether the tap reached that object.
    bool TapObject(const engine::SceneObject& object);
    // Presses the Button on `object` directly (no hit test); false when it has none or it
    // is not shown.
    bool PressButton(engine::SceneObject& object);
    void TypeText(const std::string& text);
    void PressKey(Key key);
    void Pause();
    void Resume();
    void RequestQuit();

    // ---- What is shown where
    engine::Vec3 ScreenPointOf(engine::Vec3 world) const;
    engine::ScreenRect ScreenRectOf(const engine::SceneObject& node) const;
    struct ShownText {
        const engine::SceneObject* node;
        std::string text;
        float fontPixels;
        engine::ScreenRect rect;
    };
    // Every label drawn in the last frame, back to front.
    std::vector<ShownText> ShownTexts() const;
    // The first label drawn in the last frame whose text equals `text`.
    std::optional<ShownText> FindShownText(std::string_view text) const;
    // Objects drawn as meshes in the last frame.
    std::vector<const engine::SceneObject*> ShownMeshes() const;

private:
    ManualClock clock_;
    ScriptedEvents events_;
    RecordingRenderer renderer_;
    RecordingAudio audio_;
    MemoryPreferenceStore memoryPreferences_;
    PreferenceStore* preferences_;
    HeadlessSystemServices system_;
    engine::Engine engine_;
    float frameSeconds_ = kDefaultFrameSeconds;
};

}  // namespace bg::platform
