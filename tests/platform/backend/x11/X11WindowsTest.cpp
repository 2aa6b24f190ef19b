// The X11 backend's native windows against a private Xvfb: the full-screen window, its grabs and
// the keys xdotool sends it, top-level window properties seen by xprop, and foreign parents.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/win/WinTypes.h"
#include "tests/platform/backend/x11/X11TestFixture.h"
#include "tests/support/XvfbServer.h"

namespace {

using backend::BRect;
using backend::Event;
using backend::EventType;
using backend::NativeId;
using backend::WindowSpec;
using x11_test::Drain;
using x11_test::Fill;
using x11_test::Hex;
using x11_test::IdText;
using x11_test::kScreenHeight;
using x11_test::kScreenWidth;
using x11_test::WaitFor;
using x11_test::WaitForType;
using x11_test::X11BackendTest;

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

// --- Top-level windows ------------------------------------------------------------------------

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

}  // namespace
