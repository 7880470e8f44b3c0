// XvfbServer: a virtual X display for one test run. Xvfb picks a free display number
// itself (-displayfd) and reports it once it accepts clients, so no test waits on a timer.
// Also runs programs on that display (looked up on PATH unless given with a path).
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace bg::e2e {

class XvfbServer {
public:
    // Throws std::runtime_error when Xvfb cannot be started.
    XvfbServer(int width, int height);
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    const std::string& Display() const { return display_; }
    // Runs `argv` with DISPLAY set to this server; returns its exit status (-1 when it did
    // not exit normally).
    int Run(const std::vector<std::string>& argv) const;
    // Starts `argv` on this server with its standard output on a pipe, whose read end is
    // returned in `stdoutFd`. Returns the child's pid, or -1.
    pid_t Spawn(const std::vector<std::string>& argv, int& stdoutFd) const;

private:
    pid_t pid_ = -1;
    std::string display_;
};

}  // namespace bg::e2e
