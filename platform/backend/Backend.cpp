// Chooses and holds the process's display backend.
#include "platform/backend/Backend.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace backend {

namespace {

// The system's own display: the backend a run uses unless ORVANDEL_BACKEND says otherwise.
#ifdef _WIN32
constexpr const char* kNativeName = "win32";
std::unique_ptr<Backend> CreateNative(std::string* error) { return CreateWin32Backend(error); }
#else
constexpr const char* kNativeName = "x11";
std::unique_ptr<Backend> CreateNative(std::string* error) { return CreateX11Backend(error); }
#endif

std::unique_ptr<Backend>& Slot() {
    static std::unique_ptr<Backend> current;
    return current;
}

}  // namespace

Backend& Current() {
    std::unique_ptr<Backend>& slot = Slot();
    if (slot) return *slot;
    const char* choice = std::getenv("ORVANDEL_BACKEND");
    if (choice && std::strcmp(choice, "headless") == 0) {
        slot = CreateHeadlessBackend();
    } else if (choice && *choice && std::strcmp(choice, kNativeName) != 0) {
        std::fprintf(stderr, "orvandel: unknown ORVANDEL_BACKEND \"%s\" (use %s or headless)\n",
                     choice, kNativeName);
        std::exit(1);
    } else {
        std::string error;
        slot = CreateNative(&error);
        if (!slot) {
            std::fprintf(stderr, "orvandel: cannot open the display: %s\n", error.c_str());
            std::exit(1);
        }
    }
    return *slot;
}

bool IsOpen() { return Slot() != nullptr; }

std::unique_ptr<Backend> Install(std::unique_ptr<Backend> backend) {
    std::unique_ptr<Backend> old = std::move(Slot());
    Slot() = std::move(backend);
    return old;
}

}  // namespace backend
