// backgammon-scene-test [--pose menu|view0|view1] [--probe FILE] [desktop options]
//
// Shows the test scene in a real window. With --probe it first writes where the key
// places appear on screen, one "name x y width height" line each, so a test can compare
// a screenshot with what the camera should show.
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "TestScene.h"
#include "platform/desktop/DesktopApp.h"

int main(int argc, char** argv) {
    try {
        auto options = bg::platform::desktop::ParseDesktopOptions(argc, argv);
        bg::e2e::Pose pose = bg::e2e::Pose::View0;
        std::string probePath;
        for (size_t i = 0; i < options.rest.size(); ++i) {
            const std::string& arg = options.rest[i];
            if (arg == "--pose" && i + 1 < options.rest.size() &&
                bg::e2e::ParsePose(options.rest[i + 1], pose)) {
                ++i;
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
        if (!probePath.empty()) {
            std::ofstream out(probePath);
            for (const auto& probe : scene.Probes(app.GetScene())) {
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
