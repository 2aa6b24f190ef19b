// Copies of this program started by it, with arguments and environment of their own: the
// full-screen run on each output of a Wayland desktop, and the runs the idle runner starts. Linux
// only (Windows starts its savers through the Screen Saver Settings).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace backend {

struct ChildLaunch {
    std::vector<std::string> arguments;    // after the program's own name
    std::vector<std::string> environment;  // "NAME=value", set over this process's environment
};

class ChildProcess {
public:
    // Starts this program's own executable. Null, with the reason, when it could not be started.
    static std::unique_ptr<ChildProcess> StartSelf(const ChildLaunch& launch, std::string* error);

    // A child still running is asked to stop (SIGTERM) and waited for.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    int Id() const { return pid_; }
    // True until the child has ended; collects its status once it has.
    bool Running();
    // The exit status once ended (128 + the signal when a signal ended it); -1 before.
    int ExitStatus() const { return status_; }
    // Asks the child to stop (SIGTERM); it ends in its own time.
    void RequestStop();
    // Waits up to timeoutMs (negative: no limit) for the child to end; true once it has.
    bool WaitFor(int timeoutMs);

private:
    ChildProcess(int pid, int pidDescriptor) : pid_(pid), pidDescriptor_(pidDescriptor) {}
    friend int WaitForAnyChild(const std::vector<ChildProcess*>&, int);

    int pid_;
    int pidDescriptor_;  // a pidfd to poll on, -1 where the kernel has none
    int status_ = -1;
};

// Waits up to timeoutMs (negative: no limit) until one of the children ends or a stop signal
// arrives (see StopSignals.h). Returns the index of a child that has ended, kStopRequested, or
// kTimedOut.
constexpr int kStopRequested = -1;
constexpr int kTimedOut = -2;
int WaitForAnyChild(const std::vector<ChildProcess*>& children, int timeoutMs);

}  // namespace backend
