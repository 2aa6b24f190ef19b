// The real full-screen saver on a headless sway with two outputs of different sizes: a scene of
// its own on each output, the desktop copy behind the craft, and the input that ends it from
// the tests' own virtual keyboard and pointer. Screenshots per output with grim.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/wayland/SwayE2E.h"

namespace {

using sway_e2e::SwayE2E;
using test_support::CountColour;
using test_support::Image;

// Many craft of all four types over stars, bouncing: a scene that differs wherever it runs.
const std::vector<std::pair<std::string, unsigned>> kCraftOverStars = {
    {"Background", 1}, {"Movement", 0}, {"UfoCount", 20}, {"Type1", 1},
    {"Type2", 1},      {"Type3", 1},    {"Type4", 1},     {"Stars", 500}};

class SwaySaverE2E : public SwayE2E {
protected:
    void SetUp() override {
        SwayE2E::SetUp();
        if (IsSkipped()) return;
        StartSway(test_support::TwoOutputs());
        // The pointer in the middle of the first output, before the saver starts.
        Pointer({"to", "400", "250", "1440", "500"});
    }
    // Starts /s and waits until both outputs are covered.
    void StartSaver(const test_support::TemporaryStore& store) {
        StartProgram(store, {"/s"});
        for (const test_support::SwayOutput& output : sway->outputs()) {
            ASSERT_TRUE(WaitUntilCovered(output, 10000)) << output.name << " was not covered";
        }
    }
};

TEST_F(SwaySaverE2E, EachOutputHasAFullSceneOfItsOwn) {
    test_support::TemporaryStore store(kCraftOverStars);
    StartSaver(store);
    usleep(300 * 1000);
    std::vector<Image> first, second;
    for (const test_support::SwayOutput& output : sway->outputs())
        first.push_back(Shot(output.name));
    usleep(400 * 1000);
    for (const test_support::SwayOutput& output : sway->outputs())
        second.push_back(Shot(output.name));
    for (std::size_t i = 0; i < first.size(); ++i) {
        const test_support::SwayOutput& output = sway->outputs()[i];
        SCOPED_TRACE(output.name);
        Keep(first[i], "saver-" + output.name);
        ASSERT_EQ(first[i].width, output.width) << "the scene is not at the output's size";
        ASSERT_EQ(first[i].height, output.height);
        EXPECT_EQ(CountColour(first[i], output.background), 0) << "the desktop shows through";
        int lit = 0, changed = 0;
        for (std::size_t p = 0; p < first[i].pixels.size(); ++p) {
            lit += first[i].pixels[p] != 0;
            changed += first[i].pixels[p] != second[i].pixels[p];
        }
        // Twenty craft of at least 30 x 20 pixels cover far more than the stars alone.
        EXPECT_GT(lit, 10000) << "no craft";
        EXPECT_GT(changed, 1000) << "the craft did not move";
    }
    // Two scenes, not one stretched or copied over both: the part both outputs have differs.
    const Image a = test_support::Crop(first[0], 0, 0, 640, 480);
    int different = 0;
    for (std::size_t p = 0; p < a.pixels.size(); ++p)
        different += a.pixels[p] != first[1].pixels[p];
    EXPECT_GT(different, 10000) << "both outputs show the same picture";
    EXPECT_EQ(WaitForExit(0), -1) << "the saver ended by itself";
}

// Background 0 on two outputs, the first showing a picture of four quadrants and the second a
// solid colour: behind the craft each output shows its own desktop, the right way up.
class SwayDesktopCopyE2E : public SwayE2E {};

TEST_F(SwayDesktopCopyE2E, EachOutputShowsItsOwnDesktopBehindTheCraft) {
    const std::string picture =
        (std::filesystem::path(::testing::TempDir()) / "orvandel-desktop-quadrants.png").string();
    ASSERT_TRUE(test_support::WritePng(test_support::QuadrantPicture(800, 500), picture));
    std::vector<test_support::SwayOutput> outputs = test_support::TwoOutputs();
    outputs[0].background = test_support::kQuadrants[3];
    outputs[0].backgroundPicture = picture;
    StartSway(outputs);
    std::vector<Image> desktops;
    for (const test_support::SwayOutput& output : outputs) desktops.push_back(Shot(output.name));

    test_support::TemporaryStore store(
        {{"Background", 0}, {"Movement", 0}, {"UfoCount", 5}, {"Type1", 1}, {"Stars", 0}});
    StartProgram(store, {"/s"});
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const test_support::SwayOutput& output = outputs[i];
        SCOPED_TRACE(output.name);
        // The craft change the picture while the desktop stays: wait for them.
        const long long deadline = test_support::MonotonicMs() + 10000;
        Image shot;
        int same = 0;
        while (test_support::MonotonicMs() < deadline) {
            shot = Shot(output.name);
            same = 0;
            for (std::size_t p = 0; p < shot.pixels.size(); ++p)
                same += shot.pixels[p] == desktops[i].pixels[p];
            if (same < int(shot.pixels.size()) - 500) break;
            usleep(50 * 1000);
        }
        Keep(shot, "desktop-copy-" + output.name);
        EXPECT_LT(same, int(shot.pixels.size()) - 500) << "no craft over the desktop";
        EXPECT_GT(same, int(shot.pixels.size()) * 3 / 4)
            << "the desktop does not show behind the craft where it was";
        EXPECT_LT(CountColour(shot, 0), int(shot.pixels.size()) / 4) << "a black backdrop";
    }
    EXPECT_EQ(WaitForExit(0), -1) << "the saver ended by itself";
}

TEST_F(SwaySaverE2E, AKeyEndsItOnEveryOutput) {
    test_support::TemporaryStore store(kCraftOverStars);
    // A letter, and a modifier pressed alone.
    for (const char* key : {"a", "Alt_L"}) {
        SCOPED_TRACE(key);
        StartSaver(store);
        Keyboard({"key", key});
        EXPECT_EQ(WaitForExit(5000), 0);
        for (const test_support::SwayOutput& output : sway->outputs()) {
            EXPECT_TRUE(WaitUntilBare(output, 5000)) << output.name << " still covered";
        }
    }
}

TEST_F(SwaySaverE2E, APointerMoveOfThreePixelsKeepsItOfFourEndsIt) {
    test_support::TemporaryStore store(kCraftOverStars);
    sway_e2e::PersistentPointer mouse(*sway);
    ASSERT_TRUE(mouse.ready());
    StartSaver(store);
    // The first position is where the pointer stood when the saver's surface came under it, or
    // else after the first step; either way the two steps stay within 3 pixels of it and the
    // third goes beyond.
    ASSERT_TRUE(mouse.Send("move 1 0"));
    usleep(200 * 1000);
    ASSERT_TRUE(mouse.Send("move 1 1"));
    usleep(500 * 1000);
    ASSERT_EQ(WaitForExit(0), -1) << "3 pixels ended the saver";
    ASSERT_TRUE(mouse.Send("move 1 1"));
    EXPECT_EQ(WaitForExit(5000), 0) << "4 pixels did not end the saver";
}

TEST_F(SwaySaverE2E, APointerMoveOnTheSecondOutputEndsThemAll) {
    test_support::TemporaryStore store(kCraftOverStars);
    sway_e2e::PersistentPointer mouse(*sway);
    ASSERT_TRUE(mouse.ready());
    StartSaver(store);
    // Over to the middle of the second output (the layout is 1440 x 500), then 4 pixels on.
    ASSERT_TRUE(mouse.Send("to 1120 240 1440 500"));
    usleep(300 * 1000);
    ASSERT_TRUE(mouse.Send("move 2 2"));
    EXPECT_EQ(WaitForExit(5000), 0) << "4 pixels on the second output did not end the saver";
    for (const test_support::SwayOutput& output : sway->outputs()) {
        EXPECT_TRUE(WaitUntilBare(output, 5000)) << output.name << " still covered";
    }
}

// How many of the pointer's pixels (`pointer`, indexes into `before`) `now` shows as they were.
int PointerPixelsShown(const Image& before, const Image& now, const std::vector<int>& pointer) {
    int shown = 0;
    for (int i : pointer) shown += now.pixels[std::size_t(i)] == before.pixels[std::size_t(i)];
    return shown;
}

TEST_F(SwaySaverE2E, ThePointerIsHiddenOverTheSaver) {
    // A mouse that stays: sway draws its pointer into the output's pixels. Where it stands
    // before the saver starts, the pointer's pixels differ from the solid background.
    sway_e2e::PersistentPointer mouse(*sway);
    ASSERT_TRUE(mouse.ready());
    ASSERT_TRUE(mouse.Send("to 400 250 1440 500"));
    const test_support::SwayOutput& output = sway->outputs()[0];
    Image before;
    std::vector<int> pointer;  // indexes of the pointer's pixels that are not black
    const long long deadline = test_support::MonotonicMs() + 5000;
    while (pointer.empty() && test_support::MonotonicMs() < deadline) {
        before = Shot(output.name);
        for (int y = 240; y < 290; ++y)
            for (int x = 390; x < 440; ++x)
                // Its black pixels would not show over a black sky: the others.
                if (before.At(x, y) != output.background && before.At(x, y) != 0)
                    pointer.push_back(y * before.width + x);
        if (pointer.empty()) usleep(50 * 1000);
    }
    ASSERT_GT(pointer.size(), 10u) << "sway drew no pointer to hide";
    // One craft on black, and no desktop copy: sway draws its pointer into the output's pixels,
    // so a copy of the desktop has the pointer in it.
    test_support::TemporaryStore store(
        {{"Background", 1}, {"Movement", 0}, {"UfoCount", 1}, {"Type1", 1}, {"Stars", 0}});
    StartProgram(store, {"/s"});
    int fewest = int(pointer.size());
    for (int shot = 0; shot < 3 || (fewest > 0 && shot < 40); ++shot) {
        usleep(250 * 1000);
        fewest = std::min(fewest, PointerPixelsShown(before, Shot(output.name), pointer));
    }
    Keep(Shot(output.name), "pointer-hidden");
    EXPECT_EQ(fewest, 0) << "the pointer shows over the saver";
    EXPECT_EQ(WaitForExit(0), -1) << "the saver ended by itself";
}

TEST_F(SwaySaverE2E, APointerThatComesAndGoesWithinThreePixelsKeepsIt) {
    test_support::TemporaryStore store(kCraftOverStars);
    StartSaver(store);
    // Each run of the client is a pointer device plugged in, moved a pixel and unplugged: the
    // saver loses the pointer right after the move. Where it stood last still counts.
    for (int i = 0; i < 4; ++i) {
        Pointer({"move", i % 2 == 0 ? "1" : "-1", "0"});
        usleep(150 * 1000);
    }
    usleep(300 * 1000);
    ASSERT_EQ(WaitForExit(0), -1) << "moves of a pixel ended the saver";
    Pointer({"move", "4", "0"});
    EXPECT_EQ(WaitForExit(5000), 0) << "4 pixels did not end the saver";
}

TEST_F(SwaySaverE2E, AButtonEndsIt) {
    test_support::TemporaryStore store(kCraftOverStars);
    StartSaver(store);
    Pointer({"click", "272"});
    EXPECT_EQ(WaitForExit(5000), 0);
}

// The first output at scale 2: the scene is drawn in its device pixels, not at half the size and
// enlarged by sway (which repeats pixels, with the nearest filter set here, so that such a
// picture would be made of 2 x 2 blocks of one colour throughout).
class SwayHiDpiE2E : public SwayE2E {};

TEST_F(SwayHiDpiE2E, AtScaleTwoTheSceneIsDrawnInDevicePixels) {
    StartSway(test_support::TwoOutputs(2), "output HEADLESS-1 scale_filter nearest");
    test_support::TemporaryStore store(kCraftOverStars);
    StartProgram(store, {"/s"});
    const test_support::SwayOutput& output = sway->outputs()[0];
    ASSERT_TRUE(WaitUntilCovered(output, 10000));
    usleep(300 * 1000);
    const Image shot = Shot(output.name);
    Keep(shot, "saver-scale-2");
    ASSERT_EQ(shot.width, 800);
    ASSERT_EQ(shot.height, 500);
    EXPECT_EQ(CountColour(shot, output.background), 0) << "the desktop shows through";
    int mixed = 0;
    for (int y = 0; y + 1 < shot.height; y += 2) {
        for (int x = 0; x + 1 < shot.width; x += 2) {
            const std::uint32_t p = shot.At(x, y);
            mixed += shot.At(x + 1, y) != p || shot.At(x, y + 1) != p || shot.At(x + 1, y + 1) != p;
        }
    }
    // Craft edges and single-pixel stars split blocks; an enlarged picture splits none.
    EXPECT_GT(mixed, 1000) << mixed << " blocks of 2 x 2 hold two colours";
}

}  // namespace
