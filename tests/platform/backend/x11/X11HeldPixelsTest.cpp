// A window buffer someone still holds outlives what the backend does with the window: another
// client destroys the window's parent, the window is resized, or the backend closes the display.
// The holder keeps writing and reading its pixels (the sanitizer build reports a write to freed
// memory, and a released shared segment faults), on both present paths.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/backend/Backend.h"
#include "tests/platform/backend/x11/X11TestFixture.h"

namespace {

using backend::BRect;
using backend::Event;
using backend::EventType;
using backend::NativeId;
using backend::PixelBuffer;
using backend::WindowSpec;
using x11_test::Fill;
using x11_test::Pattern;
using x11_test::WaitFor;
using x11_test::WaitForType;
using x11_test::X11BackendTest;

enum class Loss { ParentDestroyed, ResizedThenParentDestroyed, BackendClosed };

struct HeldCase {
    const char* name;
    Loss loss;
    bool sharedMemory;
};

class X11HeldPixels : public X11BackendTest, public ::testing::WithParamInterface<HeldCase> {};

// Every pixel written with one pattern reads back as written.
int Mismatches(const PixelBuffer& held, int seed) {
    Fill(held, [&](int x, int y) { return Pattern(x, y, seed); });
    int wrong = 0;
    for (int y = 0; y < held.height; ++y)
        for (int x = 0; x < held.width; ++x)
            wrong += held.pixels[std::size_t(y) * std::size_t(held.stride) + std::size_t(x)] !=
                     Pattern(x, y, seed);
    return wrong;
}

TEST_P(X11HeldPixels, StayValidWhileHeld) {
    const HeldCase& c = GetParam();
    auto host = Open();  // another client, whose window holds ours
    auto backend = Open(c.sharedMemory);
    ASSERT_TRUE(host && backend);
    const NativeId parent = ShowTopLevel(*host, {100, 80, 240, 180}, "host");
    WindowSpec request;
    request.width = 240;
    request.height = 180;
    request.foreignParent = parent;
    const NativeId child = backend->CreateWindow(request);
    ASSERT_NE(child, 0u);
    backend->ShowWindow(child, true);
    ASSERT_TRUE(WaitForType(*backend, EventType::Expose, child));

    std::vector<PixelBuffer> held{backend->WindowBuffer(child)};
    ASSERT_NE(held[0].pixels, nullptr);
    if (c.loss == Loss::ResizedThenParentDestroyed) {
        backend->MoveWindow(child, 0, 0, 320, 200);
        held.push_back(backend->WindowBuffer(child));
        ASSERT_EQ(held[1].width, 320);
        ASSERT_NE(held[1].pixels, held[0].pixels);
    }
    if (c.loss == Loss::BackendClosed) {
        backend.reset();
    } else {
        host->DestroyWindow(parent);
        host->Flush();
        ASSERT_TRUE(WaitForType(*backend, EventType::Destroyed, child));
        EXPECT_EQ(backend->WindowBuffer(child).pixels, nullptr) << "the window is forgotten";
    }
    for (std::size_t i = 0; i < held.size(); ++i)
        EXPECT_EQ(Mismatches(held[i], int(i) + 1), 0) << "buffer " << i;
    held.clear();  // the last holder lets go: with the display closed, without a word to it
    if (backend) {
        const BRect all{0, 0, 240, 180};
        backend->Present(child, &all, 1);  // a vanished window's present is harmless
        backend->Flush();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, X11HeldPixels,
    ::testing::Values(
        HeldCase{"ParentDestroyedShared", Loss::ParentDestroyed, true},
        HeldCase{"ParentDestroyedPlain", Loss::ParentDestroyed, false},
        HeldCase{"ResizedThenParentDestroyedShared", Loss::ResizedThenParentDestroyed, true},
        HeldCase{"ResizedThenParentDestroyedPlain", Loss::ResizedThenParentDestroyed, false},
        HeldCase{"BackendClosedShared", Loss::BackendClosed, true},
        HeldCase{"BackendClosedPlain", Loss::BackendClosed, false}),
    [](const ::testing::TestParamInfo<HeldCase>& info) { return info.param.name; });

}  // namespace
