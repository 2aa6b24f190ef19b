// The X11 backend when its server goes away: waiting for events reports the lost connection,
// drawing ends the program cleanly, and no shared memory outlives the process.
#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/backend/x11/X11Factory.h"
#include "tests/platform/backend/x11/X11TestFixture.h"
#include "tests/support/XvfbServer.h"

namespace {

using backend::Backend;
using backend::BRect;
using backend::Event;
using backend::EventType;
using backend::NativeId;
using backend::WindowSpec;
using test_support::XvfbServer;
using x11_test::X11BackendTest;

// Runs `body` with a backend in a child process on a server of its own, stops the server once
// the child is ready, and returns the child's exit status and how long it took to end.
struct LossOutcome {
    int status = -1;
    long long milliseconds = -1;
    int leftSegments = -1;  // shared memory segments the child made that still exist
};

// Counts the System V shared memory segments that process `creator` made and that still exist.
int SegmentsCreatedBy(pid_t creator) {
    std::ifstream table("/proc/sysvipc/shm");
    std::string line;
    std::getline(table, line);  // column names
    int count = 0;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        long key = 0, id = 0, permissions = 0, size = 0, cpid = 0;
        fields >> key >> id >> permissions >> size >> cpid;
        count += cpid == creator;
    }
    return count;
}

LossOutcome RunUntilServerStops(const std::function<void(Backend&)>& body) {
    XvfbServer server(320, 240, 24);
    LossOutcome outcome;
    if (!server.running()) {
        ADD_FAILURE() << server.error();
        return outcome;
    }
    int ready[2];
    if (pipe(ready) != 0) return outcome;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        std::string error;
        auto backend = backend::x11::Open({server.display(), true}, &error);
        if (!backend) _exit(2);
        WindowSpec request;
        request.width = 100;
        request.height = 100;
        const NativeId id = backend->CreateWindow(request);
        backend->ShowWindow(id, true);
        backend->Flush();
        (void)write(ready[1], "R", 1);
        body(*backend);
        _exit(3);  // the body must not come back
    }
    close(ready[1]);
    char signal = 0;
    const bool started = read(ready[0], &signal, 1) == 1;
    close(ready[0]);
    if (!started) {
        ADD_FAILURE() << "the child did not start";
        test_support::WaitForExit(child, 1000);
        return outcome;
    }
    usleep(50'000);
    const long long stopped = test_support::MonotonicMs();
    kill(server.pid(), SIGKILL);
    // A generous ceiling: the loss must be noticed, but how fast is measured, not asserted.
    outcome.status = test_support::WaitForExit(child, 30000);
    outcome.milliseconds = test_support::MonotonicMs() - stopped;
    outcome.leftSegments = SegmentsCreatedBy(child);
    if (outcome.status < 0) kill(child, SIGKILL), test_support::WaitForExit(child, 1000);
    server.Stop();
    return outcome;
}

TEST_F(X11BackendTest, WaitingForEventsReportsTheLostConnection) {
    const LossOutcome outcome = RunUntilServerStops([](Backend& backend) {
        Event event;
        for (;;) {
            if (backend.NextEvent(&event, -1) && event.type == EventType::ConnectionLost) {
                // Further calls stay harmless and keep saying so.
                backend.Present(1, nullptr, 0);
                backend.Flush();
                const bool again =
                    backend.NextEvent(&event, 10) && event.type == EventType::ConnectionLost;
                _exit(again ? 0 : 4);
            }
        }
    });
    EXPECT_EQ(outcome.status, 0) << "-1: still running 30 s after the server died";
    RecordProperty("exit_after_loss_ms", int(outcome.milliseconds));
    EXPECT_EQ(outcome.leftSegments, 0) << "shared memory outlived the process";
}

TEST_F(X11BackendTest, DrawingWhenTheServerDiesEndsTheProgramCleanly) {
    const LossOutcome outcome = RunUntilServerStops([](Backend& backend) {
        for (;;) {
            const NativeId id = backend.CreateWindow(WindowSpec{});
            const BRect rect{0, 0, 1, 1};
            backend.Present(id, &rect, 1);
            backend.Flush();
            backend.DestroyWindow(id);
        }
    });
    EXPECT_EQ(outcome.status, 0) << "-1: still running 30 s after the server died";
    RecordProperty("exit_after_loss_ms", int(outcome.milliseconds));
    EXPECT_EQ(outcome.leftSegments, 0) << "shared memory outlived the process";
}

}  // namespace
