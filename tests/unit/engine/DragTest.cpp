// Drag dispatch: a press that moves past the start distance on an object whose component
// takes drags is followed and dropped there instead of tapping; a smaller move still taps;
// an object that takes no drags taps only when released over itself; a dragger destroyed
// mid-drag ends the drag quietly.
#include <gtest/gtest.h>

#include <vector>

#include "backends/headless/HeadlessApp.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Scene.h"

namespace bg::engine {
namespace {

// A component that records its taps and the points of each drag call, so the tests can drive the
// pointer over a box in front of a camera and then read what reached it. OnDragBegin notes the
// point before it answers, so a refused drag shows up in began as well, and takesDrags decides the
// answer. The fixture sets up the camera, Box adds a target, and pointer input comes through the
// app's DragScreen or the scene's own pointer calls.
struct Dragger : Component {
    bool takesDrags = true;
    int taps = 0;
    std::vector<Vec2> began, moved, ended;
    void OnTap() override { ++taps; }
    bool OnDragBegin(Vec2 point) override {
        began.push_back(point);
        return takesDrags;
    }
    void OnDrag(Vec2 point) override { moved.push_back(point); }
    void OnDragEnd(Vec2 point) override { ended.push_back(point); }
};

class DragTest : public ::testing::Test {
protected:
    platform::HeadlessApp app;  // 1920 x 1080
    // Members are initialised in the order they are declared, so app has to stand above the
    // reference taken from it.
    Scene& scene = app.GetScene();
    const Vec2 centre{960.0f, 540.0f};

    void SetUp() override {
        SceneObject& camera = scene.CreateObject("camera");
        camera.AddComponent<Camera>();
        // Looking along +z from here, the camera has the origin at the centre of its picture, so a
        // press at centre hits a box placed there.
        camera.transform.localPosition = {0.0f, 0.0f, -10.0f};
    }
    Dragger& Box(Vec3 position) {
        SceneObject& object = scene.CreateObject("box");
        object.transform.localPosition = position;
        auto& collider = object.AddComponent<BoxCollider>();
        // The box has no mesh to measure, so its collider gets a size of its own, one unit each
        // way.
        collider.useMeshBounds = false;
        collider.size = Vec3(1.0f);
        return object.AddComponent<Dragger>();
    }
};

TEST_F(DragTest, APressMovedPastTheStartIsADragAndNoTap) {
    Dragger& box = Box({0.0f, 0.0f, 0.0f});
    const Vec2 drop = centre + Vec2(300.0f, 40.0f);
    app.DragScreen(centre, drop, 4);
    ASSERT_EQ(box.began.size(), 1u);
    EXPECT_EQ(box.began[0], centre) << "the drag begins where the press was";
    ASSERT_FALSE(box.moved.empty());
    // The moves may come in several parts, so only the last one is held to the drop point.
    EXPECT_EQ(box.moved.back(), drop);
    ASSERT_EQ(box.ended.size(), 1u);
    EXPECT_EQ(box.ended[0], drop);
    EXPECT_EQ(box.taps, 0);
    EXPECT_FALSE(scene.Dragging());
}

TEST_F(DragTest, TapsStayTaps) {
    Dragger& box = Box({0.0f, 0.0f, 0.0f});
    struct Case {
        const char* what;
        bool takesDrags;
        Vec2 release;
        int taps;
    };
    // Derived from the scene's constant, so the shaky tap stays under the start distance if that
    // is changed.
    const float small = Scene::kDragStartPoints * 0.5f;
    for (const Case& c :
         {Case{"a still tap", true, centre, 1},
          Case{"a shaky tap, under the start distance", true, centre + Vec2(small, 0.0f), 1},
          Case{"a drag nothing takes, back over the object", false, centre + Vec2(20.0f, 0.0f), 1},
          Case{"a drag nothing takes, released elsewhere", false, centre + Vec2(600.0f, 0.0f),
               0}}) {
        SCOPED_TRACE(c.what);
        box.takesDrags = c.takesDrags;
        // All cases share one box, so what the last one left behind is cleared before the next.
        box.taps = 0;
        box.ended.clear();
        app.DragScreen(centre, c.release, 4);
        EXPECT_EQ(box.taps, c.taps);
        EXPECT_TRUE(box.ended.empty());
    }
}

TEST_F(DragTest, ADraggerDestroyedMidDragEndsTheDragQuietly) {
    Dragger& box = Box({0.0f, 0.0f, 0.0f});
    // This second box stands three units higher, off the pointer's path; it must get neither the
    // tap nor the end of the drag that its neighbour began.
    Dragger& other = Box({0.0f, 3.0f, 0.0f});
    scene.PointerDown(centre);
    scene.PointerMove(centre + Vec2(100.0f, 0.0f));
    ASSERT_TRUE(scene.Dragging());
    scene.Destroy(box.Object());
    // The drag ends with the Destroy call itself, before any further frame. From here on only the
    // other box is read.
    EXPECT_FALSE(scene.Dragging());
    scene.PointerMove(centre + Vec2(200.0f, 0.0f));
    scene.PointerUp(centre + Vec2(200.0f, 0.0f));
    app.Step();
    EXPECT_EQ(other.taps, 0);
    EXPECT_TRUE(other.ended.empty());
}

}  // namespace
}  // namespace bg::engine
