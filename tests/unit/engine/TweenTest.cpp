// Tweens on the manual clock: timing, delays, end values, easing, the x/y-only scale.
#include <gtest/gtest.h>

#include <cmath>

#include "backends/headless/HeadlessApp.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

namespace bg::engine {
namespace {

// Checks tweens frame by frame on a clock that advances 1/60 s with each step, so a duration
// translates into a fixed number of steps. Tests start a tween through the scene's Tweens, step
// the app part of the way to compare the eased value, then step to the end, where the target must
// be reached exactly. The app is loaded before each test body, so the frames counted there start
// from the tween itself.
class TweenTest : public ::testing::Test {
protected:
    platform::HeadlessApp app;
    Scene& scene = app.GetScene();
    Tweens& tweens = scene.GetTweens();
    SceneObject& object = scene.CreateObject("object");
    void SetUp() override { app.Load(); }
};

TEST_F(TweenTest, MovesAlongTheCurveAndLandsExactlyOnTheTarget) {
    object.transform.localPosition = {0.0f, 0.0f, 0.0f};
    // Lasts 0.5 s, or 30 frames, so the first 15 steps give the half-way point and the next 15 the
    // end.
    tweens.Move(object, {6.0f, 0.0f, -3.0f}, 0.5f, Easing::InOutSine);
    app.Step(15);  // half way: ease-in-out sine gives 0.5
    EXPECT_NEAR(object.transform.localPosition.x, 3.0f, 1e-4f);
    EXPECT_NEAR(object.transform.localPosition.z, -1.5f, 1e-4f);
    app.Step(15);
    // Compared without tolerance: the last frame has to leave the target itself, not a rounded
    // point of the curve.
    EXPECT_EQ(object.transform.localPosition, Vec3(6.0f, 0.0f, -3.0f));
    EXPECT_FALSE(tweens.IsTweening(object));
}

TEST_F(TweenTest, ScaleXYKeepsZAndADelayedTweenStartsFromTheValueThen) {
    object.transform.localScale = {0.0f, 0.0f, 1.0f};
    tweens.ScaleXY(object, {1.0f, 1.0f}, 0.2f, Easing::OutSine);
    // Waits 72 frames beside the first tween and must not end it: the first still reaches 1 at
    // frame 12. In all 6 + 6 + 72 = 84 frames pass, 1.4 s, just the delay plus the duration.
    tweens.ScaleXY(object, {0.0f, 0.0f}, 0.2f, Easing::OutSine, 1.2f);
    app.Step(6);  // 0.1 s: out-sine at 0.5 = sin(pi/4)
    EXPECT_NEAR(object.transform.localScale.x, 0.70710678f, 1e-4f);
    app.Step(6);
    EXPECT_EQ(object.transform.localScale, Vec3(1.0f, 1.0f, 1.0f));
    app.Step(72);  // 1.4 s: the delayed tween popped it away again
    EXPECT_EQ(object.transform.localScale, Vec3(0.0f, 0.0f, 1.0f));
}

TEST_F(TweenTest, TheDelayedStartIsFrameExact) {
    object.transform.localScale = Vec3(1.0f);
    tweens.ScaleXY(object, {0.0f, 0.0f}, 0.2f, Easing::InSine, 1.0f);
    // Exactly the delay of 1 s. The value must still be untouched here, and the six frames after
    // it must count in full towards the 0.2 s.
    app.Step(60);
    EXPECT_EQ(object.transform.localScale.x, 1.0f);
    app.Step(6);  // in-sine at 0.5 = 1 - cos(pi/4)
    EXPECT_NEAR(object.transform.localScale.x, 0.70710678f, 1e-4f);
    app.Step(6);
    EXPECT_EQ(object.transform.localScale.x, 0.0f);
}

TEST_F(TweenTest, ATweenStartedInAnUpdateFirstMovesInTheNextFrame) {
    struct Starter : Component {
        bool started = false;
        void Update(float) override {
            if (!started) {
                started = true;
                GetScene().GetTweens().MoveLocal(Object(), {1.0f, 0.0f, 0.0f}, 0.1f);
            }
        }
    };
    SceneObject& mover = scene.CreateObject("mover");
    mover.AddComponent<Starter>();
    // The frame whose Update starts the tween does not move it. Counting that frame would put the
    // object a sixth of the way along already.
    app.Step(1);
    EXPECT_EQ(mover.transform.localPosition.x, 0.0f);
    // Three of the six frames of 0.1 s; with no easing given the motion is linear, so x is 0.5.
    app.Step(3);
    EXPECT_NEAR(mover.transform.localPosition.x, 0.5f, 1e-4f);
    app.Step(3);
    EXPECT_EQ(mover.transform.localPosition.x, 1.0f);
}

TEST_F(TweenTest, RotationTurnsTheEulerAnglesTowardsTheTarget) {
    object.transform.SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    // A half turn has two equally short ways. Turning the angles themselves goes from 90 to 270
    // through 180; the other way would pass 0, with forward at +z.
    tweens.Rotate(object, {270.0f, 0.0f, 0.0f}, 2.0f, Easing::InOutSine);
    app.Step(60);  // half way through a half turn about x: straight up at 180 degrees
    const Vec3 forward = object.transform.Rotation() * Vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(forward.z, -1.0f, 1e-4f);
    app.Step(60);
    const Vec3 end = object.transform.Rotation() * Vec3(0.0f, 0.0f, 1.0f);
    EXPECT_NEAR(end.y, 1.0f, 1e-4f);  // 270 about x points +z at +y
}

TEST_F(TweenTest, StoppedAndCancelledTweensLeaveTheValueWhereItIs) {
    TweenHandle handle = tweens.MoveLocal(object, {1.0f, 0.0f, 0.0f}, 1.0f);
    app.Step(30);
    // Stopped after 30 of 60 frames, so x stays at 0.5 and does not jump to the target or back to
    // the start.
    handle.Stop();
    EXPECT_FALSE(handle.Running());
    app.Step(60);
    EXPECT_NEAR(object.transform.localPosition.x, 0.5f, 1e-4f);
    tweens.MoveLocal(object, {2.0f, 0.0f, 0.0f}, 1.0f);
    tweens.Scale(object, Vec3(3.0f), 1.0f);
    // Cancels one property only. The scale has not moved yet and stays 1, while the move started
    // beside it runs on to 2.
    tweens.Cancel(object, Tweens::Property::Scale);
    app.Step(60);
    EXPECT_EQ(object.transform.localPosition.x, 2.0f);
    EXPECT_EQ(object.transform.localScale, Vec3(1.0f));
}

TEST_F(TweenTest, UiNodesTweenTheirAnchoredPositionAndLocalY) {
    SceneObject& parent = scene.CreateUiNode("parent");
    parent.Rect()->sizeDelta = {400.0f, 200.0f};
    SceneObject& plate = scene.CreateUiNode("plate", &parent);
    plate.Rect()->SetAnchor({0.5f, 1.0f});  // anchored at the parent's top edge
    tweens.MoveUiLocalY(plate, 37.5f, 0.5f, Easing::InOutSine);
    app.Step(30);
    EXPECT_NEAR(plate.Rect()->LocalPosition().y, 37.5f, 1e-4f);
    // The parent is 200 high, so its top edge lies 100 above its centre. A local y of 37.5 is
    // therefore an anchored y of -62.5, and the tween has to convert between the two.
    EXPECT_NEAR(plate.Rect()->anchoredPosition.y, 37.5f - 100.0f, 1e-4f);
    // A zero duration must not divide by zero or hang; the value is in place after one frame.
    tweens.MoveAnchored(plate, {-150.0f, 0.0f}, 0.0f);
    app.Step(1);
    EXPECT_EQ(plate.Rect()->anchoredPosition, Vec2(-150.0f, 0.0f));
}

TEST_F(TweenTest, DestroyingTheObjectEndsItsTweens) {
    SceneObject& doomed = scene.CreateObject("doomed");
    tweens.Move(doomed, Vec3(1.0f), 1.0f);
    // Destroyed while its tween is running. The 70 steps go past the tween's full 60 frames, and
    // none may reach for the object that is gone.
    scene.Destroy(doomed);
    app.Step(70);
    EXPECT_EQ(tweens.RunningCount(), 0u);
}

}  // namespace
}  // namespace bg::engine
