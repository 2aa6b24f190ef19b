// Wayland backend: the full-screen run on every output. A Wayland client cannot place one window
// over several outputs, and each output is to show a scene of its own, so the first process
// starts one copy of the program per output, each told its output through the environment, and
// waits for them as a screen-saver host would: input on any output ends that copy, and the run
// ends with it.
#include <cstdio>
#include <memory>

#include "platform/backend/ChildProcess.h"
#include "platform/backend/StopSignals.h"
#include "platform/backend/wayland/WaylandBackend.h"

namespace backend::wayland {

int WaylandBackend::RunFullScreenPerOutput(const std::vector<std::string>& arguments) {
    if (outputs_.size() < 2 || OutputKey() != 0) return -1;
    // A stop signal ends every copy, as it ends a single run.
    CatchStopSignals();
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (const auto& output : outputs_) {
        ChildLaunch launch;
        launch.arguments = arguments;
        launch.environment.push_back(std::string(kOutputVariable) + "=" + output->name);
        std::string error;
        std::unique_ptr<ChildProcess> child = ChildProcess::StartSelf(launch, &error);
        if (!child) {
            std::fprintf(stderr, "orvandel: cannot start the saver on output %s: %s\n",
                         output->name.c_str(), error.c_str());
            return 1;  // the copies already started are stopped as they go
        }
        children.push_back(std::move(child));
    }
    std::vector<ChildProcess*> waiting;
    for (auto& child : children) waiting.push_back(child.get());
    const int ended = WaitForAnyChild(waiting, -1);
    int status = 0;
    if (ended >= 0) status = waiting[std::size_t(ended)]->ExitStatus();
    for (auto& child : children) {
        if (child->Running()) child->RequestStop();
    }
    children.clear();  // each is waited for
    return status;
}

std::uint64_t WaylandBackend::OutputKey() {
    const char* wanted = std::getenv(kOutputVariable);
    if (!wanted || !*wanted) return 0;
    for (std::size_t i = 0; i < outputs_.size(); ++i)
        if (outputs_[i]->name == wanted) return i + 1;
    return 0;
}

}  // namespace backend::wayland
