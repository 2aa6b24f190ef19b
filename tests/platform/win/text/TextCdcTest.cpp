// The framework's text members: CFont with CDC selection and restoring, and the CString forms.
#include <gtest/gtest.h>

#include "gfx/Display.h"
#include "platform/afx/CBitmap.h"
#include "platform/afx/CDC.h"
#include "platform/afx/CFont.h"
#include "platform/win/text/FontObject.h"
#include "tests/support/TestSupport.h"

namespace {

class TextCdc : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dc.CreateCompatibleDC(nullptr));
        CDC* screen = CDC::FromHandle(GetDC(nullptr));
        ASSERT_TRUE(m_bitmap.CreateCompatibleBitmap(screen, 120, 30));
        ReleaseDC(nullptr, screen->m_hDC);
        m_oldBitmap = m_dc.SelectObject(&m_bitmap);
        m_dc.PatBlt(0, 0, 120, 30, WHITENESS);
    }
    void TearDown() override { m_dc.SelectObject(m_oldBitmap); }
    int Ink() {
        int n = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x) n += m_dc.GetPixel(x, y) != RGB(255, 255, 255);
        return n;
    }

    test_support::HeadlessScreen m_screen{320, 240};
    CDC m_dc;
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
};

TEST_F(TextCdc, SelectingAFontAndItsPredecessorBackRestoresTheContext) {
    TEXTMETRIC before{};
    ASSERT_TRUE(m_dc.GetTextMetrics(&before));
    CFont big;
    ASSERT_TRUE(big.CreateFont(-30, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                               "MS Sans Serif"));
    EXPECT_FALSE(big.CreateFont(-30, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                "MS Sans Serif"));
    CFont* previous = m_dc.SelectObject(&big);
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->m_hObject, win::text::DefaultFont());
    TEXTMETRIC during{};
    m_dc.GetTextMetrics(&during);
    EXPECT_GT(during.tmHeight, before.tmHeight);
    EXPECT_EQ(m_dc.SelectObject(previous), &big);
    TEXTMETRIC after{};
    m_dc.GetTextMetrics(&after);
    EXPECT_EQ(after.tmHeight, before.tmHeight);
    // No longer selected, the font goes with its wrapper.
    const HFONT handle = big;
    EXPECT_TRUE(big.DeleteObject());
    EXPECT_EQ(win::text::FindFontObject(handle), nullptr);
}

TEST_F(TextCdc, StringFormsUseTheWholeStringAndMatchTheCountedForms) {
    const CString label("&Bounce");
    RECT r{0, 0, 0, 0};
    const int height = m_dc.DrawText(label, &r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(CSize(r.right, height), m_dc.GetTextExtent("Bounce", 6));
    EXPECT_EQ(m_dc.GetTextExtent(CString("Wrap")), m_dc.GetTextExtent("Wrap", 4));

    m_dc.SetBkMode(TRANSPARENT);
    EXPECT_TRUE(m_dc.TextOut(2, 2, CString("Wrap")));
    const int ink = Ink();
    EXPECT_GT(ink, 10);
    m_dc.PatBlt(0, 0, 120, 30, WHITENESS);
    m_dc.TextOut(2, 2, "Wrap", 2);
    EXPECT_LT(Ink(), ink);
}

}  // namespace
