/*
 * Starts a program with pipes on its standard streams and lets the parent talk to it line by line.
 * A reader thread owns the output pipe and moves complete lines into a queue, which ReadLine
 * empties; the mutex guards the queue and the end flag, and one condition variable wakes both
 * ReadLine and Wait. RunOnDisplay is the simpler one-shot path, without a thread or a deadline.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

namespace bg::e2e {

namespace {

// Runs in the forked child and must not return into the parent's code. _exit skips exit handlers
// and buffers copied from the parent; 127 is the shell's status for a command not found.
[[noreturn]] void Exec(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    execvp(args[0], args.data());
    std::perror(args[0]);
    _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv,
                           const std::map<std::string, std::string>& environment,
                           const std::string& stderrPath) {
    int in[2];
    int out[2];
    // Close-on-exec keeps the pipe ends out of the started program, which has only the dup2
    // copies. A stray copy of the input's write end would keep the child from seeing end of file.
    if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make pipes");
    }
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("cannot fork");
    }
    if (pid_ == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        // Standard output is already the pipe here, so an empty path merges both streams.
        const int err = stderrPath.empty()
                            ? STDOUT_FILENO
                            : open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err >= 0) {
            dup2(err, STDERR_FILENO);
        }
        for (const auto& [name, value] : environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        Exec(argv);
    }
    close(in[0]);
    // Without this close the parent would hold a write end itself and Drain would never see the
    // end.
    close(out[1]);
    input_ = in[1];
    reader_ = std::thread([this, fd = out[0]] { Drain(fd); });
}

ChildProcess::~ChildProcess() {
    // End of input is the polite request to quit; the kill follows only if the child outlasts the
    // wait. The reader is joined last, as it runs until the output closes.
    CloseInput();
    if (!status_ && Wait(std::chrono::seconds(5)) < 0 && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (reader_.joinable()) {
        reader_.join();
    }
}

void ChildProcess::Drain(int fd) {
    std::string partial;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got <= 0) {
            break;
        }
        partial.append(buffer, static_cast<size_t>(got));
        std::lock_guard lock(mutex_);
        // A read can end mid-line: "ab\ncd" queues "ab" and keeps "cd" for the next read.
        for (size_t end; (end = partial.find('\n')) != std::string::npos;) {
            lines_.push_back(partial.substr(0, end));
            partial.erase(0, end + 1);
        }
        arrived_.notify_all();
    }
    close(fd);
    std::lock_guard lock(mutex_);
    ended_ = true;
    arrived_.notify_all();
}

void ChildProcess::WriteLine(const std::string& line) {
    const std::string text = line + "\n";
    if (input_ < 0 ||
        write(input_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        throw std::runtime_error("cannot write to the child: " + line);
    }
}

void ChildProcess::CloseInput() {
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
}

std::optional<std::string> ChildProcess::ReadLine(std::chrono::duration<double> timeout) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, timeout, [this] { return !lines_.empty() || ended_; });
    // Tests the queue, not the end flag, so lines queued before the child ended are still handed
    // out.
    if (lines_.empty()) {
        return std::nullopt;
    }
    std::string line = lines_.front();
    lines_.pop_front();
    return line;
}

int ChildProcess::Wait(std::chrono::duration<double> timeout) {
    if (status_) {
        return *status_;
    }
    // The reader sees the end of the output when the child exits (or closes it).
    {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, timeout, [this] { return ended_; });
    }
    int status = 0;
    const pid_t done = waitpid(pid_, &status, ended_ ? 0 : WNOHANG);
    if (done != pid_) {
        return -1;
    }
    // Kept because a child can be reaped only once. Death by a signal becomes 128 plus its number,
    // so SIGKILL (9) gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return *status_;
}

int RunOnDisplay(const std::string& display, const std::vector<std::string>& argv,
                 std::string* output) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) {
        return -1;
    }
    const pid_t child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        setenv("DISPLAY", display.c_str(), 1);
        Exec(argv);
    }
    close(out[1]);
    std::string text;
    char buffer[1024];
    // Reading to the end before waitpid keeps the child from blocking on a full pipe.
    for (ssize_t got; (got = read(out[0], buffer, sizeof(buffer))) > 0;) {
        text.append(buffer, static_cast<size_t>(got));
    }
    close(out[0]);
    if (output != nullptr) {
        *output = text;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace bg::e2e
