// End-to-end tests of the desktop backend: the test scene runs in a real window on a
// virtual X display, writes a screenshot and the screen places of its key objects, and the
// tests read the screenshot's pixels at those places.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <poll.h>
#include <signal.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "WindowManagerMessages.h"
#include "XvfbServer.h"

namespace bg::e2e {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Rgb {
    float r, g, b;
    float Brightness() const { return (r + g + b) / 3.0f; }
    // Relative luminance of the colour as a display shows it (sRGB), 0..1.
    double Luminance() const {
        auto linear = [](float c) {
            const double v = c / 255.0;
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
    }
};

// The contrast ratio of two colours (1 to 21), as readability guidelines measure it.
double Contrast(Rgb a, Rgb b) {
    const double la = a.Luminance();
    const double lb = b.Luminance();
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct ProbeRect {
    float x, y, width, height;
};

class Screenshot {
public:
    explicit Screenshot(const std::string& path) {
        pixels_ = stbi_load(path.c_str(), &width_, &height_, &channels_, 3);
    }
    ~Screenshot() { stbi_image_free(pixels_); }
    bool Loaded() const { return pixels_ != nullptr; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Mean colour of the pixels within `radius` (a square) of (x, y).
    Rgb Around(float x, float y, int radius) const {
        Rgb sum{0, 0, 0};
        int count = 0;
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const int px = static_cast<int>(x) + dx;
                const int py = static_cast<int>(y) + dy;
                if (px < 0 || py < 0 || px >= width_ || py >= height_) {
                    continue;
                }
                const unsigned char* p = &pixels_[(static_cast<size_t>(py) * width_ + px) * 3];
                sum.r += p[0];
                sum.g += p[1];
                sum.b += p[2];
                ++count;
            }
        }
        return count == 0 ? sum : Rgb{sum.r / count, sum.g / count, sum.b / count};
    }
    Rgb At(int x, int y) const {
        const unsigned char* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 3];
        return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
    }
    bool IsInk(int x, int y) const {
        const unsigned char* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 3];
        return (p[0] + p[1] + p[2]) / 3 > 150;
    }

private:
    unsigned char* pixels_ = nullptr;
    int width_ = 0, height_ = 0, channels_ = 0;
};

// One run of the scene program in a pose: its screenshot and probes.
struct SceneRun {
    int exitCode = -1;
    std::map<std::string, ProbeRect> probes;
    std::unique_ptr<Screenshot> shot;
};

class DesktopSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        display_ = new XvfbServer(kWidth, kHeight);
        dir_ =
            std::filesystem::temp_directory_path() / ("bg-desktop-e2e-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        // The programs keep their preferences here, not in the user's folder.
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
        std::filesystem::remove_all(dir_);
    }

    // `options`: more desktop options (--msaa N, --shadows map|blob, --fxaa off).
    static SceneRun Run(const std::string& pose, const std::vector<std::string>& options = {}) {
        std::string tag = pose;
        for (const std::string& option : options) {
            tag += "_" + option;
        }
        const std::string png = (dir_ / (tag + ".png")).string();
        const std::string probeFile = (dir_ / (tag + ".txt")).string();
        SceneRun run;
        std::vector<std::string> args = {BG_SCENE_TEST_PROGRAM,
                                         "--pose",
                                         pose,
                                         "--size",
                                         std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                         "--frames",
                                         "3",
                                         "--screenshot",
                                         png,
                                         "--probe",
                                         probeFile};
        args.insert(args.end(), options.begin(), options.end());
        run.exitCode = display_->Run(args);
        std::ifstream in(probeFile);
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream fields(line);
            std::string name;
            ProbeRect r{};
            if (fields >> name >> r.x >> r.y >> r.width >> r.height) {
                run.probes[name] = r;
            }
        }
        run.shot = std::make_unique<Screenshot>(png);
        return run;
    }

    static XvfbServer* display_;
    static std::filesystem::path dir_;
};

XvfbServer* DesktopSceneTest::display_ = nullptr;
std::filesystem::path DesktopSceneTest::dir_;

bool IsWhite(Rgb c) {
    return c.Brightness() > 170 && c.r - c.b < 40;
}
bool IsBlack(Rgb c) {
    return c.Brightness() < 80;
}
bool IsPip(Rgb c) {
    return c.Brightness() < 110;
}
bool IsFelt(Rgb c) {
    return c.g > c.r + 20 && c.g > c.b + 10;
}
bool IsLightPoint(Rgb c) {
    return c.r > 150 && c.g > 110 && c.r > c.b + 40;
}
bool IsDarkPoint(Rgb c) {
    return c.r > c.g + 50 && c.r > c.b + 50;
}
bool IsCup(Rgb c) {
    return c.r > c.g + 15 && c.r > c.b + 15 && c.Brightness() < 150;
}
bool IsWood(Rgb c) {
    return c.r > c.g && c.g > c.b && c.r > 60 && c.r < 230;
}

std::string Describe(Rgb c) {
    std::ostringstream out;
    out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    return out.str();
}

TEST_F(DesktopSceneTest, OpenBoardShowsCheckersDiceAndCupWhereTheCameraPutsThem) {
    struct Expectation {
        const char* probe;
        bool (*matches)(Rgb);
        const char* what;
        int radius;  // pixels averaged around the probe
    };
    const Expectation expectations[] = {
        {"white-checker", IsWhite, "a white checker", 2},
        {"black-checker", IsBlack, "a black checker", 2},
        {"die0", IsWhite, "a die's white face", 2},
        {"die1", IsWhite, "a die's white face", 2},
        {"die1-pip", IsPip, "a pip of the 4", 0},
        {"felt", IsFelt, "green felt", 2},
        {"point-2", IsLightPoint, "a light point", 2},
        {"point-3", IsDarkPoint, "a dark point", 2},
        {"cup", IsCup, "the leather cup", 2},
        {"glow-under-cup", IsCup, "the cup held over a marker, hiding it", 2},
    };
    // View 0 through the multisampled target, view 1 drawn straight to the window.
    const std::pair<const char*, const char*> runs[] = {{"view0", "4"}, {"view1", "0"}};
    for (const auto& [pose, msaa] : runs) {
        SCOPED_TRACE(pose);
        const SceneRun run = Run(pose, {"--msaa", msaa});
        ASSERT_EQ(run.exitCode, 0);
        ASSERT_TRUE(run.shot->Loaded());
        EXPECT_EQ(run.shot->Width(), kWidth);
        EXPECT_EQ(run.shot->Height(), kHeight);
        for (const Expectation& e : expectations) {
            ASSERT_TRUE(run.probes.count(e.probe)) << e.probe;
            const ProbeRect p = run.probes.at(e.probe);
            ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < kWidth && p.y < kHeight)
                << e.probe << " is off screen";
            const Rgb c = run.shot->Around(p.x, p.y, e.radius);
            EXPECT_TRUE(e.matches(c)) << e.probe << " at (" << p.x << ", " << p.y
                                      << ") should show " << e.what << " but is " << Describe(c);
        }
        if (std::string(pose) == "view0") {
            // Dice read at a glance: the value face at least 40 pixels across.
            EXPECT_GE(run.probes.at("die0-right").x - run.probes.at("die0-left").x, 40.0f);
        }
    }
}

// ---- Markers, shadows, edges ------------------------------------------------------------

ProbeRect Offset(ProbeRect from, ProbeRect towards, float share) {
    return {from.x + (towards.x - from.x) * share, from.y + (towards.y - from.y) * share, 0, 0};
}

// The strongest contrast between any band of a marker's cross-section and what lies next to
// it. `middle` is the marker's middle, `edge` a point the marker's half width sideways; bands
// run `from`..`to` of the way, the surface is sampled `surfaceFrom`..`surfaceTo` of the way,
// on both sides of the middle.
struct CrossSection {
    double bestContrast = 0;
    Rgb surface{0, 0, 0};
};

CrossSection MeasureMarker(const Screenshot& shot, ProbeRect middle, ProbeRect edge, float from,
                           float to, float surfaceFrom, float surfaceTo) {
    auto mean = [&](float a, float b) {
        Rgb sum{0, 0, 0};
        int n = 0;
        for (int side : {1, -1}) {
            for (int i = 0; i <= 4; ++i) {
                const float share = side * (a + (b - a) * static_cast<float>(i) / 4.0f);
                const ProbeRect p = Offset(middle, edge, share);
                const Rgb c = shot.Around(p.x, p.y, 0);
                sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b};
                ++n;
            }
        }
        return Rgb{sum.r / n, sum.g / n, sum.b / n};
    };
    CrossSection section;
    section.surface = mean(surfaceFrom, surfaceTo);
    // Bands a tenth of the half width wide, each averaged over both sides.
    for (float band = from; band + 0.1f <= to + 1e-3f; band += 0.05f) {
        section.bestContrast =
            std::max(section.bestContrast, Contrast(mean(band, band + 0.1f), section.surface));
    }
    return section;
}

TEST_F(DesktopSceneTest, MarkersStandOutOnBothCheckerColoursAndOnStacks) {
    for (const char* pose : {"view0", "view1"}) {
        SCOPED_TRACE(pose);
        const SceneRun run = Run(pose);
        ASSERT_EQ(run.exitCode, 0);
        ASSERT_TRUE(run.shot->Loaded());
        struct Marker {
            const char* name;
            const char* edge;
            float from, to;  // the marker's bands, in shares of its half width
            float surfaceFrom, surfaceTo;
        };
        // Rings: the band from 0.6 to 1.0 of the radius; the checker's top inside it. Glows:
        // across their width, outline included; the surface just beyond. The arrow: its
        // outline lies beyond its light shaft.
        const Marker markers[] = {
            {"ring-white", "ring-white-x", 0.6f, 1.0f, 0.0f, 0.45f},
            {"ring-black", "ring-black-x", 0.6f, 1.0f, 0.0f, 0.45f},
            {"glow-empty", "glow-empty-side", 0.0f, 1.0f, 1.25f, 1.45f},
            {"glow-white", "glow-white-side", 0.0f, 1.0f, 1.25f, 1.45f},
            {"glow-black", "glow-black-side", 0.0f, 1.0f, 1.25f, 1.45f},
            {"arrow", "arrow-side", 0.0f, 1.35f, 1.7f, 1.9f},
        };
        for (const Marker& m : markers) {
            const CrossSection section =
                MeasureMarker(*run.shot, run.probes.at(m.name), run.probes.at(m.edge), m.from, m.to,
                              m.surfaceFrom, m.surfaceTo);
            EXPECT_GE(section.bestContrast, 3.0) << m.name << " on " << Describe(section.surface);
        }
    }
}

TEST_F(DesktopSceneTest, APieceCastsASoftShadowOnTheFeltInBothShadowKinds) {
    for (const char* kind : {"blob", "map"}) {
        SCOPED_TRACE(kind);
        const SceneRun run = Run("view0", {"--shadows", kind});
        ASSERT_EQ(run.exitCode, 0);
        ASSERT_TRUE(run.shot->Loaded());
        const ProbeRect dark = run.probes.at("shadow-dark");
        const ProbeRect lit = run.probes.at("shadow-lit");
        const Rgb shaded = run.shot->Around(dark.x, dark.y, 1);
        const Rgb open = run.shot->Around(lit.x, lit.y, 1);
        EXPECT_TRUE(IsFelt(shaded) && IsFelt(open)) << Describe(shaded) << Describe(open);
        // Beside the checker, away from the light, the felt is clearly darker.
        EXPECT_LT(shaded.Brightness(), open.Brightness() * 0.92f)
            << Describe(shaded) << " in the shadow, " << Describe(open) << " in the light";
    }
}

TEST_F(DesktopSceneTest, TheSoftwareRendererSmoothsEdgesByBlendingNeighbours) {
    // Without multisampling (the software rasteriser's default), the post-process pass
    // changes pixels along edges only, each into a mix of itself and a neighbour.
    const SceneRun smooth = Run("view0");
    const SceneRun sharp = Run("view0", {"--fxaa", "off"});
    ASSERT_EQ(smooth.exitCode, 0);
    ASSERT_EQ(sharp.exitCode, 0);
    int changed = 0;
    int unexplained = 0;
    for (int y = 1; y + 1 < kHeight; ++y) {
        for (int x = 1; x + 1 < kWidth; ++x) {
            const Rgb before = sharp.shot->At(x, y);
            const Rgb after = smooth.shot->At(x, y);
            auto near = [](Rgb a, Rgb b, float slack) {
                return std::abs(a.r - b.r) <= slack && std::abs(a.g - b.g) <= slack &&
                       std::abs(a.b - b.b) <= slack;
            };
            if (near(before, after, 2.0f)) {
                continue;
            }
            ++changed;
            // Some mix of this pixel and one of its four neighbours gives the new colour.
            bool mixed = false;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const Rgb other = sharp.shot->At(x + dx, y + dy);
                for (int step = 0; step <= 10 && !mixed; ++step) {
                    const float t = static_cast<float>(step) / 20.0f;  // up to half
                    const Rgb blend{before.r + (other.r - before.r) * t,
                                    before.g + (other.g - before.g) * t,
                                    before.b + (other.b - before.b) * t};
                    mixed = near(blend, after, 6.0f);
                }
            }
            unexplained += mixed ? 0 : 1;
        }
    }
    EXPECT_GT(changed, 3000) << "too few edge pixels smoothed";
    EXPECT_LT(unexplained, changed / 50) << "pixels changed into colours no neighbour gives";
}

TEST_F(DesktopSceneTest, MenuPoseShowsTheClosedBox) {
    const SceneRun run = Run("menu");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.shot->Loaded());
    const ProbeRect lid = run.probes.at("lid");
    const Rgb c = run.shot->Around(lid.x, lid.y, 2);
    EXPECT_TRUE(IsWood(c)) << "the closed lid should cover the board, got " << Describe(c);
    EXPECT_FALSE(IsFelt(c));
}

TEST_F(DesktopSceneTest, ArabicPresentationFormsDrawRealGlyphs) {
    // Over the plain background of the menu pose both labels show white ink. Characters no
    // font has draw as missing-glyph boxes; the Arabic word must draw something else.
    const SceneRun run = Run("menu");
    ASSERT_EQ(run.exitCode, 0);
    const ProbeRect arabic = run.probes.at("arabic-label");
    const ProbeRect missing = run.probes.at("missing-glyph-label");
    ASSERT_NEAR(arabic.width, missing.width, 1.0f);
    ASSERT_NEAR(arabic.height, missing.height, 1.0f);
    int arabicInk = 0;
    int missingInk = 0;
    int different = 0;
    for (int dy = 0; dy < static_cast<int>(arabic.height); ++dy) {
        for (int dx = 0; dx < static_cast<int>(arabic.width); ++dx) {
            const bool a =
                run.shot->IsInk(static_cast<int>(arabic.x) + dx, static_cast<int>(arabic.y) + dy);
            const bool m =
                run.shot->IsInk(static_cast<int>(missing.x) + dx, static_cast<int>(missing.y) + dy);
            arabicInk += a ? 1 : 0;
            missingInk += m ? 1 : 0;
            different += a != m ? 1 : 0;
        }
    }
    EXPECT_GT(arabicInk, 100) << "the Arabic label drew (almost) nothing";
    EXPECT_GT(missingInk, 100) << "missing-glyph boxes should draw";
    EXPECT_GT(different, arabicInk / 2) << "the Arabic label looks like missing-glyph boxes";
}

// Reads one line from `fd`, waiting at most `timeoutMs` for each chunk; false on timeout
// or end of file.
bool ReadLine(int fd, std::string& buffer, std::string& line, int timeoutMs = 30000) {
    for (;;) {
        if (const size_t end = buffer.find('\n'); end != std::string::npos) {
            line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            return true;
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) {
            return false;
        }
        char chunk[256];
        const ssize_t n = read(fd, chunk, sizeof(chunk));
        if (n <= 0) {
            return false;
        }
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

std::map<std::string, ProbeRect> ReadProbes(const std::string& path) {
    std::map<std::string, ProbeRect> probes;
    std::ifstream in(path);
    std::string name;
    ProbeRect r{};
    while (in >> name >> r.x >> r.y >> r.width >> r.height) {
        probes[name] = r;
    }
    return probes;
}

TEST_F(DesktopSceneTest, InputAndWindowEventsReachTheScene) {
    const std::string probeFile = (dir_ / "input.txt").string();
    int appOut = -1;
    const pid_t app = display_->Spawn({BG_SCENE_TEST_PROGRAM, "--pose", "view0", "--size",
                                       std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                       "--probe", probeFile, "--record-input"},
                                      appOut);
    ASSERT_GT(app, 0);
    std::string buffer;
    std::string line;
    ASSERT_TRUE(ReadLine(appOut, buffer, line));
    ASSERT_EQ(line, "ready");

    int searchOut = -1;
    const pid_t search = display_->Spawn(
        {"xdotool", "search", "--sync", "--name", "backgammon-scene-test"}, searchOut);
    std::string searchBuffer;
    std::string window;
    ASSERT_TRUE(ReadLine(searchOut, searchBuffer, window));
    close(searchOut);
    waitpid(search, nullptr, 0);

    const auto probes = ReadProbes(probeFile);
    const ProbeRect field = probes.at("NameField");
    const ProbeRect checker = probes.at("white-checker");
    auto at = [](float v) { return std::to_string(static_cast<int>(v)); };
    // One xdotool run per step: "type" takes every later argument as text.
    const std::vector<std::vector<std::string>> steps = {
        {"mousemove", "--window", window, at(field.x + field.width / 2),
         at(field.y + field.height / 2), "click", "1"},
        {"type", "Ab"},
        {"key", "BackSpace"},
        {"type", "c"},
        {"key", "Return"},
        {"key", "Escape"},
        {"mousemove", "--window", window, at(checker.x), at(checker.y), "click", "1"},
    };
    for (std::vector<std::string> step : steps) {
        step.insert(step.begin(), "xdotool");
        EXPECT_EQ(display_->Run(step), 0) << step[1];
    }

    const std::vector<std::string> expected = {"focus",   "text A", "text Ab", "text A",
                                               "text Ac", "end Ac", "back",    "tap WhiteChecker"};
    std::vector<std::string> seen;
    while (seen.size() < expected.size() && ReadLine(appOut, buffer, line)) {
        seen.push_back(line);
    }
    EXPECT_EQ(seen, expected);

    // A resized window lays the UI out again: at 960 x 540 the canvas scale is 0.5, so the
    // back button (140 units, centred 110 units from the top-left corner) is at (55, 55).
    EXPECT_EQ(display_->Run({"xdotool", "windowsize", window, "960", "540"}), 0);
    ASSERT_TRUE(ReadLine(appOut, buffer, line));
    EXPECT_EQ(line, "size 960 540");
    EXPECT_EQ(display_->Run({"xdotool", "mousemove", "--window", window, "55", "55", "click", "1"}),
              0);
    ASSERT_TRUE(ReadLine(appOut, buffer, line));
    EXPECT_EQ(line, "back");

    // Minimising pauses the app, restoring resumes it, closing quits it cleanly.
    WindowManagerMessages manager(display_->Display());
    const unsigned long id = std::stoul(window);
    manager.SetMinimised(id, true);
    ASSERT_TRUE(ReadLine(appOut, buffer, line));
    EXPECT_EQ(line, "pause");
    manager.SetMinimised(id, false);
    ASSERT_TRUE(ReadLine(appOut, buffer, line));
    EXPECT_EQ(line, "resume");
    manager.RequestClose(id);
    ASSERT_TRUE(ReadLine(appOut, buffer, line));
    EXPECT_EQ(line, "quit");
    close(appOut);
    int status = -1;
    waitpid(app, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the app should exit cleanly";
}

}  // namespace
}  // namespace bg::e2e
