/*
 * Drives the program one frame at a time: RunFrame drains the platform's events into the scene,
 * runs the frame pollers, steps the scene, then builds the draw list and renders it. That order
 * lets input and results delivered by a poller take effect in the step and picture of the same
 * frame. The event and the draw list are members reused from frame to frame.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <utility>

namespace bg::engine {

Engine::Engine(Platform platform)
    : platform_(platform),
      scene_(Services{&platform.audio, &platform.preferences, &platform.system}) {
    drawList_.meshes.reserve(512);
    drawList_.ui.reserve(512);
    pollers_.reserve(8);
}

std::size_t Engine::AddFramePoller(std::function<void()> poller) {
    pollers_.push_back({++lastPollerId_, std::move(poller)});
    return lastPollerId_;
}

// During a round of polls the entry is only marked with id 0, since erasing would shift the vector
// under the loop in RunFrame and could destroy the function that is running. If poller 1 removes
// poller 2, 2 is no longer called in that round. An unknown id changes nothing.
void Engine::RemoveFramePoller(std::size_t id) {
    for (Poller& poller : pollers_) {
        if (poller.id == id) {
            poller.id = 0;  // erased after the current round of polls
        }
    }
    if (!polling_) {
        std::erase_if(pollers_, [](const Poller& poller) { return poller.id == 0; });
    }
}

void Engine::SetScreenSize(int width, int height, float pixelRatio) {
    scene_.Canvas().SetScreenSize(Vec2(static_cast<float>(width), static_cast<float>(height)),
                                  pixelRatio);
}

void Engine::Load() {
    scene_.Load();
}

void Engine::RunFrame(float dt) {
    // Comes before the events so that they meet a loaded scene even when Load was not called
    // first.
    scene_.Load();
    while (platform_.events.NextEvent(event_)) {
        HandleEvent(event_);
    }
    polling_ = true;
    for (std::size_t i = 0; i < pollers_.size(); ++i) {
        if (pollers_[i].id != 0) {
            pollers_[i].poll();
        }
    }
    polling_ = false;
    std::erase_if(pollers_, [](const Poller& poller) { return poller.id == 0; });
    scene_.Step(dt);
    scene_.BuildDrawList(drawList_);
    platform_.renderer.Render(drawList_);
}

void Engine::Quit() {
    if (!quitRequested_) {
        // Set before the scene is told, so a Quit made from a handler during that call does not
        // send the notice twice.
        quitRequested_ = true;
        scene_.SendApplicationQuit();
    }
}

void Engine::HandleEvent(const platform::Event& event) {
    using Type = platform::Event::Type;
    const Vec2 point(event.x, event.y);
    switch (event.type) {
        case Type::PointerDown:
            scene_.PointerDown(point);
            break;
        case Type::PointerMoved:
            scene_.PointerMove(point);
            break;
        case Type::PointerUp:
            scene_.PointerUp(point);
            break;
        case Type::TextTyped:
            scene_.TypeText(event.text);
            break;
        case Type::KeyPressed:
            scene_.PressKey(event.key);
            break;
        case Type::Paused:
            // Repeated events are dropped: Paused, Paused, Resumed sends true once and false once.
            if (!paused_) {
                paused_ = true;
                scene_.SendApplicationPause(true);
            }
            break;
        case Type::Resumed:
            if (paused_) {
                paused_ = false;
                scene_.SendApplicationPause(false);
            }
            break;
        case Type::QuitRequested:
            Quit();
            break;
        case Type::Resized:
            SetScreenSize(event.width, event.height, event.pixelRatio);
            break;
    }
}

}  // namespace bg::engine
