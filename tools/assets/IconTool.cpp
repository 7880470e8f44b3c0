// bg-icons OUTPUT_DIR
//
// Draws the game's button pictures in code and writes one PNG per picture into
// OUTPUT_DIR: play, join, back, view, hint, undo, sound-on, sound-off, privacy, privacy-options,
// emoji, the five menu options (option-computer, option-two-players, option-online,
// option-this-device, option-join-code), key, key-close, the house ad's board parts (point,
// a white triangle pointing down, and disc, a white checker; both are tinted where used),
// the seven loading-spinner frames spinner-0 .. spinner-6 and the doubling cube's faces
// cube-2 .. cube-64.
// Each button is a round dark badge with a white symbol, so it reads on any background.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CubeFaces.h"
#include "IconCanvas.h"

namespace {

constexpr int kIconPixels = 128;
constexpr float kPi = 3.14159265f;
constexpr Rgba kBadge{0.09f, 0.13f, 0.18f, 0.85f};
constexpr Rgba kRim{1, 1, 1, 0.35f};
constexpr Rgba kWhite{1, 1, 1, 1};
constexpr Rgba kRed{0.92f, 0.26f, 0.24f, 1};

void Badge(IconCanvas& c) {
    c.FillCircle(0.5f, 0.5f, 0.48f, kBadge);
    c.FillRing(0.5f, 0.5f, 0.45f, 0.48f, kRim);
}

void Speaker(IconCanvas& c) {
    c.FillRoundedRect(0.24f, 0.40f, 0.36f, 0.60f, 0.02f, kWhite);
    c.FillPolygon({{0.34f, 0.40f}, {0.52f, 0.26f}, {0.52f, 0.74f}, {0.34f, 0.60f}}, kWhite);
}

// A person: head and shoulders centred on (cx, cy), `size` 1 fills about half the badge.
void Figure(IconCanvas& c, float cx, float cy, float size, Rgba colour) {
    c.FillCircle(cx, cy - 0.10f * size, 0.075f * size, colour);
    c.FillRoundedRect(cx - 0.13f * size, cy + 0.0f * size, cx + 0.13f * size, cy + 0.20f * size,
                      0.09f * size, colour);
}

struct Icon {
    const char* name;
    std::function<void(IconCanvas&)> draw;
};

std::vector<Icon> Icons() {
    return {
        {"play",
         [](IconCanvas& c) {
             Badge(c);
             c.FillPolygon({{0.40f, 0.28f}, {0.74f, 0.50f}, {0.40f, 0.72f}}, kWhite);
         }},
        {"join",
         [](IconCanvas& c) {
             // A check mark: the join code is complete.
             Badge(c);
             c.StrokeLine(0.28f, 0.52f, 0.44f, 0.68f, 0.09f, kWhite);
             c.StrokeLine(0.44f, 0.68f, 0.74f, 0.34f, 0.09f, kWhite);
         }},
        {"back",
         [](IconCanvas& c) {
             Badge(c);
             c.StrokeLine(0.30f, 0.50f, 0.72f, 0.50f, 0.09f, kWhite);
             c.StrokeLine(0.30f, 0.50f, 0.48f, 0.32f, 0.09f, kWhite);
             c.StrokeLine(0.30f, 0.50f, 0.48f, 0.68f, 0.09f, kWhite);
         }},
        {"view",
         [](IconCanvas& c) {
             // An eye: switch the camera view.
             Badge(c);
             c.StrokeArc(0.5f, 0.78f, 0.40f, -kPi * 0.78f, -kPi * 0.22f, 0.06f, kWhite);
             c.StrokeArc(0.5f, 0.22f, 0.40f, kPi * 0.22f, kPi * 0.78f, 0.06f, kWhite);
             c.FillCircle(0.5f, 0.5f, 0.11f, kWhite);
         }},
        {"hint",
         [](IconCanvas& c) {
             // A light bulb: the strong player's suggestion.
             Badge(c);
             c.FillCircle(0.5f, 0.42f, 0.17f, kWhite);
             c.FillPolygon({{0.40f, 0.52f}, {0.60f, 0.52f}, {0.57f, 0.64f}, {0.43f, 0.64f}},
                           kWhite);
             c.FillRoundedRect(0.42f, 0.66f, 0.58f, 0.70f, 0.015f, kWhite);
             c.FillRoundedRect(0.44f, 0.72f, 0.56f, 0.76f, 0.015f, kWhite);
         }},
        {"undo",
         [](IconCanvas& c) {
             // An arrow turning back: a move taken back.
             Badge(c);
             c.StrokeArc(0.52f, 0.54f, 0.19f, -kPi * 0.95f, kPi * 0.55f, 0.08f, kWhite);
             c.FillPolygon({{0.19f, 0.52f}, {0.47f, 0.52f}, {0.33f, 0.34f}}, kWhite);
         }},
        {"sound-on",
         [](IconCanvas& c) {
             Badge(c);
             Speaker(c);
             c.StrokeArc(0.50f, 0.50f, 0.11f, -kPi / 3, kPi / 3, 0.05f, kWhite);
             c.StrokeArc(0.50f, 0.50f, 0.21f, -kPi / 3, kPi / 3, 0.05f, kWhite);
         }},
        {"sound-off",
         [](IconCanvas& c) {
             Badge(c);
             Speaker(c);
             c.StrokeLine(0.58f, 0.40f, 0.76f, 0.60f, 0.06f, kRed);
             c.StrokeLine(0.58f, 0.60f, 0.76f, 0.40f, 0.06f, kRed);
         }},
        {"privacy",
         [](IconCanvas& c) {
             // A shield.
             Badge(c);
             c.FillPolygon({{0.50f, 0.22f},
                            {0.74f, 0.31f},
                            {0.71f, 0.55f},
                            {0.50f, 0.78f},
                            {0.29f, 0.55f},
                            {0.26f, 0.31f}},
                           kWhite);
             c.FillPolygon({{0.50f, 0.30f}, {0.66f, 0.36f}, {0.64f, 0.53f}, {0.50f, 0.68f}},
                           kBadge);
         }},
        {"privacy-options",
         [](IconCanvas& c) {
             // A gear.
             Badge(c);
             for (int i = 0; i < 8; ++i) {
                 const float a = i * kPi / 4;
                 c.StrokeLine(0.5f + 0.16f * std::cos(a), 0.5f + 0.16f * std::sin(a),
                              0.5f + 0.28f * std::cos(a), 0.5f + 0.28f * std::sin(a), 0.09f,
                              kWhite);
             }
             c.FillRing(0.5f, 0.5f, 0.09f, 0.22f, kWhite);
         }},
        {"settings",
         [](IconCanvas& c) {
             // Three sliders: the settings (the gear is the privacy options').
             Badge(c);
             const float knobs[] = {0.62f, 0.38f, 0.55f};
             for (int i = 0; i < 3; ++i) {
                 const float y = 0.32f + 0.18f * static_cast<float>(i);
                 c.StrokeLine(0.26f, y, 0.74f, y, 0.045f, kWhite);
                 c.FillCircle(knobs[i], y, 0.065f, kWhite);
                 c.FillCircle(knobs[i], y, 0.03f, kBadge);
             }
         }},
        {"rules",
         [](IconCanvas& c) {
             // A question mark: how to play.
             Badge(c);
             c.StrokeArc(0.5f, 0.38f, 0.13f, -kPi, kPi * 0.35f, 0.08f, kWhite);
             c.StrokeLine(0.5f + 0.13f * std::cos(kPi * 0.35f),
                          0.38f + 0.13f * std::sin(kPi * 0.35f), 0.5f, 0.60f, 0.08f, kWhite);
             c.FillCircle(0.5f, 0.72f, 0.05f, kWhite);
         }},
        {"emoji",
         [](IconCanvas& c) {
             // A smiling face.
             Badge(c);
             c.FillRing(0.5f, 0.5f, 0.25f, 0.30f, kWhite);
             c.FillCircle(0.41f, 0.42f, 0.04f, kWhite);
             c.FillCircle(0.59f, 0.42f, 0.04f, kWhite);
             c.StrokeArc(0.5f, 0.50f, 0.15f, kPi * 0.15f, kPi * 0.85f, 0.05f, kWhite);
         }},
        {"option-computer",
         [](IconCanvas& c) {
             // A monitor: play against the computer.
             Badge(c);
             c.FillRoundedRect(0.26f, 0.28f, 0.74f, 0.62f, 0.04f, kWhite);
             c.FillRoundedRect(0.30f, 0.32f, 0.70f, 0.58f, 0.02f, kBadge);
             c.FillRoundedRect(0.46f, 0.62f, 0.54f, 0.70f, 0.0f, kWhite);
             c.FillRoundedRect(0.36f, 0.69f, 0.64f, 0.74f, 0.02f, kWhite);
         }},
        {"option-two-players",
         [](IconCanvas& c) {
             Badge(c);
             Figure(c, 0.38f, 0.50f, 1.0f, kWhite);
             Figure(c, 0.62f, 0.50f, 1.0f, kWhite);
         }},
        {"option-online",
         [](IconCanvas& c) {
             // A globe: online against anyone.
             Badge(c);
             c.FillRing(0.5f, 0.5f, 0.23f, 0.28f, kWhite);
             c.StrokeLine(0.5f, 0.23f, 0.5f, 0.77f, 0.04f, kWhite);
             c.StrokeLine(0.23f, 0.5f, 0.77f, 0.5f, 0.04f, kWhite);
             c.StrokeArc(0.80f, 0.5f, 0.40f, kPi * 0.78f, kPi * 1.22f, 0.04f, kWhite);
             c.StrokeArc(0.20f, 0.5f, 0.40f, -kPi * 0.22f, kPi * 0.22f, 0.04f, kWhite);
         }},
        {"option-this-device",
         [](IconCanvas& c) {
             // A phone between two players: both on this device.
             Badge(c);
             c.FillRoundedRect(0.42f, 0.28f, 0.58f, 0.72f, 0.03f, kWhite);
             c.FillRoundedRect(0.445f, 0.32f, 0.555f, 0.66f, 0.01f, kBadge);
             Figure(c, 0.27f, 0.52f, 0.75f, kWhite);
             Figure(c, 0.73f, 0.52f, 0.75f, kWhite);
         }},
        {"option-join-code",
         [](IconCanvas& c) {
             // A number sign: online with a join code.
             Badge(c);
             c.StrokeLine(0.44f, 0.28f, 0.40f, 0.72f, 0.06f, kWhite);
             c.StrokeLine(0.62f, 0.28f, 0.58f, 0.72f, 0.06f, kWhite);
             c.StrokeLine(0.28f, 0.42f, 0.74f, 0.42f, 0.06f, kWhite);
             c.StrokeLine(0.26f, 0.58f, 0.72f, 0.58f, 0.06f, kWhite);
         }},
        {"key",
         [](IconCanvas& c) {
             // Keypad key background; the key's character is drawn on top as text.
             c.FillRoundedRect(0.04f, 0.04f, 0.96f, 0.96f, 0.16f, kBadge);
             c.FillRoundedRect(0.04f, 0.04f, 0.96f, 0.96f, 0.16f, {1, 1, 1, 0.08f});
         }},
        {"point",
         [](IconCanvas& c) {
             c.FillPolygon({{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 1.0f}}, kWhite);
         }},
        {"disc",
         [](IconCanvas& c) {
             // A checker seen from above: a slight groove inside its rim.
             c.FillCircle(0.5f, 0.5f, 0.48f, kWhite);
             c.FillRing(0.5f, 0.5f, 0.33f, 0.37f, {0.55f, 0.55f, 0.55f, 0.6f});
         }},
        {"key-close",
         [](IconCanvas& c) {
             c.FillRoundedRect(0.04f, 0.04f, 0.96f, 0.96f, 0.16f, kBadge);
             c.StrokeLine(0.28f, 0.52f, 0.44f, 0.68f, 0.09f, kWhite);
             c.StrokeLine(0.44f, 0.68f, 0.74f, 0.34f, 0.09f, kWhite);
         }},
    };
}

// Frame `frame` of the spinner: eight dots whose brightness runs round the circle.
void DrawSpinner(IconCanvas& c, int frame, int frames) {
    constexpr int kDots = 8;
    for (int i = 0; i < kDots; ++i) {
        const float a = 2 * kPi * i / kDots - kPi / 2;
        const float phase = std::fmod(
            static_cast<float>(i) / kDots - static_cast<float>(frame) / frames + 1.0f, 1.0f);
        c.FillCircle(0.5f + 0.34f * std::cos(a), 0.5f + 0.34f * std::sin(a), 0.08f,
                     {1, 1, 1, 0.25f + 0.75f * phase});
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: bg-icons OUTPUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    auto write = [&dir](const IconCanvas& canvas, const std::string& name) {
        if (!canvas.WritePng(dir + "/" + name + ".png")) {
            std::fprintf(stderr, "bg-icons: cannot write %s/%s.png\n", dir.c_str(), name.c_str());
            return false;
        }
        return true;
    };
    for (const Icon& icon : Icons()) {
        IconCanvas canvas(kIconPixels);
        icon.draw(canvas);
        if (!write(canvas, icon.name)) {
            return 1;
        }
    }
    constexpr int kSpinnerFrames = 7;
    for (int frame = 0; frame < kSpinnerFrames; ++frame) {
        IconCanvas canvas(kIconPixels);
        DrawSpinner(canvas, frame, kSpinnerFrames);
        if (!write(canvas, "spinner-" + std::to_string(frame))) {
            return 1;
        }
    }
    for (const int value : cube_faces::kValues) {
        IconCanvas canvas(kIconPixels);
        cube_faces::Draw(canvas, value);
        if (!write(canvas, "cube-" + std::to_string(value))) {
            return 1;
        }
    }
    return 0;
}
