// Starts the real backgammon-server on a free loopback port (--port 0, port read from its
// "listening" log line) and stops it with SIGTERM. Its log is collected for assertions.
#pragma once

#include <string>
#include <vector>

#include "support/ChildProcess.h"

namespace bg::server::testing {

class ServerProcess {
public:
    // `binary` is the server executable; `extraArgs` are added after --port 0.
    // `maxOpenFiles` > 0 gives the process that descriptor limit.
    ServerProcess(const std::string& binary, const std::vector<std::string>& extraArgs,
                  int maxOpenFiles = 0);

    int Port() const { return port_; }
    pid_t Pid() const { return process_.Pid(); }
    // Sends SIGTERM without waiting.
    void Terminate() { process_.Signal(SIGTERM); }
    // Sends SIGTERM and waits; answers the exit status (128 + the signal when killed).
    int Stop() { return process_.Stop(); }
    // Waits at most `seconds` for the process to end by itself; as Stop, -1 while it runs.
    int Wait(double seconds) { return process_.Wait(bg::testing::ChildProcess::Seconds(seconds)); }
    std::string Log() { return process_.Output(); }
    // Waits at most `seconds` for a log line that contains `text`.
    bool WaitForLog(const std::string& text, double seconds);
    // The process's resident memory now and at its peak (VmRSS, VmHWM), in KiB.
    long ResidentKiB() const { return StatusKiB("VmRSS"); }
    long PeakResidentKiB() const { return StatusKiB("VmHWM"); }
    // Closes the read end of the log pipe, as a log reader that goes away does.
    void CloseLog() { process_.CloseOutput(); }

private:
    long StatusKiB(const std::string& field) const;

    bg::testing::ChildProcess process_;
    int port_ = 0;
};

}  // namespace bg::server::testing
