// InputRecorder: for the input test, a text field, a back button and a tappable checker
// whose events are written to standard output, one line each, as the app handles them:
// "ready" after the first frame, "focus", "text <text>", "end <text>", "back",
// "tap <object name>", "pause", "resume", "quit".
#pragma once

#include <cstdio>
#include <string>

#include "engine/Component.h"
#include "engine/Scene.h"

namespace bg::e2e {

class InputRecorder : public engine::Component {
public:
    static void Say(const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
    void Update(float) override {
        if (!ready_) {
            ready_ = true;
            Say("ready");
        }
    }
    void OnTap() override { Say("tap " + Object().Name()); }
    void OnApplicationPause(bool paused) override { Say(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { Say("quit"); }

private:
    bool ready_ = false;
};

struct InputTargets {
    engine::SceneObject* field = nullptr;
    engine::SceneObject* backButton = nullptr;
};

// Adds the field and back button, and makes `tappable` report its taps.
InputTargets AddInputRecorder(engine::Scene& scene, engine::SceneObject& tappable);

}  // namespace bg::e2e
