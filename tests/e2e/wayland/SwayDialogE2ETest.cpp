// The settings dialog of the real binary on headless sway, driven by the tests' own virtual
// keyboard: the keyboard path to storing the settings, and the dialog at output scale 2 drawn
// at twice the size in pixels of its own (not a picture of half the size enlarged by sway).
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/wayland/SwayE2E.h"

namespace {

using sway_e2e::SwayE2E;
using test_support::Image;

class SwayDialogE2E : public SwayE2E {
protected:
    // Starts /c with an empty store and waits for its window.
    void OpenSettings(const test_support::TemporaryStore& store) {
        StartProgram(store, {"/c"});
        ASSERT_TRUE(WaitForWindow("Orvandel Settings", 10000)) << "no settings window";
        usleep(500 * 1000);  // mapped and drawn
    }
    static std::string Text(const std::string& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The smallest rectangle holding every pixel of `image` that is not `background`.
    struct Box {
        int left = 0, top = 0, right = -1, bottom = -1;
        int width() const { return right - left + 1; }
        int height() const { return bottom - top + 1; }
    };
    static Box Bounds(const Image& image, std::uint32_t background) {
        Box box{image.width, image.height, -1, -1};
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if ((image.At(x, y) & 0xFFFFFF) == background) continue;
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
        return box;
    }
};

TEST_F(SwayDialogE2E, TabToTheCountTypeAndReturnStoresAllEightValues) {
    StartSway(test_support::TwoOutputs());
    test_support::TemporaryStore store;
    OpenSettings(store);
    Keep(Shot("HEADLESS-1"), "settings-dialog");
    Keyboard({"key", "Tab", "key", "Tab", "key", "Tab", "type", "17", "key", "Return"});
    ASSERT_EQ(WaitForExit(5000), 0);
    const std::string text = Text(store.path());
    for (const char* line :
         {"\"Background\"=dword:00000001", "\"Movement\"=dword:00000000",
          "\"UfoCount\"=dword:00000011", "\"Type1\"=dword:00000001", "\"Type2\"=dword:00000000",
          "\"Type3\"=dword:00000000", "\"Type4\"=dword:00000000", "\"Stars\"=dword:000000fa"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    }
}

TEST_F(SwayDialogE2E, EscapeStoresNothing) {
    StartSway(test_support::TwoOutputs());
    test_support::TemporaryStore store;
    OpenSettings(store);
    Keyboard({"key", "Tab", "key", "Tab", "key", "Tab", "type", "9", "key", "Escape"});
    ASSERT_EQ(WaitForExit(5000), 0);
    EXPECT_EQ(Text(store.path()).find("dword"), std::string::npos) << Text(store.path());
}

TEST_F(SwayDialogE2E, ABadCountShowsTheMessageBoxAndKeepsTheDialog) {
    StartSway(test_support::TwoOutputs());
    test_support::TemporaryStore store;
    OpenSettings(store);
    Keyboard({"key", "Tab", "key", "Tab", "key", "Tab", "type", "12ab", "key", "Return"});
    ASSERT_TRUE(WaitForWindow("Orvandel", 5000)) << "no message box";
    usleep(300 * 1000);
    Keep(Shot("HEADLESS-1"), "message-box");
    Keyboard({"key", "Return"});
    EXPECT_TRUE(WaitForWindow("Orvandel", 5000, false)) << "the message box stays";
    ASSERT_TRUE(WaitForWindow("Orvandel Settings", 1000)) << "the dialog went with it";
    // The count's text is selected again: typing replaces it.
    Keyboard({"type", "5", "key", "Return"});
    ASSERT_EQ(WaitForExit(5000), 0);
    EXPECT_NE(Text(store.path()).find("\"UfoCount\"=dword:00000005"), std::string::npos)
        << Text(store.path());
}

TEST_F(SwayDialogE2E, AltAOpensTheAboutBoxAndEscapeClosesItAlone) {
    StartSway(test_support::TwoOutputs());
    test_support::TemporaryStore store;
    OpenSettings(store);
    Keyboard({"press", "Alt_L", "key", "a", "release", "Alt_L"});
    ASSERT_TRUE(WaitForWindow("About Saver", 5000)) << "no about box";
    usleep(300 * 1000);
    Keep(Shot("HEADLESS-1"), "about-box");
    Keyboard({"key", "Escape"});
    EXPECT_TRUE(WaitForWindow("About Saver", 5000, false)) << "the about box stays";
    ASSERT_TRUE(WaitForWindow("Orvandel Settings", 1000)) << "the dialog went with it";
    Keyboard({"key", "Escape"});
    ASSERT_EQ(WaitForExit(5000), 0);
    EXPECT_EQ(Text(store.path()).find("dword"), std::string::npos) << Text(store.path());
}

TEST_F(SwayDialogE2E, AtScaleTwoTheDialogIsDrawnAtTwiceItsSizeInItsOwnPixels) {
    // The dialog alone on one output at scale 1, then at scale 2; sway enlarges a buffer of
    // scale 1 by repeating pixels (nearest filter), so such a picture would be made of 2 x 2
    // blocks of one colour throughout.
    std::vector<Box> boxes;
    Image atTwo;
    for (int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        StartSway({{"HEADLESS-1", 1600, 1000, 0, 0, 0x336699, scale, ""}},
                  "output HEADLESS-1 scale_filter nearest");
        test_support::TemporaryStore store;
        OpenSettings(store);
        const Image shot = Shot("HEADLESS-1");
        Keep(shot, "settings-dialog-scale-" + std::to_string(scale));
        boxes.push_back(Bounds(shot, 0x336699));
        if (scale == 2) atTwo = shot;
        Keyboard({"key", "Escape"});
        EXPECT_EQ(WaitForExit(5000), 0);
        run.reset();
        sway.reset();
    }
    ASSERT_GT(boxes[0].width(), 100) << "no dialog at scale 1";
    ASSERT_LT(boxes[0].width(), 1600) << "the dialog fills the output";
    // Twice the size, give or take a border drawn at one pixel whatever the scale.
    EXPECT_NEAR(boxes[1].width(), 2 * boxes[0].width(), 8);
    EXPECT_NEAR(boxes[1].height(), 2 * boxes[0].height(), 8);
    const Box& box = boxes[1];
    int blocks = 0, mixed = 0;
    for (int y = box.top + box.top % 2; y + 1 <= box.bottom; y += 2) {
        for (int x = box.left + box.left % 2; x + 1 <= box.right; x += 2) {
            const std::uint32_t p = atTwo.At(x, y);
            ++blocks;
            mixed +=
                atTwo.At(x + 1, y) != p || atTwo.At(x, y + 1) != p || atTwo.At(x + 1, y + 1) != p;
        }
    }
    // Text and edges drawn at scale 2 split many blocks; an enlarged picture splits none.
    EXPECT_GT(mixed, blocks / 200) << mixed << " of " << blocks << " blocks hold two colours";
}

}  // namespace
