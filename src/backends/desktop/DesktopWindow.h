// DesktopWindow: the game's GLFW window with an OpenGL ES 3.0 context made through EGL
// (Mesa on Linux), and the event queue its callbacks fill. Pointer positions are in
// framebuffer pixels (HiDPI aware: window coordinates are scaled to the framebuffer).
// Minimising the window pauses the app, restoring resumes it, closing asks it to quit.
// F12 is not passed on: it raises a screenshot request the app runner takes.
#pragma once

#include <deque>
#include <string>

#include "platform/Event.h"
#include "platform/EventSource.h"

struct GLFWwindow;

namespace bg::platform::desktop {

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool visible = true;
    std::string title = "Backgammon";
};

class DesktopWindow : public EventSource {
public:
    // Throws std::runtime_error with a readable message when no window or context can be
    // made. The window has no multisampling of its own (the renderer has its own target).
    explicit DesktopWindow(const WindowOptions& options);
    ~DesktopWindow() override;
    DesktopWindow(const DesktopWindow&) = delete;
    DesktopWindow& operator=(const DesktopWindow&) = delete;

    bool NextEvent(Event& out) override;

    // Reads the window system's events into the queue.
    void PollEvents();
    // The same, first waiting up to `seconds` for an event to arrive.
    void WaitEvents(double seconds);
    void SwapBuffers();
    int FramebufferWidth() const { return framebufferWidth_; }
    int FramebufferHeight() const { return framebufferHeight_; }
    // Framebuffer pixels per window coordinate (2 on a high-density display).
    float PixelRatio() const;
    // True once after F12 was pressed.
    bool TakeScreenshotRequest();

private:
    static DesktopWindow& From(GLFWwindow* window);
    void Push(Event event);
    void UpdateFramebufferSize();
    void PushPointer(Event::Type type);

    GLFWwindow* window_ = nullptr;
    std::deque<Event> events_;
    int framebufferWidth_ = 0;
    int framebufferHeight_ = 0;
    double cursorX_ = 0;  // window coordinates of the last pointer motion
    double cursorY_ = 0;
    bool screenshotRequested_ = false;
};

}  // namespace bg::platform::desktop
