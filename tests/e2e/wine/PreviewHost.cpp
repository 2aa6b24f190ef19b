// A stand-in for the Screen Saver Settings' preview pane, for the end-to-end run under wine: it
// makes a window, starts the saver with "/p <its handle>", and reports on standard output what a
// person could check: the saver's child window in its client area, and the saver ending once the
// window goes. Exit status 0 when both hold.
//   preview_host.exe <path of orvandel.scr>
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: preview_host <orvandel.scr>\n");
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
    std::snprintf(line, sizeof line, "\"%s\" /p %llu", argv[1], (unsigned long long)(UINT_PTR)host);
    std::string command = line;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::printf("cannot start the saver (error %lu)\n", GetLastError());
        return 1;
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
