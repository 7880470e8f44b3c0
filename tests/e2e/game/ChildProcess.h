// ChildProcess: a program started by a test with its standard input and output on pipes.
// A reader thread collects the output lines, so the child never blocks on a full pipe and
// the test waits for a line with a deadline instead of sleeping. Standard error goes to a
// file kept for the failure report, or joins the output when no file is named. The child is killed
// and reaped on destruction.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace bg::e2e {

class ChildProcess {
public:
    ChildProcess(const std::vector<std::string>& argv,
                 const std::map<std::string, std::string>& environment,
                 const std::string& stderrPath);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    void WriteLine(const std::string& line);
    void CloseInput();
    // The next output line, or nothing when none came within `timeout` or the output ended.
    std::optional<std::string> ReadLine(std::chrono::duration<double> timeout);
    // Waits for the child to exit (at most `timeout`); its exit status, or -1.
    int Wait(std::chrono::duration<double> timeout);
    pid_t Pid() const { return pid_; }

private:
    void Drain(int fd);

    pid_t pid_ = -1;
    int input_ = -1;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::string> lines_;
    bool ended_ = false;
    std::optional<int> status_;
};

// Runs a program to its end with DISPLAY set; its exit status (-1 when it did not run).
int RunOnDisplay(const std::string& display, const std::vector<std::string>& argv,
                 std::string* output = nullptr);

}  // namespace bg::e2e
