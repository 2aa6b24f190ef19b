// The X11 backend against a private Xvfb: pixels presented through shared memory and plain
// XPutImage read back from the server, full-screen grabs and key translation driven by xdotool,
// pointer, window properties seen by xprop, foreign-parent destruction, and the end of the
// program when the server goes away.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/x11/X11Factory.h"
#include "platform/backend/x11/X11KeyMap.h"
#include "platform/win/WinTypes.h"
#include "tests/support/XvfbServer.h"

namespace {

using backend::Backend;
using backend::BRect;
using backend::Event;
using backend::EventType;
using backend::NativeId;
using backend::PixelBuffer;
using backend::WindowSpec;
using test_support::XvfbServer;

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

// A pixel value that differs between neighbours and between the two seeds.
std::uint32_t Pattern(int x, int y, int seed) {
    return (std::uint32_t(x * 7 + seed * 91) & 0xFF) << 16 |
           (std::uint32_t(y * 5 + seed * 37) & 0xFF) << 8 |
           (std::uint32_t(x + y + seed * 53) & 0xFF);
}

void Fill(const PixelBuffer& buffer, const std::function<std::uint32_t(int, int)>& colour) {
    for (int y = 0; y < buffer.height; ++y) {
        for (int x = 0; x < buffer.width; ++x) {
            buffer.pixels[std::size_t(y) * std::size_t(buffer.stride) + std::size_t(x)] =
                colour(x, y);
        }
    }
}

std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%06X", value);
    return text;
}

std::string IdText(NativeId id) { return std::to_string(id); }

// Reads events until `accept` takes one or timeoutMs passes; the others are dropped.
bool WaitFor(Backend& backend, const std::function<bool(const Event&)>& accept, Event* found,
             int timeoutMs = 3000) {
    const long long deadline = test_support::MonotonicMs() + timeoutMs;
    for (;;) {
        const long long left = deadline - test_support::MonotonicMs();
        if (left <= 0) {
            return false;
        }
        Event event;
        if (backend.NextEvent(&event, int(left)) && accept(event)) {
            if (found != nullptr) *found = event;
            return true;
        }
    }
}

bool WaitForType(Backend& backend, EventType type, NativeId window, Event* found = nullptr,
                 int timeoutMs = 3000) {
    return WaitFor(
        backend, [&](const Event& e) { return e.type == type && e.window == window; }, found,
        timeoutMs);
}

// Every event that arrives until none has come for quietMs.
std::vector<Event> Drain(Backend& backend, int quietMs = 150) {
    std::vector<Event> events;
    Event event;
    while (backend.NextEvent(&event, quietMs)) {
        events.push_back(event);
    }
    return events;
}

class X11BackendTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (test_support::XvfbAvailable()) {
            s_server = new XvfbServer(kScreenWidth, kScreenHeight, 24);
        }
    }
    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
    }
    void SetUp() override {
        if (!test_support::XvfbAvailable()) {
            GTEST_SKIP() << "Xvfb is not installed";
        }
        ASSERT_TRUE(s_server->running()) << s_server->error();
    }

    static std::unique_ptr<Backend> Open(bool sharedMemory = true) {
        std::string error;
        auto backend = backend::x11::Open({s_server->display(), sharedMemory}, &error);
        EXPECT_TRUE(backend) << error;
        return backend;
    }

    static std::unique_ptr<Backend> OpenOrDie(bool sharedMemory = true) {
        auto backend = Open(sharedMemory);
        if (!backend) std::abort();
        return backend;
    }

    // A shown top-level window whose first Expose has arrived, so presents reach the screen.
    static NativeId ShowTopLevel(Backend& backend, const BRect& rect,
                                 const std::string& title = "test") {
        WindowSpec request;
        request.x = rect.x;
        request.y = rect.y;
        request.width = rect.w;
        request.height = rect.h;
        request.title = title;
        const NativeId id = backend.CreateWindow(request);
        EXPECT_NE(id, 0u);
        backend.ShowWindow(id, true);
        EXPECT_TRUE(WaitForType(backend, EventType::Expose, id));
        return id;
    }

    static std::vector<std::uint32_t> Capture(Backend& backend, const BRect& rect) {
        std::vector<std::uint32_t> pixels(std::size_t(rect.w) * std::size_t(rect.h), 0xDEADBEEF);
        EXPECT_TRUE(backend.CaptureScreen(rect.x, rect.y, rect.w, rect.h, pixels.data()));
        return pixels;
    }

    static XvfbServer* s_server;
};

XvfbServer* X11BackendTest::s_server = nullptr;

TEST(X11BackendOpen, ReportsADisplayThatCannotBeOpened) {
    std::string error;
    auto backend = backend::x11::Open({":987", true}, &error);
    EXPECT_EQ(backend, nullptr);
    EXPECT_NE(error.find(":987"), std::string::npos) << error;
}

// --- Key tables (no display needed) -----------------------------------------------------------

TEST(X11KeyMap, KeysymsGiveThePlatformsKeysAndCharacters) {
    struct Case {
        unsigned long keysym;
        unsigned vk;
        char32_t text;
    } cases[] = {
        {0x0061, 'A', U'a'},         // a
        {0x005A, 'Z', U'Z'},         // Z
        {0x0030, '0', U'0'},         // 0
        {0x0021, 0, U'!'},           // exclam
        {0x00FC, 0, U'\u00FC'},      // udiaeresis
        {0x20AC, 0, U'\u20AC'},      // EuroSign
        {0x010020AC, 0, U'\u20AC'},  // the Unicode keysym of the euro sign
        {0x01000416, 0, U'\u0416'},  // a Unicode keysym beyond Latin-1
        {0x06C3, 0, U'\u0446'},      // Cyrillic_tse, on the W key of a Russian layout
        {0x07E1, 0, U'\u03B1'},      // Greek_alpha
        {0x01B5, 0, U'\u013E'},      // lcaron (Latin-2)
        {0xFFB0, 0x60, U'0'},        // KP_0: VK_NUMPAD0
        {0xFFAA, 0x6A, U'*'},        // KP_Multiply
        {0xFF9F, VK_DELETE, 0},      // KP_Delete
        {0xFF0D, VK_RETURN, U'\r'},  // Return
        {0xFF8D, VK_RETURN, U'\r'},  // KP_Enter
        {0xFF1B, VK_ESCAPE, 0x1B},   // Escape
        {0xFF08, VK_BACK, U'\b'},    // BackSpace
        {0xFF09, VK_TAB, U'\t'},     // Tab
        {0xFE20, VK_TAB, U'\t'},     // ISO_Left_Tab
        {0xFFFF, VK_DELETE, 0},      // Delete
        {0xFFB7, 0x67, U'7'},        // KP_7: VK_NUMPAD7
        {0xFF95, VK_HOME, 0},        // KP_Home
        {0xFFBE, VK_F1, 0},          // F1
        {0xFFC7, VK_F10, 0},         // F10
        {0xFFC9, 0x7B, 0},           // F12: VK_F12
        {0xFFE9, VK_MENU, 0},        // Alt_L
        {0xFFEA, VK_MENU, 0},        // Alt_R
        {0xFFE7, VK_MENU, 0},        // Meta_L
        {0xFFE4, VK_CONTROL, 0},     // Control_R
        {0xFFE1, VK_SHIFT, 0},       // Shift_L
        {0xFF55, VK_PRIOR, 0},       // Prior
        {0xFF56, VK_NEXT, 0},        // Next
        {0xFFEB, 0, 0},              // Super_L: no platform key, still delivered
        {0, 0, 0},                   // NoSymbol
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keysym);
        EXPECT_EQ(backend::x11::VirtualKeyFromKeysym(c.keysym), c.vk);
        EXPECT_EQ(std::uint32_t(backend::x11::CharacterFromKeysym(c.keysym)),
                  std::uint32_t(c.text));
    }
    // Shift 1, Lock 2, Control 4, Mod1 8, Mod2 (Num Lock) 16, Mod4 64.
    EXPECT_EQ(backend::x11::ModifiersFromState(1 | 2 | 4 | 8 | 16 | 64),
              backend::kModShift | backend::kModCtrl | backend::kModAlt);
    EXPECT_EQ(backend::x11::ModifiersFromState(2 | 16), 0u);
    EXPECT_EQ(backend::x11::ModifiersFromState(8), backend::kModAlt);
}

TEST(X11KeyMap, AnotherScriptsLetterTakesItsKeyFromTheFirstLatinGroup) {
    struct Case {
        std::vector<unsigned long> groups;  // unshifted keysym of the key in each group
        unsigned long expected;
    } cases[] = {
        {{0x06C3, 0x0077}, 0x0077},          // ru,us: Cyrillic_tse, w -> w
        {{0x06C3, 0x07F9, 0x0077}, 0x0077},  // ru,gr,us: the first Latin group counts
        {{0x07F3, 0x0077}, 0x0077},          // gr,us: Greek_sigma, w -> w
        {{0x0077, 0x06C3}, 0x0077},          // us,ru: the first group is Latin already
        {{0x06C3}, 0x06C3},                  // ru alone: nothing to fall back to
        {{0x06C3, 0x0031}, 0x06C3},          // only a digit in the other group: no letter
        {{0x0026, 0x0031}, 0x0026},          // fr: ampersand is Latin, no fallback to 1
        {{0x00E9, 0x0032}, 0x00E9},          // fr: eacute is a Latin letter
        {{0xFF0D, 0xFF0D}, 0xFF0D},          // Return
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.groups[0]);
        EXPECT_EQ(backend::x11::ShortcutKeysym(c.groups.data(), int(c.groups.size())), c.expected);
    }
    EXPECT_EQ(backend::x11::VirtualKeyFromKeysym(backend::x11::ShortcutKeysym(
                  std::vector<unsigned long>{0x06C3, 0x0077}.data(), 2)),
              unsigned('W'));
}

// --- Presenting ------------------------------------------------------------------------------

class X11PresentTest : public X11BackendTest, public ::testing::WithParamInterface<bool> {};

TEST_P(X11PresentTest, OnlyThePresentedRectanglesReachTheScreen) {
    auto backend = Open(GetParam());
    ASSERT_TRUE(backend);
    const BRect frame{30, 40, 120, 90};
    const NativeId id = ShowTopLevel(*backend, frame);
    EXPECT_EQ(backend::x11::UsesSharedMemory(*backend), GetParam());

    const PixelBuffer buffer = backend->WindowBuffer(id);
    ASSERT_NE(buffer.pixels, nullptr);
    ASSERT_EQ(buffer.width, frame.w);
    ASSERT_EQ(buffer.height, frame.h);
    ASSERT_GE(buffer.stride, buffer.width);

    Fill(buffer, [](int x, int y) { return Pattern(x, y, 1); });
    const BRect whole{0, 0, frame.w, frame.h};
    backend->Present(id, &whole, 1);
    backend->Flush();

    // Draw a second picture everywhere but present only two rectangles, one reaching outside.
    Fill(buffer, [](int x, int y) { return Pattern(x, y, 2); });
    const BRect rects[] = {{10, 10, 30, 20}, {70, 50, 100, 100}, {-5, -5, 0, 0}};
    backend->Present(id, rects, 3);
    backend->Flush();

    const std::vector<std::uint32_t> shown = Capture(*backend, frame);
    int wrong = 0;
    for (int y = 0; y < frame.h; ++y) {
        for (int x = 0; x < frame.w; ++x) {
            const bool presented = (x >= 10 && x < 40 && y >= 10 && y < 30) || (x >= 70 && y >= 50);
            const std::uint32_t expected = Pattern(x, y, presented ? 2 : 1);
            const std::uint32_t actual =
                shown[std::size_t(y) * std::size_t(frame.w) + std::size_t(x)];
            if (actual != expected && wrong++ < 5) {
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << Hex(actual)
                              << ", expected " << Hex(expected);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST_P(X11PresentTest, AResizedWindowKeepsItsPicturePlaceAndPresentsItsNewSize) {
    auto backend = Open(GetParam());
    ASSERT_TRUE(backend);
    const NativeId id = ShowTopLevel(*backend, {20, 20, 60, 40});
    Fill(backend->WindowBuffer(id), [](int x, int y) { return Pattern(x, y, 3); });

    const BRect moved{100, 120, 150, 110};
    backend->MoveWindow(id, moved.x, moved.y, moved.w, moved.h);
    const PixelBuffer buffer = backend->WindowBuffer(id);
    ASSERT_EQ(buffer.width, moved.w);
    ASSERT_EQ(buffer.height, moved.h);
    // The old picture survives in the overlap; the new area starts black.
    EXPECT_EQ(buffer.pixels[std::size_t(39) * std::size_t(buffer.stride) + 59], Pattern(59, 39, 3));
    EXPECT_EQ(buffer.pixels[std::size_t(100) * std::size_t(buffer.stride) + 140], 0u);

    Fill(buffer, [](int x, int y) { return Pattern(x, y, 4); });
    const BRect whole{0, 0, moved.w, moved.h};
    backend->Present(id, &whole, 1);
    backend->Flush();
    const std::vector<std::uint32_t> shown = Capture(*backend, moved);
    int wrong = 0;
    for (int y = 0; y < moved.h; ++y) {
        for (int x = 0; x < moved.w; ++x) {
            wrong +=
                shown[std::size_t(y) * std::size_t(moved.w) + std::size_t(x)] != Pattern(x, y, 4);
        }
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(X11Paths, X11PresentTest, ::testing::Bool(), [](const auto& info) {
    return info.param ? "SharedMemory" : "PlainPutImage";
});

TEST_F(X11BackendTest, EnvironmentSelectsTheDisplayAndThePresentPath) {
    const char* oldDisplay = std::getenv("DISPLAY");
    const std::string savedDisplay = oldDisplay != nullptr ? oldDisplay : "";
    setenv("DISPLAY", s_server->display().c_str(), 1);
    for (bool noShm : {false, true}) {
        if (noShm) {
            setenv("ORVANDEL_X11_NO_SHM", "1", 1);
        } else {
            unsetenv("ORVANDEL_X11_NO_SHM");
        }
        std::string error;
        auto backend = backend::CreateX11Backend(&error);
        ASSERT_TRUE(backend) << error;
        EXPECT_STREQ(backend->Name(), "x11");
        EXPECT_EQ(backend->ScreenWidth(), kScreenWidth);
        EXPECT_EQ(backend->ScreenHeight(), kScreenHeight);
        const NativeId id = ShowTopLevel(*backend, {0, 0, 10, 10});
        EXPECT_NE(backend->WindowBuffer(id).pixels, nullptr);
        EXPECT_EQ(backend::x11::UsesSharedMemory(*backend), !noShm);
    }
    unsetenv("ORVANDEL_X11_NO_SHM");
    if (oldDisplay != nullptr) {
        setenv("DISPLAY", savedDisplay.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

TEST_F(X11BackendTest, ScreenCaptureOutsideTheScreenIsBlackAndAgreesWithXwd) {
    auto backend = Open();
    ASSERT_TRUE(backend);
    const BRect frame{560, 400, 80, 80};  // the bottom-right corner of the screen
    const NativeId id = ShowTopLevel(*backend, frame);
    Fill(backend->WindowBuffer(id), [](int x, int y) { return Pattern(x, y, 5); });
    const BRect whole{0, 0, frame.w, frame.h};
    backend->Present(id, &whole, 1);
    backend->Flush();

    // Half of this rectangle lies beyond the right and bottom edges.
    const std::vector<std::uint32_t> shown = Capture(*backend, {600, 440, 80, 80});
    EXPECT_EQ(shown[0], Pattern(40, 40, 5));
    EXPECT_EQ(shown[39 * 80 + 39], Pattern(79, 79, 5));
    EXPECT_EQ(shown[39 * 80 + 40], 0u);
    EXPECT_EQ(shown[40 * 80 + 0], 0u);
    EXPECT_EQ(shown[79 * 80 + 79], 0u);

    std::vector<std::uint32_t> nothing(4, 7);
    EXPECT_FALSE(backend->CaptureScreen(700, 500, 2, 2, nothing.data()));

    // An independent reader of the server's screen sees the same pixels.
    test_support::Image root;
    std::string error;
    ASSERT_TRUE(test_support::CaptureRoot(s_server->display(), &root, &error)) << error;
    ASSERT_EQ(root.width, kScreenWidth);
    ASSERT_EQ(root.height, kScreenHeight);
    for (int y = 0; y < frame.h; y += 7) {
        for (int x = 0; x < frame.w; x += 5) {
            ASSERT_EQ(Hex(root.At(frame.x + x, frame.y + y)), Hex(Pattern(x, y, 5)))
                << x << ", " << y;
        }
    }
}

// --- Full screen and input --------------------------------------------------------------------

struct KeyCase {
    const char* keys;  // xdotool key syntax
    unsigned vk;
    unsigned modifiers;
    char32_t text;
};

TEST_F(X11BackendTest, FullScreenWindowCoversTheScreenAndTakesAllInput) {
    auto backend = Open();
    ASSERT_TRUE(backend);
    const NativeId other = ShowTopLevel(*backend, {50, 50, 200, 100}, "other");

    WindowSpec request;
    request.width = backend->ScreenWidth();
    request.height = backend->ScreenHeight();
    request.fullScreen = true;
    request.blankCursor = true;
    const NativeId saver = backend->CreateWindow(request);
    ASSERT_NE(saver, 0u);
    backend->ShowWindow(saver, true);
    ASSERT_TRUE(WaitForType(*backend, EventType::Expose, saver));
    Fill(backend->WindowBuffer(saver),
         [](int x, int y) { return x == 320 && y == 240 ? 0xFFFFFFu : 0x336699u; });
    const BRect whole{0, 0, request.width, request.height};
    backend->Present(saver, &whole, 1);
    backend->Flush();

    test_support::Image root;
    std::string error;
    ASSERT_TRUE(test_support::CaptureRoot(s_server->display(), &root, &error)) << error;
    int uncovered = 0;
    for (int y = 0; y < root.height; ++y) {
        for (int x = 0; x < root.width; ++x) {
            uncovered += root.At(x, y) != (x == 320 && y == 240 ? 0xFFFFFFu : 0x336699u);
        }
    }
    EXPECT_EQ(uncovered, 0)
        << "the full-screen window must cover the other window and the whole screen";
    test_support::WritePng(root, "/tmp/orvandel-x11-fullscreen.png");

    // Give the keyboard focus to the other window: with the grab, keys still come to the saver.
    backend->Activate(other);
    Drain(*backend);

    const KeyCase cases[] = {
        {"a", 'A', 0, U'a'},
        {"shift+a", 'A', backend::kModShift, U'A'},
        {"ctrl+c", 'C', backend::kModCtrl, char32_t(3)},
        {"7", '7', 0, U'7'},
        {"F10", VK_F10, 0, 0},
        {"F1", VK_F1, 0, 0},
        {"F12", 0x7B, 0, 0},
        {"Alt_L", VK_MENU, backend::kModAlt, 0},
        {"alt+x", 'X', backend::kModAlt, U'x'},
        {"Control_R", VK_CONTROL, backend::kModCtrl, 0},
        {"Shift_L", VK_SHIFT, backend::kModShift, 0},
        {"Return", VK_RETURN, 0, U'\r'},
        {"Escape", VK_ESCAPE, 0, char32_t(0x1B)},
        {"BackSpace", VK_BACK, 0, U'\b'},
        {"Tab", VK_TAB, 0, U'\t'},
        {"shift+Tab", VK_TAB, backend::kModShift, U'\t'},
        {"space", VK_SPACE, 0, U' '},
        {"Delete", VK_DELETE, 0, 0},
        {"Left", VK_LEFT, 0, 0},
        {"Down", VK_DOWN, 0, 0},
        {"Home", VK_HOME, 0, 0},
        {"End", VK_END, 0, 0},
        {"Prior", VK_PRIOR, 0, 0},
        {"Next", VK_NEXT, 0, 0},
        {"shift+1", '1', backend::kModShift, U'!'},
        {"Super_L", 0, 0, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.keys);
        ASSERT_EQ(test_support::RunCommand({"xdotool", "key", c.keys}, s_server->display()).status,
                  0);
        const std::vector<Event> events = Drain(*backend, 40);
        const Event* lastDown = nullptr;
        int ups = 0;
        for (const Event& e : events) {
            if (e.type == EventType::KeyDown || e.type == EventType::KeyUp) {
                EXPECT_EQ(e.window, saver) << "key events must go to the grabbing window";
            }
            if (e.type == EventType::KeyDown) lastDown = &e;
            if (e.type == EventType::KeyUp) ++ups;
        }
        ASSERT_NE(lastDown, nullptr) << "no KeyDown arrived";
        EXPECT_EQ(lastDown->vk, c.vk);
        EXPECT_EQ(lastDown->modifiers, c.modifiers);
        EXPECT_EQ(std::uint32_t(lastDown->text), std::uint32_t(c.text));
        EXPECT_GE(ups, 1);
    }

    // Pointer: motion carries window and screen coordinates; buttons 1-3 arrive, the wheel not.
    ASSERT_EQ(test_support::RunCommand({"xdotool", "mousemove", "200", "150"}, s_server->display())
                  .status,
              0);
    Event motion;
    ASSERT_TRUE(WaitFor(
        *backend, [](const Event& e) { return e.type == EventType::MouseMove; }, &motion));
    EXPECT_EQ(motion.window, saver);
    EXPECT_EQ(motion.rootX, 200);
    EXPECT_EQ(motion.rootY, 150);
    EXPECT_EQ(motion.x, 200);
    EXPECT_EQ(motion.y, 150);

    for (const char* button : {"4", "5", "3"}) {
        ASSERT_EQ(
            test_support::RunCommand({"xdotool", "click", button}, s_server->display()).status, 0);
    }
    std::vector<Event> buttons;
    for (const Event& e : Drain(*backend)) {
        if (e.type == EventType::ButtonDown || e.type == EventType::ButtonUp) buttons.push_back(e);
    }
    ASSERT_EQ(buttons.size(), 2u) << "the wheel must not produce button events";
    EXPECT_EQ(buttons[0].type, EventType::ButtonDown);
    EXPECT_EQ(buttons[0].button, 3);
    EXPECT_EQ(buttons[0].window, saver);
    EXPECT_EQ(buttons[0].rootX, 200);
    EXPECT_EQ(buttons[1].type, EventType::ButtonUp);

    // Hiding the saver gives the grabs back: keys go to the focused window again.
    backend->ShowWindow(saver, false);
    backend->Activate(other);
    Drain(*backend);
    ASSERT_EQ(test_support::RunCommand({"xdotool", "key", "b"}, s_server->display()).status, 0);
    Event key;
    ASSERT_TRUE(WaitForType(*backend, EventType::KeyDown, other, &key));
    EXPECT_EQ(key.vk, unsigned('B'));
}

TEST_F(X11BackendTest, FullScreenKeepsAskingForAGrabAnotherClientHolds) {
    // Another client takes the grabs first and lets go only after 800 ms, longer than any
    // patience at start. Until the saver has the keyboard, keys go to the window it focuses.
    auto holder = Open();
    ASSERT_TRUE(holder);
    WindowSpec request;
    request.width = kScreenWidth;
    request.height = kScreenHeight;
    request.fullScreen = true;
    const NativeId held = holder->CreateWindow(request);
    holder->ShowWindow(held, true);

    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(ready[0]);
        auto backend = OpenOrDie();
        const NativeId other = ShowTopLevel(*backend, {10, 10, 50, 50}, "other");
        const NativeId saver = backend->CreateWindow(request);
        backend->ShowWindow(saver, true);
        backend->Activate(other);
        Drain(*backend);
        (void)write(ready[1], "R", 1);
        // Keys keep coming; the first one the saver's grab catches ends the wait.
        Event event;
        const bool got = WaitFor(
            *backend,
            [saver](const Event& e) { return e.type == EventType::KeyDown && e.window == saver; },
            &event, 5000);
        _exit(got ? 0 : 1);
    }
    close(ready[1]);
    char signal = 0;
    ASSERT_EQ(read(ready[0], &signal, 1), 1);
    close(ready[0]);
    usleep(800'000);
    holder->DestroyWindow(held);
    holder->Flush();
    int status = -1;
    for (int i = 0; i < 40 && status < 0; ++i) {
        ASSERT_EQ(test_support::RunCommand({"xdotool", "key", "k"}, s_server->display()).status, 0);
        status = test_support::WaitForExit(child, 100);
    }
    if (status < 0) {
        kill(child, SIGKILL);
        test_support::WaitForExit(child, 2000);
    }
    EXPECT_EQ(status, 0) << "the saver never took the keyboard grab the other client gave up";
}

TEST_F(X11BackendTest, PointerMovesAndReadsBackInScreenCoordinates) {
    auto backend = Open();
    ASSERT_TRUE(backend);
    const NativeId id = ShowTopLevel(*backend, {50, 40, 300, 200});
    struct Case {
        int x, y, expectedX, expectedY;
    } cases[] = {{123, 234, 123, 234}, {0, 0, 0, 0}, {639, 479, 639, 479}, {700, -20, 639, 0}};
    for (const Case& c : cases) {
        backend->SetPointer(c.x, c.y);
        int x = -1, y = -1;
        ASSERT_TRUE(backend->GetPointer(&x, &y));
        EXPECT_EQ(x, c.expectedX);
        EXPECT_EQ(y, c.expectedY);
    }

    // Motion over an ordinary window arrives in that window's coordinates.
    Drain(*backend);
    ASSERT_EQ(test_support::RunCommand({"xdotool", "mousemove", "150", "140"}, s_server->display())
                  .status,
              0);
    Event motion;
    ASSERT_TRUE(WaitForType(*backend, EventType::MouseMove, id, &motion));
    EXPECT_EQ(motion.x, 100);
    EXPECT_EQ(motion.y, 100);
    EXPECT_EQ(motion.rootX, 150);
    EXPECT_EQ(motion.rootY, 140);
    int x = -1, y = -1;
    ASSERT_TRUE(backend->GetPointer(&x, &y));
    EXPECT_EQ(x, 150);
    EXPECT_EQ(y, 140);
}

TEST_F(X11BackendTest, ActivationMovesTheFocusBetweenWindows) {
    auto backend = Open();
    ASSERT_TRUE(backend);
    const NativeId first = ShowTopLevel(*backend, {10, 10, 100, 100}, "first");
    const NativeId second = ShowTopLevel(*backend, {200, 10, 100, 100}, "second");
    backend->Activate(first);
    EXPECT_TRUE(WaitForType(*backend, EventType::FocusIn, first));
    backend->Activate(second);
    std::vector<Event> events = Drain(*backend);
    auto has = [&](EventType type, NativeId window) {
        for (const Event& e : events) {
            if (e.type == type && e.window == window) return true;
        }
        return false;
    };
    EXPECT_TRUE(has(EventType::FocusOut, first));
    EXPECT_TRUE(has(EventType::FocusIn, second));

    // Activating a window before it is shown gives it the focus once it is.
    WindowSpec request;
    request.x = 10;
    request.y = 200;
    request.width = request.height = 50;
    const NativeId late = backend->CreateWindow(request);
    backend->Activate(late);
    backend->ShowWindow(late, true);
    EXPECT_TRUE(WaitForType(*backend, EventType::FocusIn, late));
}

TEST_F(X11BackendTest, TopLevelWindowsCarryTitleOwnerSizeAndCloseProtocol) {
    if (!test_support::ProgramAvailable("xprop")) GTEST_SKIP() << "xprop is not installed";
    auto backend = Open();
    ASSERT_TRUE(backend);
    const NativeId owner = ShowTopLevel(*backend, {0, 0, 100, 100}, "Orvandel");
    WindowSpec request;
    request.x = 40;
    request.y = 30;
    request.width = 300;
    request.height = 200;
    request.title = "Settings \xC3\xBC\xE2\x80\x94 ok";  // "Settings ü— ok"
    request.transientFor = owner;
    const NativeId dialog = backend->CreateWindow(request);
    ASSERT_NE(dialog, 0u);
    backend->Flush();

    auto properties = [&](NativeId id) {
        return test_support::RunCommand({"xprop", "-id", IdText(id)}, s_server->display()).output;
    };
    const std::string text = properties(dialog);
    auto contains = [&](const std::string& haystack, const std::string& needle) {
        return haystack.find(needle) != std::string::npos;
    };
    EXPECT_TRUE(contains(text, "WM_NAME(STRING) = \"Settings \xFC? ok\"") ||
                contains(text, "WM_NAME(STRING) = \"Settings \\374? ok\"") ||
                contains(text, "WM_NAME(STRING) = \"Settings \xC3\xBC? ok\""))
        << text;
    EXPECT_TRUE(contains(text, "_NET_WM_NAME(UTF8_STRING) = "));
    EXPECT_TRUE(contains(text, "WM_TRANSIENT_FOR(WINDOW): window id # ")) << text;
    EXPECT_TRUE(contains(text, "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG")) << text;
    EXPECT_TRUE(contains(text, "WM_PROTOCOLS(ATOM): protocols  WM_DELETE_WINDOW")) << text;
    EXPECT_TRUE(contains(text, "program specified minimum size: 300 by 200")) << text;
    EXPECT_TRUE(contains(text, "program specified maximum size: 300 by 200")) << text;
    // A fixed frame: move and close only; border, title and window menu.
    EXPECT_TRUE(contains(text, "_MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = 0x3, 0x24, 0x1a, 0x0, 0x0"))
        << text;

    // The UTF-8 title arrives byte for byte.
    const std::string utf8 = test_support::RunCommand({"xprop", "-id", IdText(dialog), "-notype",
                                                       "-f", "_NET_WM_NAME", "8s", "_NET_WM_NAME"},
                                                      s_server->display())
                                 .output;
    EXPECT_TRUE(contains(utf8, "Settings \\303\\274\\342\\200\\224 ok") ||
                contains(utf8, "Settings \xC3\xBC\xE2\x80\x94 ok"))
        << utf8;

    backend->SetTitle(dialog, "Renamed");
    backend->MoveWindow(dialog, 40, 30, 320, 240);
    backend->Flush();
    const std::string renamed = properties(dialog);
    EXPECT_TRUE(contains(renamed, "WM_NAME(STRING) = \"Renamed\"")) << renamed;
    EXPECT_TRUE(contains(renamed, "program specified maximum size: 320 by 240")) << renamed;

    // A window without an owner is a normal, resizable one.
    request.transientFor = 0;
    request.fixedSize = false;
    const NativeId plain = backend->CreateWindow(request);
    backend->Flush();
    const std::string normal = properties(plain);
    EXPECT_TRUE(contains(normal, "_NET_WM_WINDOW_TYPE_NORMAL")) << normal;
    EXPECT_FALSE(contains(normal, "WM_TRANSIENT_FOR")) << normal;
    EXPECT_FALSE(contains(normal, "maximum size")) << normal;
    EXPECT_FALSE(contains(normal, "_MOTIF_WM_HINTS")) << normal;
}

// --- Foreign windows --------------------------------------------------------------------------

TEST_F(X11BackendTest, ChildOfAnotherClientsWindowEndsWithItsParent) {
    auto host = Open();  // stands for the program that offers the preview window
    auto backend = Open();
    ASSERT_TRUE(host && backend);
    const NativeId parent = ShowTopLevel(*host, {300, 200, 200, 150}, "host");
    Fill(host->WindowBuffer(parent), [](int, int) { return 0xAA0000u; });
    const BRect parentRect{0, 0, 200, 150};
    host->Present(parent, &parentRect, 1);
    host->Flush();

    int width = 0, height = 0;
    ASSERT_TRUE(backend->QueryForeignWindow(parent, &width, &height));
    EXPECT_EQ(width, 200);
    EXPECT_EQ(height, 150);

    WindowSpec request;
    request.x = 20;
    request.y = 30;
    request.width = 50;
    request.height = 40;
    request.foreignParent = parent;
    const NativeId child = backend->CreateWindow(request);
    ASSERT_NE(child, 0u);
    backend->ShowWindow(child, true);
    ASSERT_TRUE(WaitForType(*backend, EventType::Expose, child));
    Fill(backend->WindowBuffer(child), [](int, int) { return 0x00BB00u; });
    const BRect childRect{0, 0, 50, 40};
    backend->Present(child, &childRect, 1);
    backend->Flush();

    // The parent's picture includes the child's.
    std::vector<std::uint32_t> pixels(200 * 150);
    ASSERT_TRUE(backend->CaptureWindow(parent, 200, 150, pixels.data()));
    EXPECT_EQ(Hex(pixels[5 * 200 + 5]), Hex(0xAA0000));
    EXPECT_EQ(Hex(pixels[30 * 200 + 20]), Hex(0x00BB00));
    EXPECT_EQ(Hex(pixels[69 * 200 + 69]), Hex(0x00BB00));
    EXPECT_EQ(Hex(pixels[70 * 200 + 70]), Hex(0xAA0000));

    host->DestroyWindow(parent);
    host->Flush();
    std::vector<Event> destroyed;
    WaitFor(
        *backend,
        [&](const Event& e) {
            if (e.type == EventType::Destroyed) destroyed.push_back(e);
            return destroyed.size() == 2;
        },
        nullptr);
    ASSERT_EQ(destroyed.size(), 2u);
    EXPECT_EQ(destroyed[0].window, child);
    EXPECT_EQ(destroyed[1].window, parent);
    EXPECT_EQ(backend->WindowBuffer(child).pixels, nullptr);
    EXPECT_FALSE(backend->QueryForeignWindow(parent, &width, &height));
    EXPECT_FALSE(backend->CaptureWindow(parent, 200, 150, pixels.data()));
    EXPECT_EQ(backend->CreateWindow(request), 0u) << "a child of a vanished window cannot be made";

    // Requests for the vanished windows are harmless.
    backend->DestroyWindow(child);
    backend->Present(child, &childRect, 1);
    backend->Flush();
    EXPECT_TRUE(Drain(*backend, 50).empty());
}

TEST_F(X11BackendTest, OwnWindowAsParentAndUnreadableWindows) {
    auto backend = Open();
    ASSERT_TRUE(backend);
    const NativeId parent = ShowTopLevel(*backend, {10, 10, 120, 80});
    WindowSpec request;
    request.width = 30;
    request.height = 20;
    request.foreignParent = parent;
    const NativeId child = backend->CreateWindow(request);
    ASSERT_NE(child, 0u);

    // Watching its own window as a parent must not take that window's input away.
    backend->Activate(parent);
    ASSERT_TRUE(WaitForType(*backend, EventType::FocusIn, parent));
    ASSERT_EQ(test_support::RunCommand({"xdotool", "key", "q"}, s_server->display()).status, 0);
    EXPECT_TRUE(WaitForType(*backend, EventType::KeyDown, parent));

    // A hidden window has no pixels to read; an unknown id names no window.
    std::vector<std::uint32_t> pixels(30 * 20);
    EXPECT_FALSE(backend->CaptureWindow(child, 30, 20, pixels.data()));
    EXPECT_FALSE(backend->QueryForeignWindow(0x1FFFFFFF, nullptr, nullptr));
    EXPECT_FALSE(backend->CaptureWindow(0x1FFFFFFF, 30, 20, pixels.data()));

    backend->DestroyWindow(parent);
    std::vector<NativeId> destroyed;
    WaitFor(
        *backend,
        [&](const Event& e) {
            if (e.type == EventType::Destroyed) destroyed.push_back(e.window);
            return destroyed.size() == 2;
        },
        nullptr);
    EXPECT_EQ(destroyed, (std::vector<NativeId>{child, parent}));
}

// --- The server goes away ---------------------------------------------------------------------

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
    outcome.status = test_support::WaitForExit(child, 2000);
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
    EXPECT_EQ(outcome.status, 0);
    EXPECT_LT(outcome.milliseconds, 1000);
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
    EXPECT_EQ(outcome.status, 0);
    EXPECT_LT(outcome.milliseconds, 1000);
    EXPECT_EQ(outcome.leftSegments, 0) << "shared memory outlived the process";
}

}  // namespace
