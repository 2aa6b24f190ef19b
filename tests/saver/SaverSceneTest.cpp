// The scene set-up: craft types, frames, positions and velocities drawn from a known seed in
// their fixed order, the backdrop, the merged palette and the bounds on stored counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "gfx/Display.h"
#include "platform/afx/CPalette.h"
#include "platform/win/WinGdi.h"
#include "saver/SavedSettings.h"
#include "saver/SaverWnd.h"
#include "sprites/Sprite.h"
#include "tests/saver/SaverTestSupport.h"

namespace {

using saver_test::ReferenceDraws;

struct StoredSetting {
    const char* name;
    int value;
};

// What one full-screen craft should be after the set-up.
struct ExpectedCraft {
    int type;  // sheet 1 to 4
    int frame;
    CPoint pos;
    CSize velocity;
};

class SaverSceneTest : public saver_test::SaverFixture {
protected:
    void Store(std::initializer_list<StoredSetting> values) {
        for (const StoredSetting& s : values) app.Store(s.name, s.value);
    }

    // A scene window without a parent: the full-screen scene.
    CSaverWnd* CreateFullScreenScene(int width = kScreenWidth, int height = kScreenHeight) {
        auto* wnd = new CSaverWnd(TRUE);
        EXPECT_TRUE(wnd->CreateSpriteWnd(WS_EX_TOPMOST, WS_POPUP | WS_VISIBLE,
                                         CRect(0, 0, width, height), nullptr));
        windowsToDestroy.push_back(wnd->m_hWnd);
        return wnd;
    }

    // The preview inside a window of another program, created by the preview mode's function.
    CSaverWnd* CreatePreviewScene(int width, int height, std::uint32_t parentColour = 0x203040) {
        backend::NativeId parent =
            screen.backend().CreateForeignWindow(20, 30, width, height, parentColour);
        HWND hParent = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(parent));
        EXPECT_TRUE(CreatePreviewWindowForTest(hParent));
        auto* wnd = static_cast<CSaverWnd*>(app.m_pMainWnd);
        if (wnd != nullptr) windowsToDestroy.push_back(wnd->m_hWnd);
        return wnd;
    }

    BOOL CreatePreviewWindowForTest(HWND hParent);

    static CMyBitmap256* Sheet(CSaverWnd* wnd, int type) {
        CMyBitmap256* sheets[] = {&wnd->m_bmpCraft1, &wnd->m_bmpCraft2, &wnd->m_bmpCraft3,
                                  &wnd->m_bmpCraft4};
        return sheets[type - 1];
    }

    // Replays the draws of `count` craft with the given types enabled (none: type 1, frame 0).
    std::vector<ExpectedCraft> ReplayCraft(CSaverWnd* wnd, ReferenceDraws& draw, int count,
                                           std::set<int> enabled, int width = kScreenWidth,
                                           int height = kScreenHeight) {
        std::vector<ExpectedCraft> craft;
        for (int i = 0; i < count; ++i) {
            ExpectedCraft c{1, 0, {}, {}};
            if (!enabled.empty()) {
                do {
                    c.type = draw(1, 4);
                } while (!enabled.count(c.type));
                c.frame = draw(0, 7);
            }
            CSize size = Sheet(wnd, c.type)->GetFrameSize();
            int y = draw(0, std::max(0, height - int(size.cy)));
            int x = draw(0, std::max(0, width - int(size.cx)));
            c.pos = CPoint(x, y);
            int vy = draw(-3, 3);
            int vx = draw(-3, 3);
            c.velocity = CSize(vx, vy);
            craft.push_back(c);
        }
        return craft;
    }

    void ExpectCraft(CSaverWnd* wnd, const std::vector<ExpectedCraft>& expected) {
        ASSERT_EQ(wnd->m_sprites.GetSize(), int(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            CSprite* s = wnd->m_sprites.GetSprite(int(i));
            const ExpectedCraft& e = expected[i];
            EXPECT_EQ(s->GetBitmap(), Sheet(wnd, e.type)) << "craft " << i;
            EXPECT_EQ(s->GetFrame(), e.frame) << "craft " << i;
            EXPECT_EQ(s->m_ptPos, e.pos) << "craft " << i;
            EXPECT_EQ(s->GetVelocity(), e.velocity) << "craft " << i;
            EXPECT_EQ(s->m_size, Sheet(wnd, e.type)->GetFrameSize()) << "craft " << i;
        }
    }

    // Pixels of the screen that are not black outside every craft's rectangle.
    int LitPixelsOutsideCraft(CSaverWnd* wnd) {
        std::vector<std::uint32_t> shot = screen.backend().Screenshot();
        int lit = 0;
        for (int y = 0; y < kScreenHeight; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                bool inCraft = false;
                for (int i = 0; i < int(wnd->m_sprites.GetSize()) && !inCraft; ++i) {
                    inCraft = PtInRect(&wnd->m_sprites.GetSprite(i)->m_rect, POINT{x, y});
                }
                if (!inCraft && (shot[std::size_t(y) * kScreenWidth + x] & 0xFFFFFF) != 0) ++lit;
            }
        }
        return lit;
    }
};

}  // namespace

#include "app/RunModes.h"

namespace {

// The parent is checked before it is wrapped, as StartPreview does. When a preview test runs
// first, that also makes the window table exist before CWnd's map of temporary wrappers, so the
// map is destroyed first at exit: its wrappers' destructors look their handles up in the table.
BOOL SaverSceneTest::CreatePreviewWindowForTest(HWND hParent) {
    return ::IsWindow(hParent) && CreatePreviewWindow(app, CWnd::FromHandle(hParent));
}

TEST_F(SaverSceneTest, NothingStoredGivesOneTypeOneCraftInFrameZeroOnBlack) {
    CSaverWnd* wnd = CreateFullScreenScene();
    const int programNext = std::rand();
    ReferenceDraws draw(kSeed);
    ExpectCraft(wnd, ReplayCraft(wnd, draw, 1, {}));
    EXPECT_EQ(programNext, ReferenceDraws::Next()) << "no star was drawn";
    EXPECT_TRUE(wnd->m_bBounce);
    EXPECT_TRUE(wnd->m_bSceneReady);
    EXPECT_EQ(g_pActiveSpriteWnd, wnd);

    saver_test::DrainMessages();
    EXPECT_EQ(LitPixelsOutsideCraft(wnd), 0);
    // The craft itself shows.
    CSprite* craft = wnd->m_sprites.GetSprite(0);
    std::vector<std::uint32_t> shot = screen.backend().Screenshot();
    int craftPixels = 0;
    for (int y = craft->m_rect.top; y < craft->m_rect.bottom; ++y)
        for (int x = craft->m_rect.left; x < craft->m_rect.right; ++x)
            if ((shot[std::size_t(y) * kScreenWidth + x] & 0xFFFFFF) != 0) ++craftPixels;
    EXPECT_GT(craftPixels, 0);
}

struct TypeCase {
    const char* name;
    std::vector<StoredSetting> stored;
    int count;
    std::set<int> enabled;
};

class SaverSceneTypeTest : public SaverSceneTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(SaverSceneTypeTest, CraftFollowTheSeededDraws) {
    const TypeCase& c = GetParam();
    for (const StoredSetting& s : c.stored) app.Store(s.name, s.value);
    CSaverWnd* wnd = CreateFullScreenScene();
    const int programNext = std::rand();
    ReferenceDraws draw(kSeed);
    std::vector<ExpectedCraft> expected = ReplayCraft(wnd, draw, c.count, c.enabled);
    ExpectCraft(wnd, expected);
    EXPECT_EQ(programNext, ReferenceDraws::Next()) << "no draw beyond the craft's";
    for (const ExpectedCraft& e : expected) {
        EXPECT_TRUE(c.enabled.empty() ? e.type == 1 : c.enabled.count(e.type) == 1);
        EXPECT_GE(e.pos.x, 0);
        EXPECT_GE(e.pos.y, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Types, SaverSceneTypeTest,
    ::testing::Values(
        TypeCase{"OnlyType3", {{"UfoCount", 12}, {"Type3", 1}}, 12, {3}},
        TypeCase{"Type2AndType4", {{"UfoCount", 40}, {"Type2", 1}, {"Type4", 1}}, 40, {2, 4}},
        TypeCase{"AllTypes",
                 {{"UfoCount", 20}, {"Type1", 1}, {"Type2", 1}, {"Type3", 1}, {"Type4", 1}},
                 20,
                 {1, 2, 3, 4}},
        TypeCase{"NoTypeFiveCraft", {{"UfoCount", 5}, {"Type1", 0}}, 5, {}},
        TypeCase{"CountZero", {{"UfoCount", 0}, {"Type1", 1}}, 0, {}},
        TypeCase{"CountNegative", {{"UfoCount", -7}, {"Type1", 1}}, 0, {}},
        TypeCase{"CountAboveBound",
                 {{"UfoCount", 0x7FFFFFFF}},
                 settings::scene_bound::kMaxUfoCount,
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaverSceneTest, TwoEnabledTypesBothAppear) {
    Store({{"UfoCount", 40}, {"Type2", 1}, {"Type4", 1}});
    CSaverWnd* wnd = CreateFullScreenScene();
    int type2 = 0, type4 = 0;
    for (int i = 0; i < int(wnd->m_sprites.GetSize()); ++i) {
        CMyBitmap256* sheet = wnd->m_sprites.GetSprite(i)->GetBitmap();
        type2 += sheet == &wnd->m_bmpCraft2;
        type4 += sheet == &wnd->m_bmpCraft4;
    }
    EXPECT_EQ(type2 + type4, 40);
    EXPECT_GT(type2, 5);
    EXPECT_GT(type4, 5);
}

TEST_F(SaverSceneTest, StarsAreDrawnAfterTheCraftThreeDrawsEach) {
    Store({{"UfoCount", 2}, {"Type1", 1}, {"Background", 1}, {"Stars", 250}});
    CSaverWnd* wnd = CreateFullScreenScene();
    const int programNext = std::rand();
    ReferenceDraws draw(kSeed);
    ExpectCraft(wnd, ReplayCraft(wnd, draw, 2, {1}));
    draw.Skip(3 * 250);
    EXPECT_EQ(programNext, ReferenceDraws::Next());
    saver_test::DrainMessages();
    EXPECT_GT(LitPixelsOutsideCraft(wnd), 0) << "stars show on the black sky";
}

TEST_F(SaverSceneTest, StoredStarCountIsBounded) {
    Store({{"UfoCount", 0}, {"Background", 1}, {"Stars", -1}});  // 4294967295 unsigned
    CreateFullScreenScene();
    const int programNext = std::rand();
    ReferenceDraws draw(kSeed);
    draw.Skip(3 * int(settings::scene_bound::kMaxStars));
    EXPECT_EQ(programNext, ReferenceDraws::Next());
}

TEST_F(SaverSceneTest, MovementSettingChoosesWrapping) {
    Store({{"Movement", 1}});
    EXPECT_FALSE(CreateFullScreenScene()->m_bBounce);
}

TEST_F(SaverSceneTest, DesktopCopyShowsTheScreenAsItWas) {
    std::fill(screen.backend().Desktop().begin(), screen.backend().Desktop().end(), 0x336699u);
    Store({{"UfoCount", 0}, {"Background", 0}, {"Stars", 500}});
    CSaverWnd* wnd = CreateFullScreenScene();
    const int programNext = std::rand();
    EXPECT_EQ(programNext, ReferenceDraws(kSeed).Next()) << "no star on a desktop copy";
    saver_test::DrainMessages();
    std::vector<std::uint32_t> shot = screen.backend().Screenshot();
    EXPECT_EQ(shot[0] & 0xFFFFFF, 0x336699u);
    EXPECT_EQ(shot[shot.size() / 2] & 0xFFFFFF, 0x336699u);
    EXPECT_EQ(shot.back() & 0xFFFFFF, 0x336699u);
    (void)wnd;
}

TEST_F(SaverSceneTest, WindowSmallerThanACraftStartsItAtTheOrigin) {
    Store({{"UfoCount", 3}, {"Type4", 1}});
    CSaverWnd* wnd = CreateFullScreenScene(20, 10);
    ASSERT_EQ(wnd->m_sprites.GetSize(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(wnd->m_sprites.GetSprite(i)->m_ptPos, CPoint(0, 0));
    // It animates without harm.
    for (int i = 0; i < 20; ++i) wnd->SendMessage(WM_TIMER, CSaverWnd::kAnimationTimer, 0);
    EXPECT_TRUE(::IsWindow(wnd->m_hWnd));
}

TEST_F(SaverSceneTest, PreviewCentresOneCraftMovingRightAndDown) {
    Store({{"UfoCount", 9}, {"Type3", 1}});  // neither plays a part in the preview
    CSaverWnd* wnd = CreatePreviewScene(100, 75);
    ASSERT_NE(wnd, nullptr);
    ASSERT_EQ(wnd->m_sprites.GetSize(), 1);
    CSprite* craft = wnd->m_sprites.GetSprite(0);
    EXPECT_EQ(craft->m_size, CSize(30, 20)) << "the shipped preview craft";
    EXPECT_EQ(craft->m_ptPos,
              CPoint(100 / 2 - craft->m_size.cx / 2, 75 / 2 - craft->m_size.cy / 2));
    EXPECT_EQ(craft->m_ptPos, CPoint(35, 27));
    EXPECT_EQ(craft->GetVelocity(), CSize(2, 1));
    EXPECT_EQ(craft->GetBitmap(), &wnd->m_bmpCraft1);
    CRect client;
    wnd->GetClientRect(&client);
    EXPECT_EQ(client, CRect(0, 0, 100, 75));
    const int programNext = std::rand();
    EXPECT_EQ(programNext, ReferenceDraws(kSeed).Next()) << "no random draw";

    wnd->SendMessage(WM_TIMER, CSaverWnd::kAnimationTimer, 0);
    EXPECT_EQ(craft->m_ptPos, CPoint(37, 28));
}

TEST_F(SaverSceneTest, PreviewDrawsAFifthOfTheStars) {
    const struct {
        int stored;
        int drawn;
    } cases[] = {{4, 0}, {250, 50}, {1000, 200}};
    for (const auto& c : cases) {
        app.Store("Stars", c.stored);
        CSaverWnd* wnd = CreatePreviewScene(100, 75);
        ASSERT_NE(wnd, nullptr);
        const int programNext = std::rand();
        ReferenceDraws draw(kSeed);
        draw.Skip(3 * c.drawn);
        EXPECT_EQ(programNext, ReferenceDraws::Next()) << c.stored << " stored";
        ::DestroyWindow(wnd->m_hWnd);
        saver_test::DrainMessages();
    }
}

TEST_F(SaverSceneTest, PreviewDesktopCopyShowsTheParent) {
    Store({{"Background", 0}});
    CSaverWnd* wnd = CreatePreviewScene(100, 75, 0x408020);
    ASSERT_NE(wnd, nullptr);
    saver_test::DrainMessages();
    std::vector<std::uint32_t> shot = screen.backend().Screenshot();
    // The parent lies at (20, 30); its top-left corner is away from the centred craft.
    EXPECT_EQ(shot[std::size_t(32) * kScreenWidth + 22] & 0xFFFFFF, 0x408020u);
}

// The merged palette: the system's static colours and black entries from the system palette,
// every other entry the first sheet's colour marked not to collapse.
class SaverPaletteTest : public SaverSceneTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override { gfx::Display::Reset(GetParam()); }
    void TearDown() override { gfx::Display::Reset(32); }
};

TEST_P(SaverPaletteTest, MergesTheSheetPaletteWithTheSystemPalette) {
    CSaverWnd* wnd = CreateFullScreenScene();
    ASSERT_NE(wnd->m_pPalette, nullptr);
    ASSERT_NE(wnd->m_bmpCraft1.m_pPalette, nullptr);
    PALETTEENTRY merged[256], sheet[256], system[256];
    ASSERT_EQ(wnd->m_pPalette->GetPaletteEntries(0, 256, merged), 256u);
    wnd->m_bmpCraft1.m_pPalette->GetPaletteEntries(0, 256, sheet);
    HDC hdc = ::GetDC(wnd->m_hWnd);
    ::GetSystemPaletteEntries(hdc, 0, 256, system);
    ::ReleaseDC(wnd->m_hWnd, hdc);
    int kept = 0;
    for (int i = 0; i < 256; ++i) {
        const PALETTEENTRY& m = merged[i];
        const PALETTEENTRY& s = sheet[i];
        bool fromSystem = i < 10 || i > 245 || (s.peRed == 0 && s.peGreen == 0 && s.peBlue == 0);
        if (fromSystem) {
            EXPECT_EQ(m.peRed, system[i].peRed) << i;
            EXPECT_EQ(m.peGreen, system[i].peGreen) << i;
            EXPECT_EQ(m.peBlue, system[i].peBlue) << i;
        } else {
            ++kept;
            EXPECT_EQ(m.peRed, s.peRed) << i;
            EXPECT_EQ(m.peGreen, s.peGreen) << i;
            EXPECT_EQ(m.peBlue, s.peBlue) << i;
            EXPECT_EQ(m.peFlags, PC_NOCOLLAPSE) << i;
        }
    }
    EXPECT_GT(kept, 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, SaverPaletteTest, ::testing::Values(8, 32));

}  // namespace
