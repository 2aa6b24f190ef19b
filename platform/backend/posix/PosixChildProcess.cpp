// Children on Linux: fork and exec of /proc/self/exe, stopped when this process ends, a pidfd per
// child so that waiting for any of them and for a stop signal is one poll, and a short
// sleep-and-check where pidfds are missing.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

#include "platform/backend/ChildProcess.h"
#include "platform/backend/StopSignals.h"

extern char** environ;

namespace backend {

namespace {

constexpr int kFallbackPollMs = 20;

int OpenPidDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    const long fd = syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        fcntl(int(fd), F_SETFD, FD_CLOEXEC);
        return int(fd);
    }
#endif
    (void)pid;
    return -1;
}

// This process's environment with `overrides` ("NAME=value") set over it.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
    std::map<std::string, std::string> byName;
    std::vector<std::string> order;
    auto put = [&](const std::string& entry) {
        const std::string name = entry.substr(0, entry.find('='));
        if (byName.emplace(name, entry).second)
            order.push_back(name);
        else
            byName[name] = entry;
    };
    for (char** e = environ; e && *e; ++e) put(*e);
    for (const std::string& entry : overrides) put(entry);
    std::vector<std::string> merged;
    merged.reserve(order.size());
    for (const std::string& name : order) merged.push_back(byName[name]);
    return merged;
}

std::vector<char*> PointerList(std::vector<std::string>& strings) {
    std::vector<char*> list;
    for (std::string& s : strings) list.push_back(s.data());
    list.push_back(nullptr);
    return list;
}

int DecodeStatus(int raw) {
    if (WIFEXITED(raw)) return WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
    return -1;
}

long long NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::StartSelf(const ChildLaunch& launch,
                                                      std::string* error) {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) {
        if (error) *error = std::string("cannot find the program: ") + std::strerror(errno);
        return nullptr;
    }
    self[length] = '\0';
    std::vector<std::string> argumentStrings{self};
    argumentStrings.insert(argumentStrings.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<std::string> environmentStrings = MergedEnvironment(launch.environment);
    std::vector<char*> argv = PointerList(argumentStrings);
    std::vector<char*> envp = PointerList(environmentStrings);

    // fork and exec rather than posix_spawn, for the one step between them that spawn cannot
    // take: the child asks to be stopped (SIGTERM) when this process ends, even by SIGKILL, so
    // that no saver outlives the process that would have stopped it. Between fork and exec the
    // child makes only async-signal-safe calls. Every signal stays blocked across fork until the
    // child has set the stop signals back to their default action: one arriving in between must
    // not run this process's handlers there.
    sigset_t all, before;
    sigfillset(&all);
    sigprocmask(SIG_SETMASK, &all, &before);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // The stop signals at their default action and none blocked: the child catches them
        // itself.
        for (int s : {SIGTERM, SIGINT, SIGHUP, SIGPIPE}) signal(s, SIG_DFL);
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (getppid() != parent) _exit(128 + SIGTERM);  // the parent ended before the request
        execve(self, argv.data(), envp.data());
        _exit(127);
    }
    const int forkError = errno;
    sigprocmask(SIG_SETMASK, &before, nullptr);
    if (pid < 0) {
        if (error) *error = std::string("cannot start ") + self + ": " + std::strerror(forkError);
        return nullptr;
    }
    return std::unique_ptr<ChildProcess>(new ChildProcess(pid, OpenPidDescriptor(pid)));
}

ChildProcess::~ChildProcess() {
    if (Running()) {
        RequestStop();
        WaitFor(-1);
    }
    if (pidDescriptor_ >= 0) close(pidDescriptor_);
}

bool ChildProcess::Running() {
    if (status_ >= 0) return false;
    int raw = 0;
    const pid_t done = waitpid(pid_, &raw, WNOHANG);
    if (done == pid_) {
        status_ = DecodeStatus(raw);
        if (status_ < 0) status_ = 0;
        return false;
    }
    if (done < 0 && errno == ECHILD) {
        status_ = 0;  // reaped elsewhere: nothing more to learn
        return false;
    }
    return true;
}

void ChildProcess::RequestStop() {
    if (status_ < 0) kill(pid_, SIGTERM);
}

bool ChildProcess::WaitFor(int timeoutMs) {
    const long long deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
    while (Running()) {
        const int left = deadline < 0 ? -1 : int(deadline - NowMs());
        if (deadline >= 0 && left <= 0) return false;
        if (pidDescriptor_ >= 0) {
            pollfd entry{pidDescriptor_, POLLIN, 0};
            poll(&entry, 1, left);
        } else {
            usleep(
                useconds_t(1000 * (left < 0 || left > kFallbackPollMs ? kFallbackPollMs : left)));
        }
    }
    return true;
}

int WaitForAnyChild(const std::vector<ChildProcess*>& children, int timeoutMs) {
    const long long deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
    for (;;) {
        if (TakeStopRequest()) return kStopRequested;
        for (std::size_t i = 0; i < children.size(); ++i)
            if (!children[i]->Running()) return int(i);
        const int left = deadline < 0 ? -1 : int(deadline - NowMs());
        if (deadline >= 0 && left <= 0) return kTimedOut;

        std::vector<pollfd> entries;
        bool everyChildPollable = true;
        for (ChildProcess* child : children) {
            if (child->pidDescriptor_ >= 0)
                entries.push_back({child->pidDescriptor_, POLLIN, 0});
            else
                everyChildPollable = false;
        }
        if (StopSignalDescriptor() >= 0) entries.push_back({StopSignalDescriptor(), POLLIN, 0});
        int wait = left;
        if (!everyChildPollable && (wait < 0 || wait > kFallbackPollMs)) wait = kFallbackPollMs;
        const int ready = poll(entries.data(), nfds_t(entries.size()), wait);
        if (ready < 0 && errno != EINTR) return kTimedOut;
    }
}

}  // namespace backend
