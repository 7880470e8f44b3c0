// InputRecorder: for the input test, a text field, a back button and a tappable checker
// whose events are written to standard output, one line each, as the app handles them:
// "ready" after the first frame, "focus", "text <text>", "end <text>", "back",
// "tap <object name>", "size <width> <height>" when the screen changes size, "pause",
// "resume", "quit".
#pragma once

#include <cstdio>
#include <string>

#include "engine/Component.h"
#include "engine/Scene.h"
#include "engine/UiCanvas.h"

namespace bg::e2e {

class InputRecorder : public engine::Component {
public:
    static void Say(const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    void Update(float) override {
        const engine::Vec2 size = GetScene().Canvas().ScreenSize();
        if (!ready_) {
            ready_ = true;
            size_ = size;
            Say("ready");
        } else if (size != size_) {
            size_ = size;
            Say("size " + std::to_string(static_cast<int>(size.x)) + " " +
                std::to_string(static_cast<int>(size.y)));
        }
    }
    void OnTap() override { Say("tap " + Object().Name()); }
    void OnApplicationPause(bool paused) override { Say(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { Say("quit"); }

private:
    bool ready_ = false;
    engine::Vec2 size_{0.0f};
};

struct InputTargets {
    engine::SceneObject* field = nullptr;
    engine::SceneObject* backButton = nullptr;
};

// Adds the field and back button, and makes `tappable` report its taps.
InputTargets AddInputRecorder(engine::Scene& scene, engine::SceneObject& tappable);

}  // namespace bg::e2e
