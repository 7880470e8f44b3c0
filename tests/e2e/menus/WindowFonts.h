// WindowFonts: a test suite that lays text out with the window's fonts and fallback fonts.
// The fonts need a GL context for their glyph textures, so the suite opens a window that
// is never shown, for all its tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "backends/desktop/DesktopWindow.h"
#include "backends/desktop/FontAtlas.h"

namespace bg {

class WindowFonts : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        window_ = std::make_unique<platform::desktop::DesktopWindow>(
            platform::desktop::WindowOptions{.width = 64, .height = 64, .visible = false});
        fonts_ = std::make_unique<platform::desktop::FontAtlas>(
            platform::desktop::FontSources{BG_ASSETS_DIR "/fonts", BG_ASSETS_DIR "/fallback"});
    }
    static void TearDownTestSuite() {
        fonts_.reset();
        window_.reset();
    }

    inline static std::unique_ptr<platform::desktop::DesktopWindow> window_;
    inline static std::unique_ptr<platform::desktop::FontAtlas> fonts_;
};

}  // namespace bg
