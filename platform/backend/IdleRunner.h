// The idle runner: starts the full-screen saver each time the session has been idle for the
// period, waits for it to end, then waits for the next idle period, until a stop signal (which
// stops a running saver too). Its decisions are here; what it waits on and what it starts are
// its host's (IdleRunnerHost), so that they can be tested without a session or a display.
#pragma once

#include <string>

#include "platform/backend/IdleMonitor.h"

namespace backend {

class IdleRunnerHost {
public:
    virtual ~IdleRunnerHost() = default;

    enum class Wake { Monitor, SaverEnded, Stop, Timeout };

    // Milliseconds on a clock that never goes back.
    virtual long long NowMs() = 0;
    // Waits up to timeoutMs (-1: no limit) until `descriptor` (-1: none) is readable, a running
    // saver has ended or a stop signal arrives; says which came first.
    virtual Wake Wait(int descriptor, int timeoutMs) = 0;
    // Starts the saver; false with the reason when it cannot be started.
    virtual bool StartSaver(std::string* error) = 0;
    // True while a started saver has not ended.
    virtual bool SaverRunning() = 0;
    // The ended saver's exit status (128 + the signal that ended it).
    virtual int SaverStatus() = 0;
    // Asks a running saver to stop and waits for it to end.
    virtual void StopSaver() = 0;
    // One line of the runner's timeline, without a newline.
    virtual void Say(const std::string& line) = 0;
};

// Runs until a stop signal (status 0) or the loss of the idle source (status 1, the saver
// stopped first). `idleMs` is the period, for the timeline only.
int RunIdleLoop(IdleMonitor& monitor, IdleRunnerHost& host, unsigned idleMs);

// The real runner: the session's idle source and this program's own `/s` as the saver, with
// the stop signals caught. Says on standard error which source it uses, once; with none, says
// why and returns 1.
int RunSaverWhenIdle(unsigned idleMs);

}  // namespace backend
