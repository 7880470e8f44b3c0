// XvfbDisplay: a virtual X display of its own for one test, on the first free display
// number (Xvfb picks it and reports it); stopped on destruction.
#pragma once

#include <sys/types.h>

#include <string>

namespace bg::e2e {

class XvfbDisplay {
public:
    XvfbDisplay(int width, int height);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace bg::e2e
