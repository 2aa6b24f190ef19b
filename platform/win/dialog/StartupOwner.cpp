// The settings dialog's owner named by the command line (WinFramework.h).
#include <cctype>
#include <cstdint>

#include "platform/backend/Backend.h"
#include "platform/win/WinFramework.h"
#include "platform/win/WinUser.h"

namespace win {

namespace {

enum class OwnerRequest { None, Named, Foreground };

OwnerRequest g_request = OwnerRequest::None;
std::uintptr_t g_named = 0;

// A whole unsigned decimal number that fits a handle; 0 otherwise.
std::uintptr_t ParseHandle(const char* text) {
    if (!text || !*text) return 0;
    std::uintptr_t value = 0;
    for (const char* p = text; *p; ++p) {
        if (!std::isdigit(static_cast<unsigned char>(*p))) return 0;
        const unsigned digit = unsigned(*p - '0');
        if (value > (UINTPTR_MAX - digit) / 10) return 0;
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

void SetDialogOwnerFromCommandLine(int argc, char** argv) {
    g_request = OwnerRequest::None;
    g_named = 0;
    if (argc < 2 || !argv || !argv[1]) return;
    const char* arg = argv[1];
    if (*arg == '/' || *arg == '-') ++arg;
    if (std::tolower(static_cast<unsigned char>(*arg)) != 'c') return;
    ++arg;
    if (*arg == ':') {
        g_named = ParseHandle(arg + 1);
    } else if (*arg == '\0') {
        g_named = argc > 2 ? ParseHandle(argv[2]) : 0;
        if (argc <= 2) g_request = OwnerRequest::Foreground;
    } else {
        return;  // another word that starts with c: no owner of the host's
    }
    if (g_named) g_request = OwnerRequest::Named;
}

HWND TakeStartupDialogOwner() {
    const OwnerRequest request = g_request;
    g_request = OwnerRequest::None;
    std::uintptr_t id = 0;
    if (request == OwnerRequest::Named) {
        id = g_named;
    } else if (request == OwnerRequest::Foreground) {
        id = std::uintptr_t(backend::Current().ForegroundWindow());
    }
    HWND owner = reinterpret_cast<HWND>(id);
    // Only an existing window of another program can own the dialog.
    return owner && IsWindow(owner) ? owner : nullptr;
}

}  // namespace win
