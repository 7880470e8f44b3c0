// GLFW window, EGL context and input callbacks.
#define GLFW_INCLUDE_ES3
#include "backends/desktop/DesktopWindow.h"

#include <GLFW/glfw3.h>

#include <stdexcept>

#include "backends/desktop/Utf8.h"

namespace bg::platform::desktop {

namespace {

// Hints apply to the next window created, so all of them must be set before the last line. Returns
// null when GLFW cannot create the window; the constructor turns that into an exception.
GLFWwindow* CreateWindow(const WindowOptions& options) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    // Multisampling happens in the renderer's own target, so the window needs none.
    glfwWindowHint(GLFW_SAMPLES, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    // On a scaled monitor the window may come out larger than the size asked for, so sizes are
    // read back from GLFW afterwards.
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
    GLFWmonitor* monitor = nullptr;
    int width = options.width;
    int height = options.height;
    // Takes the monitor's current mode, so going fullscreen does not change the resolution. With
    // no monitor found, the window opens at the requested size instead.
    if (options.fullscreen) {
        monitor = glfwGetPrimaryMonitor();
        if (monitor != nullptr) {
            const GLFWvidmode* mode = glfwGetVideoMode(monitor);
            width = mode->width;
            height = mode->height;
        }
    }
    return glfwCreateWindow(width, height, options.title.c_str(), monitor, nullptr);
}

}  // namespace

DesktopWindow::DesktopWindow(const WindowOptions& options) {
    if (glfwInit() != GLFW_TRUE) {
        throw std::runtime_error("cannot open a window: no display (is DISPLAY set?)");
    }
    window_ = CreateWindow(options);
    // The destructor does not run when a constructor throws, so GLFW must be shut down here.
    if (window_ == nullptr) {
        glfwTerminate();
        throw std::runtime_error("cannot create an OpenGL ES 3.0 window through EGL");
    }
    // The callbacks find this object through the stored pointer, so it must be set before they are
    // installed, and the object must stay at this address.
    glfwSetWindowUserPointer(window_, this);
    glfwMakeContextCurrent(window_);
    // Gives a click that comes before the first motion event a position to use.
    glfwGetCursorPos(window_, &cursorX_, &cursorY_);
    // Acts on the current context, so it follows glfwMakeContextCurrent. Swaps then wait for the
    // display where the driver honours it.
    glfwSwapInterval(1);
    UpdateFramebufferSize();

    // GLFW takes plain function pointers, so these lambdas capture nothing and reach the object
    // through From.
    glfwSetFramebufferSizeCallback(window_, [](GLFWwindow* w, int, int) {
        DesktopWindow& self = From(w);
        // Must come before the event is filled in: its size fields and PixelRatio both read the
        // stored framebuffer size.
        self.UpdateFramebufferSize();
        Event event;
        event.type = Event::Type::Resized;
        event.width = self.framebufferWidth_;
        event.height = self.framebufferHeight_;
        event.pixelRatio = self.PixelRatio();
        self.Push(event);
    });
    // Positions come from the motion events themselves: asking the window system for the
    // pointer when a button event is handled would give where the pointer is now, which is
    // wrong when several events wait in the queue.
    glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) {
        DesktopWindow& self = From(w);
        self.cursorX_ = x;
        self.cursorY_ = y;
        // Motion with the button up updates the stored position but queues no event.
        if (glfwGetMouseButton(w, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS) {
            self.PushPointer(Event::Type::PointerMoved);  // a drag
        }
    });
    glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int button, int action, int) {
        if (button == GLFW_MOUSE_BUTTON_LEFT) {
            From(w).PushPointer(action == GLFW_PRESS ? Event::Type::PointerDown
                                                     : Event::Type::PointerUp);
        }
    });
    // Typed text arrives here with the keyboard layout already applied, apart from the key
    // callback, which handles editing and control keys only.
    glfwSetCharCallback(window_, [](GLFWwindow* w, unsigned int codepoint) {
        Event event;
        event.type = Event::Type::TextTyped;
        AppendUtf8(codepoint, event.text);
        From(w).Push(event);
    });
    glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int) {
        // Presses and repeats both go on, so holding Backspace keeps deleting.
        if (action == GLFW_RELEASE) {
            return;
        }
        DesktopWindow& self = From(w);
        if (key == GLFW_KEY_F12 && action == GLFW_PRESS) {
            // A flag rather than an event, because the app loop takes the picture after drawing.
            // Several presses before that give one picture.
            self.screenshotRequested_ = true;
            return;
        }
        Event event;
        event.type = Event::Type::KeyPressed;
        switch (key) {
            case GLFW_KEY_BACKSPACE:
                event.key = Key::Backspace;
                break;
            case GLFW_KEY_ENTER:
            case GLFW_KEY_KP_ENTER:
                event.key = Key::Enter;
                break;
            case GLFW_KEY_ESCAPE:
                if (action != GLFW_PRESS) {
                    return;  // no auto-repeat for the back key
                }
                event.key = Key::Escape;
                break;
            default:
                return;
        }
        self.Push(event);
    });
    glfwSetWindowIconifyCallback(window_, [](GLFWwindow* w, int iconified) {
        Event event;
        event.type = iconified == GLFW_TRUE ? Event::Type::Paused : Event::Type::Resumed;
        From(w).Push(event);
    });
    // Closing only queues a request. The window stays open until the app loop ends and this object
    // is destroyed.
    glfwSetWindowCloseCallback(window_, [](GLFWwindow* w) {
        Event event;
        event.type = Event::Type::QuitRequested;
        From(w).Push(event);
    });
}

DesktopWindow::~DesktopWindow() {
    // The window must go first: glfwTerminate would destroy it and leave the pointer invalid.
    glfwDestroyWindow(window_);
    glfwTerminate();
}

DesktopWindow& DesktopWindow::From(GLFWwindow* window) {
    return *static_cast<DesktopWindow*>(glfwGetWindowUserPointer(window));
}

// Hands events out in the order they came; `out` is left untouched when there are none.
bool DesktopWindow::NextEvent(Event& out) {
    if (events_.empty()) {
        return false;
    }
    out = std::move(events_.front());
    events_.pop_front();
    return true;
}

// GLFW runs the callbacks inside this call, so the queue fills here and is emptied later through
// NextEvent.
void DesktopWindow::PollEvents() {
    glfwPollEvents();
}

// Returns at the first event or after the timeout, and runs the callbacks just as PollEvents does.
// The time must not be negative.
void DesktopWindow::WaitEvents(double seconds) {
    glfwWaitEventsTimeout(seconds);
}

void DesktopWindow::SwapBuffers() {
    glfwSwapBuffers(window_);
}

// Reading clears the flag, so each request is answered once.
bool DesktopWindow::TakeScreenshotRequest() {
    const bool requested = screenshotRequested_;
    screenshotRequested_ = false;
    return requested;
}

void DesktopWindow::Push(Event event) {
    events_.push_back(std::move(event));
}

void DesktopWindow::UpdateFramebufferSize() {
    glfwGetFramebufferSize(window_, &framebufferWidth_, &framebufferHeight_);
}

// Framebuffer pixels per window unit, taken from the widths: 2560 over 1280 gives 2. A width of
// zero would divide by zero, so it gives 1.
float DesktopWindow::PixelRatio() const {
    int windowWidth = 0;
    int windowHeight = 0;
    glfwGetWindowSize(window_, &windowWidth, &windowHeight);
    return windowWidth > 0 ? static_cast<float>(framebufferWidth_) / static_cast<float>(windowWidth)
                           : 1.0f;
}

// Uses the position stored by the last motion event. With a 1280x720 window on a 2560x1440
// framebuffer, a cursor at (100, 50) is sent as (200, 100).
void DesktopWindow::PushPointer(Event::Type type) {
    const double x = cursorX_;
    const double y = cursorY_;
    int windowWidth = 0;
    int windowHeight = 0;
    glfwGetWindowSize(window_, &windowWidth, &windowHeight);
    // Cursor positions are in window coordinates; the renderer and UI work in pixels.
    const double sx = windowWidth > 0 ? static_cast<double>(framebufferWidth_) / windowWidth : 1;
    // Each axis has its own factor, and an axis of zero size keeps its coordinate unscaled.
    const double sy = windowHeight > 0 ? static_cast<double>(framebufferHeight_) / windowHeight : 1;
    Event event;
    event.type = type;
    event.x = static_cast<float>(x * sx);
    event.y = static_cast<float>(y * sy);
    Push(event);
}

}  // namespace bg::platform::desktop
