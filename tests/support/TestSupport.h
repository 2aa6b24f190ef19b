// Shared helpers of the test programs: a headless screen with a fake clock, and ways to run the
// message loop for a while without waiting in real time.
#pragma once

#include <cstdint>
#include <string>

#include "platform/backend/headless/HeadlessBackend.h"

namespace test_support {

// Installs a fresh headless backend with a fake clock for the lifetime of the object and puts
// the previous backend back afterwards. Windows made during a test must be destroyed in it.
class HeadlessScreen {
public:
    explicit HeadlessScreen(int width = 640, int height = 480, std::uint32_t startTick = 100000);
    ~HeadlessScreen();
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    backend::HeadlessBackend& backend() { return *m_backend; }

private:
    backend::HeadlessBackend* m_backend;
    std::unique_ptr<backend::Backend> m_previous;
};

// Dispatches queued, paint and due timer messages until none is left; returns how many. Stops
// early at a quit message (which it leaves answered) or after `limit` messages.
int PumpMessages(int limit = 100000);

// Runs the message loop for `ms` milliseconds of fake time, advancing the clock 1 ms at a time
// whenever nothing is left to do. Returns false if a quit message arrived.
bool RunFor(std::uint32_t ms);

// The process's environment, the same way on both systems: sets `name` to `value` (only when it is
// unset, for overwrite 0), or removes it.
void SetEnvironment(const char* name, const char* value, int overwrite);
void UnsetEnvironment(const char* name);

// A new empty folder in the system's temporary folder, named `prefix` and a random suffix; its
// path in UTF-8 with '/' separators. Empty when it cannot be made.
std::string MakeTempFolder(const char* prefix);

// What the settings store at `storePath` (the file ORVANDEL_REGISTRY names) holds, in the registry
// export form. On Linux it is that file's text. On Windows, where the store is the registry key
// that path stands for, it is the settings key and its eight values written out in the same form
// ("[HKEY_CURRENT_USER\...\Settings]", "\"UfoCount\"=dword:0000000a"), read back through the
// registry functions.
std::string SettingsStoreText(const std::string& storePath);

}  // namespace test_support
