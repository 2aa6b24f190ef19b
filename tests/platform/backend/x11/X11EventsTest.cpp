// The X11 backend's pointer and focus events: the pointer set and read back in screen
// coordinates, motion in a window's coordinates, and focus moving between windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "tests/platform/backend/x11/X11TestFixture.h"
#include "tests/support/XvfbServer.h"

namespace {

using backend::Event;
using backend::EventType;
using backend::NativeId;
using backend::WindowSpec;
using x11_test::Drain;
using x11_test::WaitForType;
using x11_test::X11BackendTest;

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

}  // namespace
