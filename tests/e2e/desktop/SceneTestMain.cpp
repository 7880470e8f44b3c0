// backgammon-scene-test [--pose menu|view0|view1] [--probe FILE] [--record-input]
//                       [desktop options]
//
// Shows the test scene in a real window. With --probe it first writes where the key
// places appear on screen, one "name x y width height" line each, so a test can compare
// a screenshot with what the camera should show. With --record-input (open poses) it adds
// a text field and a back button and reports input events on standard output.
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "InputRecorder.h"
#include "TestScene.h"
#include "backends/desktop/DesktopApp.h"

int main(int argc, char** argv) {
    try {
        auto options = bg::platform::desktop::ParseDesktopOptions(argc, argv);
        bg::e2e::Pose pose = bg::e2e::Pose::View0;
        std::string probePath;
        bool recordInput = false;
        for (size_t i = 0; i < options.rest.size(); ++i) {
            const std::string& arg = options.rest[i];
            if (arg == "--pose" && i + 1 < options.rest.size() &&
                bg::e2e::ParsePose(options.rest[i + 1], pose)) {
                ++i;
            } else if (arg == "--record-input") {
                recordInput = true;
            } else if (arg == "--probe" && i + 1 < options.rest.size()) {
                probePath = options.rest[++i];
            } else {
                std::fprintf(stderr, "backgammon-scene-test: unknown argument '%s'\n", arg.c_str());
                return 2;
            }
        }
        bg::platform::desktop::DesktopApp app(options, "backgammon-scene-test");
        bg::e2e::TestScene scene;
        scene.Build(app.GetScene(), pose);
        bg::e2e::InputTargets input;
        if (recordInput && scene.WhiteChecker() != nullptr) {
            input = bg::e2e::AddInputRecorder(app.GetScene(), *scene.WhiteChecker());
        }
        if (!probePath.empty()) {
            std::ofstream out(probePath);
            auto rects = scene.Probes(app.GetScene());
            for (auto* node : {input.field, input.backButton}) {
                if (node != nullptr) {
                    const auto r = app.GetScene().Canvas().ScreenRectOf(*node);
                    rects.push_back({node->Name(), r.x, r.y, r.width, r.height});
                }
            }
            for (const auto& probe : rects) {
                out << probe.name << ' ' << probe.x << ' ' << probe.y << ' ' << probe.width << ' '
                    << probe.height << '\n';
            }
        }
        return app.Run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "backgammon-scene-test: %s\n", e.what());
        return 1;
    }
}
