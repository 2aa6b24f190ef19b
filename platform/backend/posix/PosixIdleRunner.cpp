// The real idle runner on Linux: the session's idle source, this program's own `/s` as the
// saver (a child that inherits the session's environment), and the stop signals.
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/backend/ChildProcess.h"
#include "platform/backend/IdleRunner.h"
#include "platform/backend/StopSignals.h"

namespace backend {

namespace {

// While a saver runs, how often its end is looked for beside the descriptors.
constexpr int kSaverCheckMs = 100;

class SaverChildHost : public IdleRunnerHost {
public:
    long long NowMs() override { return IdleClockMs(); }

    Wake Wait(int descriptor, int timeoutMs) override {
        const long long deadline = timeoutMs < 0 ? -1 : NowMs() + timeoutMs;
        for (;;) {
            if (TakeStopRequest()) return Wake::Stop;
            if (saver_ && !saver_->Running()) return Wake::SaverEnded;
            std::vector<pollfd> entries;
            if (descriptor >= 0) entries.push_back({descriptor, POLLIN, 0});
            if (StopSignalDescriptor() >= 0) entries.push_back({StopSignalDescriptor(), POLLIN, 0});
            int wait = deadline < 0 ? -1 : int(std::max(0LL, deadline - NowMs()));
            if (saver_ && (wait < 0 || wait > kSaverCheckMs)) wait = kSaverCheckMs;
            const int ready = poll(entries.data(), nfds_t(entries.size()), wait);
            if (ready < 0 && errno != EINTR) return Wake::Timeout;
            if (TakeStopRequest()) return Wake::Stop;
            if (ready > 0 && descriptor >= 0 && entries[0].revents != 0) return Wake::Monitor;
            if (deadline >= 0 && NowMs() >= deadline) return Wake::Timeout;
        }
    }

    bool StartSaver(std::string* error) override {
        saver_ = ChildProcess::StartSelf(ChildLaunch{{"/s"}, {}}, error);
        return saver_ != nullptr;
    }

    bool SaverRunning() override { return saver_ && saver_->Running(); }

    int SaverStatus() override {
        const int status = saver_ ? saver_->ExitStatus() : -1;
        if (saver_ && !saver_->Running()) saver_.reset();
        return status;
    }

    void StopSaver() override { saver_.reset(); }  // asks it to stop and waits

    void Say(const std::string& line) override {
        std::fprintf(stderr, "orvandel: %s\n", line.c_str());
        std::fflush(stderr);
    }

private:
    std::unique_ptr<ChildProcess> saver_;
};

}  // namespace

int RunSaverWhenIdle(unsigned idleMs) {
    CatchStopSignals();
    std::string why;
    std::unique_ptr<IdleMonitor> monitor = OpenSessionIdleMonitor(idleMs, &why);
    if (!monitor) {
        std::fprintf(stderr, "orvandel: --idle finds no way to learn when the session is idle:\n%s",
                     why.c_str());
        return 1;
    }
    std::fprintf(stderr, "orvandel: idle periods from %s\n", monitor->Source().c_str());
    SaverChildHost host;
    return RunIdleLoop(*monitor, host, idleMs);
}

}  // namespace backend
