// The frame loop. Each frame: take the platform's events (taps, text, keys, pause, quit),
// run the frame pollers (network completions), step the scene, draw. The same code runs in
// the window and headless; only the platform behind it differs. Single thread.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/DrawList.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "platform/AudioDevice.h"
#include "platform/EventSource.h"
#include "platform/PreferenceStore.h"
#include "platform/SystemServices.h"

namespace bg::engine {

struct Platform {
    platform::EventSource& events;
    Renderer& renderer;
    platform::AudioDevice& audio;
    platform::PreferenceStore& preferences;
    platform::SystemServices& system;
};

class Engine {
public:
    explicit Engine(Platform platform);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Scene& GetScene() { return scene_; }
    const Scene& GetScene() const { return scene_; }

    // A function run every frame before the components (e.g. polling the network so every
    // completion runs on this thread). Returns an id for RemoveFramePoller.
    std::size_t AddFramePoller(std::function<void()> poller);
    void RemoveFramePoller(std::size_t id);

    // The screen in pixels and its pixels per point (the device pixel ratio).
    void SetScreenSize(int width, int height, float pixelRatio = 1.0f);
    // Wakes the scene (once) and raises the scene-loaded notification.
    void Load();
    // One frame of `dt` seconds.
    void RunFrame(float dt);
    // True once a quit event arrived (components got OnApplicationQuit) or Quit was called.
    bool QuitRequested() const { return quitRequested_; }
    void Quit();
    bool Paused() const { return paused_; }
    const DrawList& LastDrawList() const { return drawList_; }

private:
    void HandleEvent(const platform::Event& event);

    Platform platform_;
    Scene scene_;
    DrawList drawList_;
    struct Poller {
        std::size_t id;
        std::function<void()> poll;
    };
    std::vector<Poller> pollers_;
    std::size_t lastPollerId_ = 0;
    platform::Event event_;
    bool polling_ = false;
    bool quitRequested_ = false;
    bool paused_ = false;
};

}  // namespace bg::engine
