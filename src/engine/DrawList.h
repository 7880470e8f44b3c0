// What one frame shows, in the order to draw it: the camera, every shown mesh renderer with
// its world matrix, and every shown UI element (images and labels) back to front. Pointers
// refer to the scene's own data and are valid until the scene changes.
#pragma once

#include <string>
#include <vector>

#include "engine/Material.h"
#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/TextAlignment.h"

namespace bg::engine {

class SceneObject;

struct CameraView {
    bool present = false;  // false when the scene has no shown camera
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 position{0.0f};
    Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
};

struct MeshDraw {
    const SceneObject* object = nullptr;
    const Mesh* mesh = nullptr;
    const std::vector<Material>* materials = nullptr;
    Mat4 world{1.0f};
    bool castsShadow = false;
};

// The text cursor of the focused input field, drawn with one of its labels while it blinks
// on: after the typed text, or before the placeholder of an empty field.
enum class Caret { None, AfterText, BeforeText };

struct UiDraw {
    enum class Kind { Image, Label };
    Kind kind = Kind::Image;
    const SceneObject* node = nullptr;
    // Maps the node's local rectangle (rectMin..rectMax, canvas units, y up, origin at the
    // pivot) to screen pixels (origin top-left, y down).
    Mat3 toScreen{1.0f};
    Vec2 rectMin{0.0f};
    Vec2 rectMax{0.0f};
    Color color{1.0f};
    const std::string* picture = nullptr;  // Image
    const std::string* text = nullptr;     // Label
    const std::string* font = nullptr;     // Label
    float fontPixels = 0.0f;               // Label: font size in screen pixels
    float minFontPixels = 0.0f;            // Label: the smallest it may shrink to
    TextAlignment alignment;               // Label
    Caret caret = Caret::None;             // Label
};

struct DrawList {
    Vec2 screenSize{0.0f};
    float canvasScale = 1.0f;  // screen pixels per canvas unit
    float pixelRatio = 1.0f;   // screen pixels per point
    CameraView camera;
    std::vector<MeshDraw> meshes;
    std::vector<UiDraw> ui;

    void Clear() {
        camera = {};
        meshes.clear();
        ui.clear();
    }
};

}  // namespace bg::engine
