// A stand-in for the Screen Saver Settings, for the end-to-end run under wine: it makes a window
// and starts the saver for it, and reports on standard output what a person could check.
//   saver_host.exe <orvandel.scr> preview   "/p <handle>": the saver's child window covers the
//                                           client area, and the saver ends once the window goes.
//   saver_host.exe <orvandel.scr> settings  "/c:<handle>": the settings dialog is owned by the
//                                           window, which takes no input until the saver ends.
// Exit status 0 when all of it holds.
#define UNICODE
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

LRESULT CALLBACK HostProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Pump(DWORD ms) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

struct Owned {
    HWND owner;
    HWND found;
};

BOOL CALLBACK FindOwned(HWND hwnd, LPARAM data) {
    auto* owned = reinterpret_cast<Owned*>(data);
    if (GetWindow(hwnd, GW_OWNER) != owned->owner || !IsWindowVisible(hwnd)) return TRUE;
    owned->found = hwnd;
    return FALSE;
}

// "/c:<handle>": waits for the dialog, then for the saver's end (someone closes the dialog).
bool CheckSettings(HWND host, const PROCESS_INFORMATION& process) {
    Owned owned{host, nullptr};
    for (int i = 0; i < 300 && !owned.found; ++i) {
        Pump(100);
        EnumWindows(&FindOwned, reinterpret_cast<LPARAM>(&owned));
    }
    if (!owned.found) {
        std::printf("no dialog owned by the host appeared\n");
        return false;
    }
    DWORD owner = 0;
    GetWindowThreadProcessId(owned.found, &owner);
    const bool disabled = !IsWindowEnabled(host);
    const bool child = (GetWindowLongW(owned.found, GWL_STYLE) & WS_CHILD) != 0;
    std::printf("dialog owned 1 saver's %d child %d host disabled %d\n",
                owner == process.dwProcessId ? 1 : 0, child ? 1 : 0, disabled ? 1 : 0);
    std::fflush(stdout);
    DWORD waited = WAIT_TIMEOUT;
    for (int i = 0; i < 600 && waited == WAIT_TIMEOUT; ++i) {
        Pump(50);
        waited = WaitForSingleObject(process.hProcess, 0);
    }
    const bool enabled = IsWindowEnabled(host) != FALSE;
    std::printf("saver %s host enabled %d\n", waited == WAIT_OBJECT_0 ? "ended" : "still running",
                enabled ? 1 : 0);
    return owner == process.dwProcessId && disabled && !child && waited == WAIT_OBJECT_0 && enabled;
}

}  // namespace

int main(int argc, char** argv) {
    const bool settings = argc > 2 && std::string(argv[2]) == "settings";
    if (argc < 3 || (!settings && std::string(argv[2]) != "preview")) {
        std::fprintf(stderr, "usage: saver_host <orvandel.scr> preview|settings\n");
        return 2;
    }
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = HostProcedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hbrBackground = HBRUSH(GetStockObject(GRAY_BRUSH));
    windowClass.lpszClassName = L"PreviewHost";
    RegisterClassW(&windowClass);
    HWND host =
        CreateWindowExW(0, L"PreviewHost", L"Preview host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                        40, 360, 300, nullptr, nullptr, windowClass.hInstance, nullptr);
    RECT client{};
    GetClientRect(host, &client);
    std::printf("host %llu client %ldx%ld\n", (unsigned long long)(UINT_PTR)host, client.right,
                client.bottom);

    char line[2048];
    std::snprintf(line, sizeof line, settings ? "\"%s\" /c:%llu" : "\"%s\" /p %llu", argv[1],
                  (unsigned long long)(UINT_PTR)host);
    std::string command = line;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::printf("cannot start the saver (error %lu)\n", GetLastError());
        return 1;
    }
    std::fflush(stdout);
    if (settings) {
        const bool ok = CheckSettings(host, process);
        TerminateProcess(process.hProcess, 1);  // nothing left to end when it passed
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        DestroyWindow(host);
        return ok ? 0 : 1;
    }

    // The child appears once the saver has started; wine's first run in a prefix is slow.
    HWND child = nullptr;
    for (int i = 0; i < 300 && !child; ++i) {
        Pump(100);
        child = FindWindowExW(host, nullptr, nullptr, nullptr);
    }
    bool ok = child != nullptr;
    if (child) {
        Pump(500);  // let it be shown and draw a few frames
        RECT area{};
        GetWindowRect(child, &area);
        MapWindowPoints(HWND_DESKTOP, host, reinterpret_cast<POINT*>(&area), 2);
        DWORD owner = 0;
        GetWindowThreadProcessId(child, &owner);
        const bool covers = area.left == 0 && area.top == 0 && area.right == client.right &&
                            area.bottom == client.bottom;
        std::printf("child at %ld,%ld %ldx%ld visible %d saver's %d covers %d\n", area.left,
                    area.top, area.right - area.left, area.bottom - area.top,
                    IsWindowVisible(child) ? 1 : 0, owner == process.dwProcessId ? 1 : 0,
                    covers ? 1 : 0);
        ok = covers && IsWindowVisible(child) && owner == process.dwProcessId;
    } else {
        std::printf("no child window appeared\n");
    }

    DestroyWindow(host);
    const DWORD waited = WaitForSingleObject(process.hProcess, 15000);
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);
    std::printf("saver %s (status %lu)\n", waited == WAIT_OBJECT_0 ? "ended" : "still running",
                status);
    if (waited != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        ok = false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return ok ? 0 : 1;
}
