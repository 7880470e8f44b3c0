// ChildProcess: a program a test starts and owns (servers, Redis, the game). A reader
// thread collects its output (standard output, and standard error unless that goes to a
// file), so the child never blocks on a full pipe and the test waits for a line or a
// pattern with a deadline instead of sleeping. Standard input is a pipe. The child never
// outlives the test (it gets SIGTERM when the test process dies) and is stopped and
// reaped on destruction: SIGTERM, then SIGKILL if it has not gone within 10 s.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace bg::testing {

struct ChildOptions {
    // Set in the child's environment on top of the test's own.
    std::map<std::string, std::string> environment;
    // Standard error goes to this file (truncated); empty: it joins the output, unless
    // inheritStderr leaves it on the test's own.
    std::string stderrPath;
    bool inheritStderr = false;
    // The output is also appended to this file as it comes (kept for a look after a run).
    std::string copyOutputTo;
    // Keep everything read for Output(); otherwise lines are forgotten once read.
    bool keepOutput = false;
    // When above 0: the child's descriptor limit (soft and hard), to test running out.
    int maxOpenFiles = 0;
};

class ChildProcess {
public:
    using Seconds = std::chrono::duration<double>;

    // Starts argv[0] (looked up on PATH unless it names a path); throws when it cannot.
    explicit ChildProcess(const std::vector<std::string>& argv, ChildOptions options = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    void WriteLine(const std::string& line);
    void CloseInput();
    // Stops reading and closes the output pipe, as a reader that goes away does: the
    // child's next write fails (SIGPIPE unless it ignores it).
    void CloseOutput();
    // The next output line, or nothing when none came within `timeout` or the output ended.
    std::optional<std::string> ReadLine(Seconds timeout);
    // Reads lines until one matches `pattern`; its match groups, or nothing (timeout, end).
    std::optional<std::vector<std::string>> WaitForLine(const std::regex& pattern, Seconds timeout);
    // All output so far (with keepOutput).
    std::string Output();

    void Signal(int signal);
    // Waits at most `timeout` for the exit: the exit status, 128 + the signal that ended
    // it, or -1 while it still runs. Once it answers, the output is read to its end.
    int Wait(Seconds timeout);
    // Sends `signal` (SIGTERM by default; a paused child is continued) and waits for the
    // exit; as Wait.
    int Stop(int signal = SIGTERM, Seconds timeout = std::chrono::seconds(10));

private:
    void Drain(int fd, int stopFd);

    pid_t pid_ = -1;
    int pidFd_ = -1;  // readable once the child has exited
    int input_ = -1;
    int stopReader_[2] = {-1, -1};
    ChildOptions options_;
    std::optional<int> status_;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::string output_;
    std::size_t readUpTo_ = 0;  // how much of output_ ReadLine has handed out
    bool ended_ = false;
};

// Runs a program to its end with `environment` added; its standard output goes to
// `output` when given, its standard error to the test's. Answers the exit status, or -1 when it did
// not run or was killed.
int RunToEnd(const std::vector<std::string>& argv,
             const std::map<std::string, std::string>& environment = {},
             std::string* output = nullptr);

}  // namespace bg::testing
