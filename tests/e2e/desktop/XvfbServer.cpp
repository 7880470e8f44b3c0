// Starting Xvfb and running programs on it.
#include "XvfbServer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace bg::e2e {

// Forks Xvfb and blocks until it reports its display number through a pipe, so a constructed
// object has a display that is ready for clients.
XvfbServer::XvfbServer(int width, int height) {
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
        // Reached only when exec fails. Leaving closes the child's write end, which the parent
        // sees as EOF with no number; _exit skips the exit handlers and stdio buffers copied from
        // the parent.
        _exit(127);
    }
    // The parent must drop its own write end, or the read below would never meet EOF when Xvfb
    // dies.
    close(fds[1]);
    // Xvfb writes the display number and a newline when it is ready; EOF means it died.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        // The destructor does not run when a constructor throws, so the child is stopped and
        // reaped here.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        throw std::runtime_error("Xvfb did not start (is it installed?)");
    }
    display_ = ":" + number;
}

XvfbServer::~XvfbServer() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

namespace {

// Replaces the forked child with the program and never returns. argv must not be empty; the
// collected pointers refer to its strings, which stay alive until exec takes over.
[[noreturn]] void Exec(const std::string& display, const std::vector<std::string>& argv) {
    setenv("DISPLAY", display.c_str(), 1);
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

}  // namespace

// Blocks until the program ends. A program that cannot be started gives 127 from Exec, while a
// failed fork or death by a signal gives -1.
int XvfbServer::Run(const std::vector<std::string>& argv) const {
    const pid_t child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        Exec(display_, argv);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// On success the caller owns both the read end and the child, and has to close the one and reap
// the other. On failure stdoutFd is left unchanged.
pid_t XvfbServer::Spawn(const std::vector<std::string>& argv, int& stdoutFd) const {
    int fds[2];
    if (pipe(fds) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        return -1;
    }
    if (child == 0) {
        close(fds[0]);
        dup2(fds[1], STDOUT_FILENO);
        Exec(display_, argv);
    }
    // Keeping this end open would hide the end of the child's output from whoever reads stdoutFd.
    close(fds[1]);
    stdoutFd = fds[0];
    return child;
}

}  // namespace bg::e2e
