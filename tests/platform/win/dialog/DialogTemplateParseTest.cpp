// The dialog manager's template reader over the program's two templates, and over damaged copies.
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/WinResource.h"
#include "platform/win/dialog/DialogTemplate.h"

namespace {

TEST(DialogTemplateParse, ReadsTheExtendedSettingsTemplate) {
    auto t = win::ParseDialogTemplate(win::ResourceBytes(RT_DIALOG_ID, 130));
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->title, "Orvandel Settings");
    EXPECT_EQ(t->pointSize, 8);
    EXPECT_EQ(t->face, "MS Sans Serif");
    EXPECT_EQ(t->cx, 300);
    EXPECT_EQ(t->cy, 185);
    ASSERT_EQ(t->items.size(), 23u);
    // First, a middle and the last control, with their classes resolved from atoms and names.
    EXPECT_EQ(t->items[0].id, 1005);
    EXPECT_EQ(t->items[0].className, "Button");
    EXPECT_EQ(t->items[0].text, "&Velkor Sports Model");
    EXPECT_EQ(t->items[3].className, "Edit");
    EXPECT_EQ(t->items[6].className, "msctls_trackbar32");
    EXPECT_EQ(t->items[6].x, 188);
    EXPECT_EQ(t->items[6].cy, 20);
    EXPECT_EQ(t->items[22].id, 1012);
    EXPECT_EQ(t->items[22].className, "Static");
    EXPECT_EQ(t->items[13].id, -1);  // unnamed controls keep the id -1 of the extended form
}

TEST(DialogTemplateParse, ReadsTheStandardAboutTemplateWithUtf8Text) {
    auto t = win::ParseDialogTemplate(win::ResourceBytes(RT_DIALOG_ID, 100));
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->title, "About Saver");
    EXPECT_EQ(t->cx, 207);
    EXPECT_EQ(t->cy, 95);
    ASSERT_EQ(t->items.size(), 6u);
    EXPECT_EQ(t->items[0].text, "Orvandel V1.4");
    EXPECT_EQ(t->items[1].text, "\xC2\xA9 1996-1997 Brackwyn");
    EXPECT_EQ(t->items[2].id, 1);
    EXPECT_EQ(t->items[5].id, 1019);
}

TEST(DialogTemplateParse, RefusesEveryCopyCutShortInsideItsFields) {
    for (UINT id : {130u, 100u}) {
        auto bytes = win::ResourceBytes(RT_DIALOG_ID, id);
        ASSERT_GT(bytes.size(), 4u);
        // The last three bytes may be padding after the final control.
        for (std::size_t n = 0; n + 3 < bytes.size(); ++n) {
            EXPECT_FALSE(win::ParseDialogTemplate(bytes.first(n)).has_value())
                << "template " << id << " cut to " << n << " bytes";
        }
    }
}

TEST(DialogTemplateParse, RefusesAnUnknownControlClassNumber) {
    auto bytes = win::ResourceBytes(RT_DIALOG_ID, 100);
    std::vector<BYTE> copy(bytes.begin(), bytes.end());
    // The about box's first control is a static: class atom 0x0082 after the 0xFFFF marker.
    bool patched = false;
    for (std::size_t i = 0; i + 3 < copy.size(); ++i) {
        if (copy[i] == 0xFF && copy[i + 1] == 0xFF && copy[i + 2] == 0x82 && copy[i + 3] == 0) {
            copy[i + 2] = 0x99;
            patched = true;
            break;
        }
    }
    ASSERT_TRUE(patched);
    EXPECT_FALSE(win::ParseDialogTemplate(copy).has_value());
}

TEST(DialogTemplateParse, LoadsTemplatesByIdAndNothingForAMissingOne) {
    EXPECT_TRUE(win::LoadDialogTemplate(130).has_value());
    EXPECT_FALSE(win::LoadDialogTemplate(131).has_value());
}

}  // namespace
