/*
 * Runs a program with its standard streams on pipes and lets the test wait for its lines or its
 * exit with a time limit. A reader thread moves output from the pipe into output_, which it shares
 * with the calling thread under mutex_; ReadLine and WaitForLine take lines out at the readUpTo_
 * cursor and sleep on arrived_ until there is more. Exit is tracked apart from output, through a
 * pidfd that Wait can poll. Shutting down goes in a fixed order: end the child, join the reader,
 * then close the descriptors the reader was polling.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace bg::testing {

namespace {

// In the forked child: wires the descriptors, sets the environment and runs the program.
[[noreturn]] void Exec(const std::vector<std::string>& argv,
                       const std::map<std::string, std::string>& environment) {
    for (const auto& [name, value] : environment) {
        // The last argument lets a given value replace one inherited from the test.
        setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    // execvp finds the end of the arguments by this null pointer.
    args.push_back(nullptr);
    execvp(args[0], args.data());
    std::perror(args[0]);
    // _exit, not exit: the fork copied the test's stdio buffers and exit handlers, and they must
    // not run a second time here. 127 is what shells report for a command that cannot be run.
    _exit(127);
}

int StatusOf(int waitStatus) {
    // SIGTERM is 15, so a child it kills gives 143; a child that calls exit(3) gives 3.
    return WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, ChildOptions options)
    : options_(std::move(options)) {
    int in[2];
    int out[2];
    // O_CLOEXEC closes the original descriptors when the program starts, while the copies dup2
    // makes below stay open. Otherwise the child would hold the write end of its own standard
    // input and never see it end.
    if (argv.empty() || pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0 ||
        pipe2(stopReader_, O_CLOEXEC) != 0) {
        throw std::runtime_error("cannot make pipes for " + argv.at(0));
    }
    const int errorFile =
        options_.stderrPath.empty()
            ? -1
            : open(options_.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    pid_ = fork();
    if (pid_ < 0) {
        throw std::runtime_error("cannot fork for " + argv[0]);
    }
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // never outlives a test that dies
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        if (!options_.inheritStderr) {
            dup2(errorFile >= 0 ? errorFile : out[1], STDERR_FILENO);
        }
        if (options_.maxOpenFiles > 0) {
            const rlim_t files = static_cast<rlim_t>(options_.maxOpenFiles);
            const rlimit limit{files, files};
            setrlimit(RLIMIT_NOFILE, &limit);
        }
        Exec(argv, options_.environment);
    }
    if (errorFile >= 0) {
        close(errorFile);
    }
    // The child's ends must go from this process too: while a write end of the output is open
    // here, the reader would never see the end of the output.
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    // waitpid has no timeout, but a pidfd can be polled with one.
    pidFd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (pidFd_ < 0) {
        // The destructor does not run when a constructor throws, so the child is ended and reaped
        // here.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        throw std::runtime_error("pidfd_open failed for " + argv[0]);
    }
    // Started last, since Drain uses the options and the stop pipe. The thread owns the read end
    // from here on and closes it itself.
    reader_ = std::thread([this, fd = out[0]] { Drain(fd, stopReader_[0]); });
}

ChildProcess::~ChildProcess() {
    // Comes first so that a program which runs until its input ends can leave by itself.
    CloseInput();
    if (Stop(SIGTERM) < 0) {
        Stop(SIGKILL, std::chrono::hours(1));
    }
    // A grandchild may still hold the output open: the reader stops on our word.
    CloseOutput();
    // Safe to close only after CloseOutput has joined the reader, which polls the stop pipe.
    for (int fd : {pidFd_, stopReader_[0], stopReader_[1]}) {
        close(fd);
    }
}

void ChildProcess::Drain(int fd, int stopFd) {
    std::ofstream copy;
    if (!options_.copyOutputTo.empty()) {
        copy.open(options_.copyOutputTo, std::ios::app);
    }
    char buffer[4096];
    for (;;) {
        pollfd watched[2] = {{fd, POLLIN, 0}, {stopFd, POLLIN, 0}};
        // Also returns when the last writer has gone; read then gives 0 and the loop ends.
        poll(watched, 2, -1);
        // Told to stop: take what is already there, without waiting for more.
        const bool stopping = (watched[1].revents & POLLIN) != 0;
        if (stopping) {
            // The stop byte is never taken out of its pipe, so later rounds see it too. They go on
            // reading until the output pipe is empty, where a non-blocking read fails and ends the
            // loop.
            fcntl(fd, F_SETFL, O_NONBLOCK);
        }
        const ssize_t got = read(fd, buffer, sizeof(buffer));
        if (got <= 0) {
            break;
        }
        if (copy.is_open()) {
            copy.write(buffer, got).flush();
        }
        std::lock_guard lock(mutex_);
        output_.append(buffer, static_cast<std::size_t>(got));
        arrived_.notify_all();
    }
    close(fd);
    std::lock_guard lock(mutex_);
    // Set on every way out of the loop, so a waiting ReadLine or Wait wakes up instead of using
    // its whole timeout.
    ended_ = true;
    arrived_.notify_all();
}

void ChildProcess::CloseOutput() {
    // Makes a second call harmless, as when a test closes the output and the destructor does so
    // again.
    if (!reader_.joinable()) {
        return;
    }
    if (write(stopReader_[1], "x", 1) < 0) {
        std::perror("stopping the output reader");
    }
    reader_.join();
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

std::optional<std::string> ChildProcess::ReadLine(Seconds timeout) {
    std::unique_lock lock(mutex_);
    std::size_t end = std::string::npos;
    // The condition also records where the newline is. With "a\nb" and the cursor at 0, end is 1:
    // the line is "a" and the cursor moves to 2. "b" is handed out only once the output has ended.
    arrived_.wait_for(lock, timeout, [&] {
        end = output_.find('\n', readUpTo_);
        return end != std::string::npos || ended_;
    });
    std::string line;
    if (end != std::string::npos) {
        line = output_.substr(readUpTo_, end - readUpTo_);
        readUpTo_ = end + 1;
    } else if (ended_ && readUpTo_ < output_.size()) {
        line = output_.substr(readUpTo_);  // the last line, without its newline
        readUpTo_ = output_.size();
    } else {
        return std::nullopt;
    }
    if (!options_.keepOutput) {
        output_.erase(0, readUpTo_);
        readUpTo_ = 0;
    }
    return line;
}

std::optional<std::vector<std::string>> ChildProcess::WaitForLine(const std::regex& pattern,
                                                                  Seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // With the deadline past, the time left is negative and ReadLine no longer sleeps, but it
    // still returns lines that have already arrived.
    while (auto line = ReadLine(deadline - std::chrono::steady_clock::now())) {
        std::smatch match;
        if (std::regex_search(*line, match, pattern)) {
            // Element 0 is the whole match, the groups start at 1; a group that took no part is an
            // empty string.
            return std::vector<std::string>(match.begin(), match.end());
        }
    }
    return std::nullopt;
}

std::string ChildProcess::Output() {
    std::lock_guard lock(mutex_);
    return output_;
}

void ChildProcess::Signal(int signal) {
    // Once status_ is set the child has been reaped and its pid may belong to another process.
    if (!status_) {
        kill(pid_, signal);
    }
}

int ChildProcess::Wait(Seconds timeout) {
    if (!status_) {
        pollfd exited{pidFd_, POLLIN, 0};
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(timeout).count();
        // Clamped at 0 because poll takes a negative timeout as "wait for ever".
        if (poll(&exited, 1, static_cast<int>(std::max<long long>(ms, 0))) != 1) {
            return -1;
        }
        int waitStatus = 0;
        // Does not block, as the pidfd has just reported the exit. This reaps the child, so the
        // result is kept in status_ for later calls.
        if (waitpid(pid_, &waitStatus, 0) != pid_) {
            return -1;
        }
        status_ = StatusOf(waitStatus);
        // What the child wrote last is read before the exit is reported (unless a
        // grandchild keeps the output open).
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, std::chrono::seconds(5), [this] { return ended_; });
    }
    return *status_;
}

int ChildProcess::Stop(int signal, Seconds timeout) {
    Signal(signal);
    Signal(SIGCONT);  // a paused child must run to act on the signal
    return Wait(timeout);
}

int RunToEnd(const std::vector<std::string>& argv,
             const std::map<std::string, std::string>& environment, std::string* output) {
    try {
        ChildOptions options;
        options.environment = environment;
        options.inheritStderr = true;
        options.keepOutput = true;
        ChildProcess child(argv, options);
        // A program that reads standard input gets its end at once instead of waiting for a
        // writer.
        child.CloseInput();
        // The output ends when the program does.
        while (child.ReadLine(std::chrono::hours(1))) {
        }
        const int status = child.Wait(std::chrono::hours(1));
        if (output != nullptr) {
            *output = child.Output();
        }
        // 128 and above is how StatusOf reports a signal, so a program that itself exits with such
        // a status is also answered as -1.
        return status >= 128 ? -1 : status;
    } catch (const std::exception&) {
        return -1;
    }
}

}  // namespace bg::testing
