// Command-line options of a windowed program: --size WxH, --fullscreen,
// --screenshot FILE, --frames N, --fixed-step, --hidden, --assets DIR, --profile NAME,
// --msaa N, --fxaa on|off, --shadows map|blob.
// Unknown arguments are left for the program.
#pragma once

#include <string>
#include <vector>

namespace bg::platform::desktop {

struct DesktopOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // Keeps the window off screen (benchmarks); the frames are drawn all the same.
    bool hidden = false;
    // With frames > 0: run exactly that many frames of 1/60 s each, then exit; with a
    // screenshot path, the last frame is written there as a PNG first.
    int frames = 0;
    // Every frame is 1/60 s of game time whatever the wall clock says (automation).
    bool fixedStep = false;
    // A second set of preferences for a second window on the same machine: letters, digits,
    // '-' and '_' only; empty = the app's own.
    std::string profile;
    // Samples per pixel for the 3D pass (--msaa N, 0 = off); -1 = 4x on a hardware driver,
    // off on a software rasteriser.
    int msaa = -1;
    // Whether a 3D pass without multisampling is smoothed by the post-process pass (--fxaa).
    bool fxaa = true;
    // Shadows of the pieces (--shadows): 1 = the key light's shadow map, 0 = blobs; -1 = the
    // map on a hardware driver, blobs on a software rasteriser.
    int shadowMap = -1;
    std::string screenshotPath;
    // Folder with fonts/ and pictures/; empty = $BG_ASSETS_DIR, else the build's folder.
    std::string assetsDir;
    std::vector<std::string> rest;  // arguments not taken here, in order
};

// Throws std::invalid_argument with a message for the user on a malformed value.
DesktopOptions ParseDesktopOptions(int argc, const char* const* argv);

}  // namespace bg::platform::desktop
