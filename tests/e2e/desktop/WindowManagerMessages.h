// What a window manager would tell a window, sent by hand on a display that has none:
// minimised or restored (the WM_STATE property) and "please close" (WM_DELETE_WINDOW).
#pragma once

#include <string>

namespace bg::e2e {

class WindowManagerMessages {
public:
    // Throws std::runtime_error when the display cannot be opened.
    explicit WindowManagerMessages(const std::string& display);
    ~WindowManagerMessages();
    WindowManagerMessages(const WindowManagerMessages&) = delete;
    WindowManagerMessages& operator=(const WindowManagerMessages&) = delete;

    void SetMinimised(unsigned long window, bool minimised);
    void RequestClose(unsigned long window);

private:
    void* display_ = nullptr;  // Display*, kept out of the header
};

}  // namespace bg::e2e
