// Dialogs on high-resolution desktops: the scale read from Xft.dpi and GDK_SCALE, and a message
// box shown at twice its size on the headless screen, with sharp text, scaled pictures and
// clicks that land where they are shown.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gfx/Blit.h"
#include "platform/win/gdi/GdiScaledBlit.h"
#include "platform/win/window/DeviceScale.h"
#include "tests/support/TestSupport.h"
#include "tests/ui/DialogScript.h"

namespace {

using namespace dialog_test;

TEST(DeviceScale, ComesFromXftDpiThenGdkScale) {
    struct Case {
        const char* resources;
        const char* gdkScale;
        int scale;
    } cases[] = {
        {"", nullptr, 1},
        {"Xft.dpi:\t96\n", nullptr, 1},
        {"Xft.dpi:\t120\n", nullptr, 1},  // 1.25 rounds down
        {"Xft.dpi:\t144\n", nullptr, 2},  // 1.5 rounds up
        {"Xft.dpi:\t192\n", nullptr, 2},
        {"Xft.dpi: 288", nullptr, 3},  // no newline, a blank instead of a tab
        {"Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n", nullptr, 2},
        {"Xft.dpi:\t96\nXft.dpi:\t192\n", nullptr, 2},  // the newest line of a merge wins
        {"Xft.dpi:\t48\n", nullptr, 1},                 // never below one device pixel
        {"Xft.dpi:\t100000\n", nullptr, win::kMaxDeviceScale},
        {"Xft.dpi:\tlarge\n", nullptr, 1},
        {"Xft.dpi:\t192\n", "1", 2},  // the desktop's DPI comes first
        {"", "2", 2},                 // GDK_SCALE is the hint without one
        {"Xft.dpi:\t-5\n", "3", 3},
        {"", "1.5", 1},  // GDK_SCALE is a whole number or nothing
        {"", "two", 1},
        {"", "0", 1},
        {"Xcursor.size:\t48\n", nullptr, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.resources) + " / " + (c.gdkScale ? c.gdkScale : "unset"));
        EXPECT_EQ(win::DeviceScaleFromSettings(c.resources, c.gdkScale), c.scale);
    }
}

TEST(DeviceScale, ComesFromTheSystemDpiWhereThereIsOne) {
    struct Case {
        int dpi;
        int scale;
    } cases[] = {{-5, 1},  {0, 1},   {72, 1},
                 {96, 1},  {120, 1}, {144, 2},
                 {192, 2}, {288, 3}, {100000, win::kMaxDeviceScale}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(win::DeviceScaleFromDpi(c.dpi), c.scale);
    }
}

// Blits between scales against the plain definition: destination pixel (X, Y) of the device
// view shows source pixel (X / b + shift, Y / b + shift) of the source's pixels, sampled at the
// source's scale, where both lie inside their contexts.
TEST(ScaledBlit, ReplicatesOrSamplesWholePixelsAndClipsBothSides) {
    struct Case {
        int sourceScale, destScale;
        int x, y, xSrc, ySrc, cx, cy;
    } cases[] = {
        {1, 2, 1, 1, 0, 0, 3, 2},    // a picture onto a dialog at twice the size
        {1, 2, -2, 0, 0, 0, 5, 4},   // hanging off the destination's left edge
        {1, 2, 3, 2, -1, -1, 9, 9},  // starting outside the source, past both far edges
        {1, 3, 0, 0, 1, 1, 2, 2},
        {2, 1, 0, 0, 0, 0, 4, 3},  // a dialog's pixels read back into a picture
        {2, 1, 1, 0, 2, 1, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sourceScale) + "->" + std::to_string(c.destScale) + " at " +
                     std::to_string(c.x) + "," + std::to_string(c.y) + " from " +
                     std::to_string(c.xSrc) + "," + std::to_string(c.ySrc));
        // Contexts of 6 x 4 pixels with their left-top at (10, 20) and (0, 0).
        win::gdi::DrawTarget source, dest;
        source.view = gfx::Surface(6 * c.sourceScale, 4 * c.sourceScale, gfx::PixelFormat::Rgb32);
        source.scale = c.sourceScale;
        source.left = 10;
        source.top = 20;
        for (int y = 0; y < source.view.height(); ++y)
            for (int x = 0; x < source.view.width(); ++x)
                source.view.SetPixelAt(x, y, std::uint32_t(0x10000 * (x + 1) + y + 1));
        dest.view = gfx::Surface(6 * c.destScale, 4 * c.destScale, gfx::PixelFormat::Rgb32);
        dest.scale = c.destScale;
        dest.writable = true;
        const gfx::IntRect written = win::gdi::ScaledBlit(
            dest, c.x, c.y, source, 10 + c.xSrc, 20 + c.ySrc, c.cx, c.cy, gfx::RasterOp::Copy);
        const int b = c.destScale, a = c.sourceScale;
        gfx::IntRect expected{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
        for (int Y = 0; Y < dest.view.height(); ++Y) {
            for (int X = 0; X < dest.view.width(); ++X) {
                const int lx = X / b - c.x, ly = Y / b - c.y;  // offset inside the rectangle
                const int sx = c.xSrc + lx, sy = c.ySrc + ly;  // source pixel
                const bool inside = lx >= 0 && ly >= 0 && lx < c.cx && ly < c.cy && sx >= 0 &&
                                    sy >= 0 && sx < 6 && sy < 4;
                const std::uint32_t want = inside ? source.view.PixelAt(sx * a, sy * a) : 0u;
                ASSERT_EQ(dest.view.PixelAt(X, Y), want) << X << "," << Y;
                if (inside)
                    expected = {std::min(expected.left, X), std::min(expected.top, Y),
                                std::max(expected.right, X + 1), std::max(expected.bottom, Y + 1)};
            }
        }
        EXPECT_EQ(written.left, expected.left);
        EXPECT_EQ(written.right, expected.right);
        EXPECT_EQ(written.bottom, expected.bottom);
    }
}

// A message box shown on a headless screen whose desktop says `resources`, with what it showed
// and where its OK button was.
struct ShownBox {
    int width = 0, height = 0;  // of the native window
    RECT client{};
    RECT okInWindow{};  // the OK button in the box's client coordinates
    std::vector<std::uint32_t> pixels;
    int result = 0;
};

class ScaledMessageBox : public ::testing::Test {
protected:
    void TearDown() override { win::ResetDialogDeviceScale(); }

    // Shows the box, takes its picture, then runs `close` (which gets the native window's id)
    // to end it.
    ShownBox Show(const std::string& resources,
                  const std::function<void(backend::NativeId, const ShownBox&)>& close,
                  int systemDpi = 0) {
        test_support::HeadlessScreen screen{1024, 768};
        screen.backend().desktopResources = resources;
        screen.backend().systemDpi = systemDpi;
        win::ResetDialogDeviceScale();
        ShownBox shown;
        {
            Script script;
            script.Then([&] {
                HWND box = GetActiveWindow();
                const backend::NativeId id = screen.backend().ActiveWindow();
                const auto* state = screen.backend().Window(id);
                shown.width = state->request.width;
                shown.height = state->request.height;
                shown.pixels = state->shown;
                GetClientRect(box, &shown.client);
                HWND ok = GetDlgItem(box, IDOK);
                GetWindowRect(ok, &shown.okInWindow);
                MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&shown.okInWindow), 2);
                close(id, shown);
            });
            shown.result = MessageBox(nullptr, "Please enter an integer between 1 and 40.",
                                      "Orvandel", MB_OK | MB_ICONEXCLAMATION);
        }
        return shown;
    }
    static void ClickAt(backend::NativeId id, int x, int y) {
        for (auto type : {backend::EventType::ButtonDown, backend::EventType::ButtonUp}) {
            backend::Event ev;
            ev.type = type;
            ev.window = id;
            ev.x = ev.rootX = x;
            ev.y = ev.rootY = y;
            ev.button = 1;
            backend::Headless()->PushEvent(ev);
        }
    }
    static void PressEnter(backend::NativeId, const ShownBox&) { Key(VK_RETURN); }
};

TEST_F(ScaledMessageBox, IsTwiceAsLargeWithTheSameLayoutAndSharpText) {
    const ShownBox one = Show("", &PressEnter);
    const ShownBox two = Show("Xft.dpi:\t192\n", &PressEnter);
    ASSERT_GT(one.width, 0);
    EXPECT_EQ(two.width, 2 * one.width);
    EXPECT_EQ(two.height, 2 * one.height);
    // The program sees the same window: client area and control positions in its own pixels.
    EXPECT_TRUE(EqualRect(&one.client, &two.client));
    EXPECT_TRUE(EqualRect(&one.okInWindow, &two.okInWindow));

    // Away from text every pixel of the box is a 2x2 square of the same colour as at 96 dpi;
    // text is drawn anew at the larger size, so its squares are not all plain.
    int same = 0, plainSquares = 0, detailedSquares = 0;
    for (int y = 0; y < one.height; ++y) {
        for (int x = 0; x < one.width; ++x) {
            const auto at = [&](int dx, int dy) {
                return two.pixels[std::size_t(2 * y + dy) * std::size_t(two.width) + 2 * x + dx];
            };
            const bool plain = at(0, 0) == at(1, 0) && at(0, 0) == at(0, 1) && at(0, 0) == at(1, 1);
            plainSquares += plain;
            detailedSquares += !plain;
            same += plain && at(0, 0) == one.pixels[std::size_t(y) * std::size_t(one.width) + x];
        }
    }
    // The text keeps its size: four times the dark pixels of the small box, give or take.
    const auto dark = [](const std::vector<std::uint32_t>& pixels) {
        int n = 0;
        for (std::uint32_t p : pixels)
            n += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) < 150;
        return n;
    };
    EXPECT_NEAR(dark(two.pixels), 4 * dark(one.pixels), dark(one.pixels)) << "text of another size";
    const int all = one.width * one.height;
    EXPECT_GT(same, all * 85 / 100) << "the scaled box should look like the small one";
    EXPECT_GT(detailedSquares, 100) << "text drawn as enlarged pixels";
    EXPECT_EQ(plainSquares + detailedSquares, all);
}

TEST_F(ScaledMessageBox, TheSystemDpiComesBeforeTheDesktopResources) {
    const ShownBox one = Show("", &PressEnter);
    const ShownBox two = Show("Xft.dpi:\t96\n", &PressEnter, 192);
    const ShownBox again = Show("Xft.dpi:\t192\n", &PressEnter, 96);
    ASSERT_GT(one.width, 0);
    EXPECT_EQ(two.width, 2 * one.width);
    EXPECT_EQ(two.height, 2 * one.height);
    EXPECT_EQ(again.width, one.width);
}

TEST_F(ScaledMessageBox, AClickLandsWhereTheButtonIsShown) {
    // At twice the size the OK button's middle is at twice its position; the unscaled position
    // is on the text to its upper left at 192 dpi, which does nothing.
    bool closedByUnscaledClick = false;
    const ShownBox two = Show("Xft.dpi:\t192\n", [&](backend::NativeId id, const ShownBox& box) {
        const RECT& ok = box.okInWindow;
        const int x = (ok.left + ok.right) / 2, y = (ok.top + ok.bottom) / 2;
        ClickAt(id, x / 2, y / 2);
        test_support::PumpMessages();
        closedByUnscaledClick = GetActiveWindow() == nullptr;
        ClickAt(id, 2 * x, 2 * y);
    });
    EXPECT_FALSE(closedByUnscaledClick);
    EXPECT_EQ(two.result, IDOK);
}

}  // namespace
