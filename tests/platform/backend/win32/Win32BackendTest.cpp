// The Win32 backend against the real USER32 and GDI32 (under wine here): native windows and their
// pixels, the owner a dialog takes, a preview child ending with its host window, keys through the
// message pump, the registry store and text from the system's fonts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/backend/Backend.h"
#include "platform/backend/GlyphSource.h"
#include "platform/backend/SettingsStore.h"
#include "platform/backend/win32/Win32Headers.h"

namespace {

using namespace backend;

HWND HandleOf(NativeId id) { return reinterpret_cast<HWND>(std::uintptr_t(id)); }
NativeId IdOf(HWND hwnd) { return NativeId(reinterpret_cast<std::uintptr_t>(hwnd)); }

// A window of "another program": one made here, outside the backend.
HWND MakePlainWindow(DWORD style, int width, int height) {
    static ATOM atom = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"Win32BackendTestHost";
        return RegisterClassW(&windowClass);
    }();
    if (!atom) return nullptr;
    return CreateWindowExW(0, L"Win32BackendTestHost", L"host", style, 50, 50, width, height,
                           nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// Waits for an event of `type` (other events are passed over), up to a generous ceiling.
bool WaitFor(Backend& display, EventType type, Event* found) {
    for (int i = 0; i < 200; ++i) {
        Event event;
        if (display.NextEvent(&event, 50) && event.type == type) {
            *found = event;
            return true;
        }
    }
    return false;
}

class Win32Backend : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        m_display = CreateWin32Backend(&error);
        ASSERT_NE(m_display, nullptr) << error;
        // Without a display driver (wine with no X server) no window can be made at all.
        WindowSpec probe;
        probe.width = probe.height = 8;
        const NativeId id = m_display->CreateWindow(probe);
        if (!id) GTEST_SKIP() << "the system makes no windows here";
        m_display->DestroyWindow(id);
    }

    std::unique_ptr<Backend> m_display;
};

TEST_F(Win32Backend, ATopLevelWindowHasTheClientAreaAskedAndItsBufferReachesTheScreen) {
    WindowSpec request;
    request.x = 30;
    request.y = 40;
    request.width = 160;
    request.height = 90;
    request.title = "Test \xC3\xA9";
    const NativeId id = m_display->CreateWindow(request);
    ASSERT_NE(id, 0u);
    HWND hwnd = HandleOf(id);
    EXPECT_FALSE(IsWindowVisible(hwnd)) << "windows start hidden";
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 160);
    EXPECT_EQ(client.bottom, 90);
    wchar_t title[32] = {};
    GetWindowTextW(hwnd, title, 32);
    EXPECT_STREQ(title, L"Test \u00E9");

    const PixelBuffer buffer = m_display->WindowBuffer(id);
    ASSERT_EQ(buffer.width, 160);
    ASSERT_EQ(buffer.height, 90);
    for (int y = 0; y < 90; ++y)
        for (int x = 0; x < 160; ++x)
            buffer.pixels[y * buffer.stride + x] = x < 80 ? 0x00CC3311u : 0x0011AA44u;
    m_display->ShowWindow(id, true);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    const BRect all{0, 0, 160, 90};
    m_display->Present(id, &all, 1);
    m_display->Flush();
    std::vector<std::uint32_t> shown(160 * 90);
    ASSERT_TRUE(m_display->CaptureWindow(id, 160, 90, shown.data()));
    EXPECT_EQ(shown[10 * 160 + 10], 0x00CC3311u);
    EXPECT_EQ(shown[80 * 160 + 150], 0x0011AA44u);

    m_display->MoveWindow(id, 10, 10, 200, 120);
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, 200);
    EXPECT_EQ(m_display->WindowBuffer(id).width, 200);
    EXPECT_EQ(m_display->WindowBuffer(id).pixels[5 * 200 + 5], 0x00CC3311u) << "kept on resize";
    m_display->DestroyWindow(id);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(Win32Backend, AnOwnedWindowPlacedBeforeItShowsPresentsItsWholeBuffer) {
    // A message box: made small and hidden over its owner, sized and centred, then shown.
    WindowSpec ownerSpec;
    ownerSpec.x = ownerSpec.y = 10;
    ownerSpec.width = 400;
    ownerSpec.height = 300;
    const NativeId owner = m_display->CreateWindow(ownerSpec);
    ASSERT_NE(owner, 0u);
    m_display->ShowWindow(owner, true);
    m_display->Activate(owner);
    WindowSpec request;
    request.x = request.y = 20;
    request.width = 40;
    request.height = 30;
    request.transientFor = owner;
    const NativeId id = m_display->CreateWindow(request);
    ASSERT_NE(id, 0u);
    m_display->MoveWindow(id, 100, 120, 180, 100);
    m_display->ShowWindow(id, true);
    m_display->Activate(id);
    const PixelBuffer buffer = m_display->WindowBuffer(id);
    ASSERT_EQ(buffer.width, 180);
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 180; ++x) buffer.pixels[y * buffer.stride + x] = 0x00C0C0C0u;
    const BRect all{0, 0, 180, 100};
    m_display->Present(id, &all, 1);
    m_display->Flush();
    // What the system's screen holds, once the system has had its say (its paints come as
    // events).
    Event event;
    while (m_display->NextEvent(&event, 300)) {
    }
    std::vector<std::uint32_t> shown(180 * 100);
    ASSERT_TRUE(m_display->CaptureScreen(100, 120, 180, 100, shown.data()));
    for (const int at : {5 * 180 + 5, 95 * 180 + 175, 50 * 180 + 90}) {
        SCOPED_TRACE(at);
        EXPECT_EQ(shown[at], 0x00C0C0C0u);
    }
    m_display->DestroyWindow(id);
    m_display->DestroyWindow(owner);
}

TEST_F(Win32Backend, TheFullScreenWindowIsTopmostOverTheWholeVirtualScreen) {
    WindowSpec request;
    request.width = m_display->ScreenWidth();
    request.height = m_display->ScreenHeight();
    request.fullScreen = true;
    request.blankCursor = true;
    const NativeId id = m_display->CreateWindow(request);
    ASSERT_NE(id, 0u);
    HWND hwnd = HandleOf(id);
    RECT area{};
    GetWindowRect(hwnd, &area);
    EXPECT_EQ(area.left, GetSystemMetrics(SM_XVIRTUALSCREEN));
    EXPECT_EQ(area.top, GetSystemMetrics(SM_YVIRTUALSCREEN));
    EXPECT_EQ(area.right - area.left, GetSystemMetrics(SM_CXVIRTUALSCREEN));
    EXPECT_EQ(area.bottom - area.top, GetSystemMetrics(SM_CYVIRTUALSCREEN));
    EXPECT_TRUE(GetWindowLongW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_FALSE(GetWindowLongW(hwnd, GWL_STYLE) & WS_CAPTION);
    m_display->ShowWindow(id, true);
    EXPECT_EQ(GetCapture(), hwnd) << "the mouse is the saver's";
    m_display->DestroyWindow(id);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Win32Backend, AnotherProgramsOwnerIsDisabledWhileTheDialogExists) {
    HWND owner = MakePlainWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200);
    ASSERT_NE(owner, nullptr);
    WindowSpec request;
    request.width = 120;
    request.height = 80;
    request.transientFor = IdOf(owner);
    const NativeId id = m_display->CreateWindow(request);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(GetWindow(HandleOf(id), GW_OWNER), owner);
    EXPECT_EQ(GetParent(HandleOf(id)), owner) << "owned, not a child";
    EXPECT_FALSE(GetWindowLongW(HandleOf(id), GWL_STYLE) & WS_CHILD);
    EXPECT_FALSE(IsWindowEnabled(owner)) << "modal to it";
    m_display->DestroyWindow(id);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

TEST_F(Win32Backend, APreviewCoversItsHostAndEndsWithIt) {
    HWND host = MakePlainWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 200);
    ASSERT_NE(host, nullptr);
    int width = 0, height = 0;
    ASSERT_TRUE(m_display->QueryForeignWindow(IdOf(host), &width, &height));
    RECT client{};
    GetClientRect(host, &client);
    EXPECT_EQ(width, client.right);
    EXPECT_EQ(height, client.bottom);
    EXPECT_FALSE(m_display->QueryForeignWindow(0, &width, &height));

    WindowSpec request;
    request.width = width;
    request.height = height;
    request.foreignParent = IdOf(host);
    const NativeId id = m_display->CreateWindow(request);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(IsChild(host, HandleOf(id)));
    m_display->ShowWindow(id, true);
    RECT area{};
    GetWindowRect(HandleOf(id), &area);
    MapWindowPoints(HWND_DESKTOP, host, reinterpret_cast<POINT*>(&area), 2);
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.right, client.right);
    EXPECT_EQ(area.bottom, client.bottom);

    DestroyWindow(host);
    Event event;
    ASSERT_TRUE(WaitFor(*m_display, EventType::Destroyed, &event));
    EXPECT_TRUE(event.window == id || event.window == IdOf(host));
    EXPECT_EQ(m_display->WindowBuffer(id).pixels, nullptr) << "forgotten";
    m_display->DestroyWindow(id);  // the layer above destroys it too: harmless
}

TEST_F(Win32Backend, AKeyPressComesWithTheCharacterItTypes) {
    WindowSpec request;
    request.width = request.height = 50;
    const NativeId id = m_display->CreateWindow(request);
    ASSERT_NE(id, 0u);
    HWND hwnd = HandleOf(id);
    const UINT scan = MapVirtualKeyW('A', MAPVK_VK_TO_VSC);
    PostMessageW(hwnd, WM_KEYDOWN, 'A', LPARAM(1 | (scan << 16)));
    Event event;
    ASSERT_TRUE(WaitFor(*m_display, EventType::KeyDown, &event));
    EXPECT_EQ(event.window, id);
    EXPECT_EQ(event.vk, unsigned('A'));
    EXPECT_EQ(event.text, U'a');
    PostMessageW(hwnd, WM_KEYUP, 'A', LPARAM(1 | (scan << 16) | (3u << 30)));
    ASSERT_TRUE(WaitFor(*m_display, EventType::KeyUp, &event));
    EXPECT_EQ(event.vk, unsigned('A'));
    EXPECT_EQ(event.text, 0u);
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitFor(*m_display, EventType::CloseRequest, &event));
    EXPECT_TRUE(IsWindow(hwnd)) << "the layer above decides what a close does";
    m_display->DestroyWindow(id);
}

TEST_F(Win32Backend, TheSystemSaysItsDpiAndTheTickMovesOn) {
    EXPECT_GE(m_display->SystemDpi(), 96);
    const std::uint32_t first = m_display->TickCount();
    Sleep(20);
    EXPECT_NE(m_display->TickCount(), first);
}

TEST(Win32Registry, StoresAndReadsValuesOfTheCurrentUser) {
    const std::string key =
        "Software\\Brackwyn\\OrvandelTest" + std::to_string(GetCurrentProcessId());
    std::unique_ptr<SettingsStore> store = CreateRegistrySettingsStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->OpenKey(key), StoreStatus::NotFound);
    bool created = false;
    ASSERT_EQ(store->CreateKey(key, &created), StoreStatus::Ok);
    EXPECT_TRUE(created);
    ASSERT_EQ(store->CreateKey(key, &created), StoreStatus::Ok);
    EXPECT_FALSE(created);
    EXPECT_EQ(store->OpenKey(key), StoreStatus::Ok);

    struct Case {
        const char* name;
        StoredValue value;
    } cases[] = {
        {"UfoCount", {REG_DWORD, {17, 0, 0, 0}}},
        {"Stars", {REG_DWORD, {0x58, 0x02, 0, 0}}},
        {"Caption", {REG_SZ, {'O', 'r', 'v', 0xC3, 0xA9, 0}}},  // UTF-8 above, UTF-16 below
        {"Bytes", {REG_BINARY, {1, 2, 3}}},
        {"", {REG_SZ, {'d', 0}}},  // the default value
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(store->SetValue(key, c.name, c.value), StoreStatus::Ok);
        StoredValue read;
        ASSERT_EQ(store->QueryValue(key, c.name, &read), StoreStatus::Ok);
        EXPECT_EQ(read, c.value);
    }
    // What is stored is what the system's own tools see: a DWORD of the same number.
    HKEY open = nullptr;
    const std::wstring wideKey(key.begin(), key.end());
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, wideKey.c_str(), 0, KEY_READ, &open), ERROR_SUCCESS);
    DWORD number = 0, size = sizeof number, type = 0;
    EXPECT_EQ(RegQueryValueExW(open, L"UfoCount", nullptr, &type, reinterpret_cast<BYTE*>(&number),
                               &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(number, 17u);
    RegCloseKey(open);

    StoredValue missing;
    EXPECT_EQ(store->QueryValue(key, "Nothing", &missing), StoreStatus::NotFound);
    EXPECT_EQ(store->QueryValue(key + "\\Below", "UfoCount", &missing), StoreStatus::NotFound);
    RegDeleteTreeW(HKEY_CURRENT_USER, wideKey.c_str());
}

TEST(Win32Glyphs, TheDialogFaceHasOutlinesMetricsAndAMissingGlyph) {
    std::string error;
    GlyphRequest request;
    request.face = "MS Sans Serif";
    request.height = -11;
    std::unique_ptr<GlyphSource> source = CreateGdiGlyphSource(request, &error);
    ASSERT_NE(source, nullptr) << error;
    const FontMetrics& metrics = source->Metrics();
    EXPECT_EQ(metrics.height, metrics.ascent + metrics.descent);
    EXPECT_EQ(metrics.characterHeight, 11);
    EXPECT_GT(metrics.aveCharWidth, 2);
    EXPECT_FALSE(source->FamilyName().empty());

    Glyph letter;
    source->Render(source->GlyphIndex(U'H'), &letter);
    EXPECT_GT(letter.advance, 3);
    EXPECT_NEAR(letter.advance64, letter.advance * 64, 64) << "the unrounded advance";
    ASSERT_GT(letter.width * letter.height, 0);
    ASSERT_EQ(letter.coverage.size(), std::size_t(letter.width * letter.height));
    int full = 0;
    for (std::uint8_t c : letter.coverage) full += c == 255;
    EXPECT_GT(full, 4) << "an H's stems are solid";
    EXPECT_LE(letter.top, metrics.ascent);

    Glyph space;
    source->Render(source->GlyphIndex(U' '), &space);
    EXPECT_GT(space.advance, 0);
    EXPECT_TRUE(space.coverage.empty());
    EXPECT_EQ(source->GlyphIndex(char32_t(0x10FFFD)), 0u) << "no glyph: the missing one";

    request.weight = 700;
    std::unique_ptr<GlyphSource> bold = CreateGdiGlyphSource(request, &error);
    ASSERT_NE(bold, nullptr) << error;
    Glyph heavy;
    bold->Render(bold->GlyphIndex(U'H'), &heavy);
    int ink = 0, heavyInk = 0;
    for (std::uint8_t c : letter.coverage) ink += c;
    for (std::uint8_t c : heavy.coverage) heavyInk += c;
    EXPECT_GT(heavyInk, ink) << "bold puts down more ink";
}

}  // namespace
