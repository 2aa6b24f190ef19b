// The idle runner's decisions: one saver for each idle period, never a second one for the same
// period (a saver that ends without input is not started again until the user has come back and
// gone idle again), and nothing left running when it ends.
#include "platform/backend/IdleRunner.h"

#include <cstdio>
#include <vector>

namespace backend {

namespace {

std::string Seconds(long long ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld.%03lld s", ms / 1000, ms % 1000);
    return text;
}

}  // namespace

int RunIdleLoop(IdleMonitor& monitor, IdleRunnerHost& host, unsigned idleMs) {
    const long long start = host.NowMs();
    auto say = [&](const std::string& what) {
        host.Say("at " + Seconds(host.NowMs() - start) + ": " + what);
    };
    say("waiting for " + Seconds(idleMs) + " without input");

    bool saverRunning = false;
    // An idle period that has no saver yet: set when one begins with no saver running, cleared
    // by input and by starting the saver.
    bool idleWithoutSaver = false;
    std::vector<IdleChange> changes;
    for (;;) {
        const IdleRunnerHost::Wake wake = host.Wait(monitor.Descriptor(), monitor.NextCheckMs());
        if (wake == IdleRunnerHost::Wake::Stop) {
            if (saverRunning && host.SaverRunning()) {
                host.StopSaver();
                say("stop signal: saver stopped");
            } else {
                say("stop signal");
            }
            return 0;
        }
        if (saverRunning && !host.SaverRunning()) {
            saverRunning = false;
            say("saver ended (status " + std::to_string(host.SaverStatus()) + ")");
        }
        changes.clear();
        const bool alive = monitor.Update(&changes);
        for (IdleChange change : changes) {
            if (change == IdleChange::WentIdle) {
                const long long began = host.NowMs() - start - static_cast<long long>(idleMs);
                say("idle since " + (began < 0 ? "the start" : Seconds(began)));
                idleWithoutSaver = !saverRunning;
            } else {
                say("input");
                idleWithoutSaver = false;
            }
        }
        if (!alive) {
            say("the idle source is gone");
            if (saverRunning && host.SaverRunning()) {
                host.StopSaver();
                say("saver stopped");
            }
            return 1;
        }
        if (idleWithoutSaver && !saverRunning) {
            idleWithoutSaver = false;
            std::string error;
            if (host.StartSaver(&error)) {
                saverRunning = true;
                say("saver started");
            } else {
                say("cannot start the saver: " + error);
            }
        }
    }
}

}  // namespace backend
