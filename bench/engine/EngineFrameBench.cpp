// One frame of a game-sized scene on the headless platform: 200 objects (meshes, colliders,
// UI nodes with images and labels, updating components), 30 running tweens and 10 timed
// sequences waiting in loops. Reports the time per frame and the heap allocations per frame
// in steady state (counted by replacing the global allocator in this program).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "CountingAllocator.h"

#include "backends/headless/HeadlessApp.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/MeshRenderer.h"
#include "engine/RectTransform.h"
#include "engine/Wait.h"

namespace {

using namespace bg::engine;

// Swings x and z scale between 1.0 and 1.2 while y stays at 1. The phase moves 8.5 radians per
// second, so one swing takes about 0.74 s, and the transform is rewritten on every update.
struct Spinner : Component {
    float t = 0.0f;
    void Update(float dt) override {
        t += 8.5f * dt;
        const float s = 1.1f + 0.1f * std::sin(t);
        GetTransform().localScale = {s, 1.0f, s};
    }
};

struct Looper : Component {
    int beats = 0;
    // Never returns: each pass suspends at the wait, then adds one beat. All the sequences started
    // on one Looper share its counter.
    Task<void> Loop(float seconds) {
        while (true) {
            co_await Wait(seconds);
            ++beats;
        }
    }
};

// The checkers must exist before the tweens are made, because the tween loop dereferences the
// board's first 30 children.
void BuildScene(bg::platform::HeadlessApp& app) {
    Scene& scene = app.GetScene();
    SceneObject& camera = scene.CreateObject("camera");
    camera.AddComponent<Camera>();
    camera.transform.localPosition = {0.0f, 0.5f, -0.5f};
    camera.transform.SetLocalEulerAngles({45.0f, 0.0f, 0.0f});
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{{-0.02f, -0.005f, -0.02f}}, {{0.02f, 0.005f, 0.02f}}};
    mesh->indices = {0, 1, 0};
    mesh->ComputeBounds();
    SceneObject& board = scene.CreateObject("board");
    for (int i = 0; i < 150; ++i) {
        SceneObject& checker = scene.CreateObject("checker", &board);
        // Fifteen columns by ten rows; the integer division picks the row. For example, i = 37
        // gives column 7 and row 2, so x = 0.07 and z = 0.04.
        checker.transform.localPosition = {0.01f * static_cast<float>(i % 15), 0.0f,
                                           0.02f * static_cast<float>(i / 15)};
        checker.AddComponent<MeshRenderer>(mesh, std::vector<Material>{{"c", Color(1.0f)}});
        checker.AddComponent<BoxCollider>();
        // Every fifth checker spins, 30 of the 150.
        if (i % 5 == 0) {
            checker.AddComponent<Spinner>();
        }
    }
    SceneObject& canvas = scene.CreateUiNode("canvas");
    canvas.Rect()->Stretch();
    for (int i = 0; i < 48; ++i) {
        SceneObject& node = scene.CreateUiNode("button", &canvas);
        node.Rect()->anchoredPosition = {static_cast<float>(i * 20), 0.0f};
        node.AddComponent<Image>("button");
        node.AddComponent<Label>("text", 30.0f);
    }
    Tweens& tweens = scene.GetTweens();
    for (int i = 0; i < 30; ++i) {
        SceneObject& target = *board.Child(static_cast<std::size_t>(i));
        // The huge duration keeps these tweens running throughout the measurement, so their load
        // does not fall away partway.
        tweens.Move(target, Vec3(1.0f), 1.0e6f, Easing::InOutSine);
    }
    auto& looper = board.AddComponent<Looper>();
    for (int i = 0; i < 10; ++i) {
        // The waits run from 0.05 to 0.5 s, so the sequences wake at different rates.
        looper.StartSequence(looper.Loop(0.05f * static_cast<float>(i + 1)));
    }
}

void BM_EngineFrame(benchmark::State& state) {
    bg::platform::HeadlessApp app;
    BuildScene(app);
    app.Step(120);  // warm up: every buffer reaches its steady size
    // Read after the warm-up, so building the scene and growing its buffers stay out of the
    // figure.
    const long long before = bg::bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        app.Step();
        ++frames;
    }
    // The right side is evaluated before the counter entry is created, so that entry's own
    // allocation is not counted. For example, 12 allocations over 600 frames report 0.02.
    state.counters["allocs_per_frame"] =
        static_cast<double>(bg::bench::AllocationCount() - before) / static_cast<double>(frames);
    state.counters["objects"] = static_cast<double>(app.GetScene().ObjectCount());
    // Read after the last frame, so a tween that had ended would show as a count below 30.
    state.counters["tweens"] = static_cast<double>(app.GetScene().GetTweens().RunningCount());
    state.counters["sequences"] = static_cast<double>(app.GetScene().Sequences().RunningCount());
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
