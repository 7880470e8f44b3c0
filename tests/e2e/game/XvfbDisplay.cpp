/*
 * Starts Xvfb as a child process and learns its display number through a pipe. The constructor
 * blocks until that number or end of file arrives, and the destructor terminates and reaps the
 * child.
 */
#include "XvfbDisplay.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace bg::e2e {

XvfbDisplay::XvfbDisplay(int width, int height) {
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error("cannot make a pipe for Xvfb");
    }
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("cannot fork for Xvfb");
    }
    if (pid_ == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Without this the parent would itself hold the write end open, and the read below would never
    // see end of file if Xvfb exits early.
    close(fds[1]);
    // Xvfb writes its display number and a newline once it accepts clients.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        // The destructor does not run when the constructor throws, so the child is stopped and
        // reaped here.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        throw std::runtime_error("Xvfb did not start");
    }
    name_ = ":" + number;
}

XvfbDisplay::~XvfbDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

}  // namespace bg::e2e
