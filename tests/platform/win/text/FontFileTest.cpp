// Font files on Linux: face lookup through fontconfig, files FreeType cannot read, and what
// happens when no font can be found.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/win/WinGdi.h"
#include "platform/win/WinUser.h"
#include "platform/win/text/FontCache.h"
#include "platform/win/text/FontFace.h"
#include "platform/win/text/FontLocator.h"

namespace {

TEST(FontLocator, DialogFacesAskForThePinnedFaceThenTheSansSerifAlias) {
    using win::text::FontLocator;
    for (const char* face : {"MS Sans Serif", "ms shell dlg", ""}) {
        EXPECT_EQ(FontLocator::FamilyFor(face), "DejaVu Sans") << face;
        EXPECT_EQ(FontLocator::FallbackFamilyFor(face), "sans-serif") << face;
    }
    EXPECT_EQ(FontLocator::FamilyFor("DejaVu Serif"), "DejaVu Serif");
    EXPECT_EQ(FontLocator::FallbackFamilyFor("DejaVu Serif"), "");
}

TEST(FontLocator, FindsAScalableFileForTheDialogFace) {
    win::text::FontFile file;
    std::string error;
    ASSERT_TRUE(
        win::text::FontLocator::System().Locate({"MS Sans Serif", FW_NORMAL, false}, &file, &error))
        << error;
    std::ifstream in(file.path, std::ios::binary);
    EXPECT_TRUE(in.good()) << file.path;
    EXPECT_FALSE(file.emboldened);

    win::text::FontFile bold;
    ASSERT_TRUE(
        win::text::FontLocator::System().Locate({"MS Sans Serif", FW_BOLD, false}, &bold, &error));
    EXPECT_TRUE(bold.path != file.path || bold.emboldened)
        << "bold must differ from the regular face";
}

// A fontconfig configuration that lists no font directory at all.
std::string EmptyFontConfig() {
    const std::string path = ::testing::TempDir() + "/orvandel-no-fonts.conf";
    std::ofstream(path)
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>"
           "<cachedir>" +
               ::testing::TempDir() + "/orvandel-fc-cache</cachedir></fontconfig>\n";
    return path;
}

// A fontconfig configuration over the given font folders whose sans-serif alias prefers
// Liberation Sans, as a user's own preference may.
std::string LiberationPreferringConfig(const std::string& name,
                                       const std::vector<std::string>& folders) {
    const std::string path = ::testing::TempDir() + "/" + name;
    std::ofstream out(path);
    out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>";
    for (const std::string& folder : folders) out << "<dir>" << folder << "</dir>";
    out << "<alias><family>sans-serif</family><prefer><family>Liberation Sans</family></prefer>"
           "</alias><cachedir>"
        << ::testing::TempDir() << "/orvandel-fc-cache</cachedir></fontconfig>\n";
    return path;
}

TEST(FontLocator, ThePinnedFaceWinsOverAPreferenceAndIsReplacedOnlyWhenMissing) {
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu";
    const std::string liberation = "/usr/share/fonts/truetype/liberation";
    if (!std::ifstream(dejavu + "/DejaVuSans.ttf") ||
        !std::ifstream(liberation + "/LiberationSans-Regular.ttf"))
        GTEST_SKIP() << "DejaVu Sans or Liberation Sans is not installed";
    win::text::FontFile file;
    std::string error;

    win::text::FontLocator both(
        LiberationPreferringConfig("orvandel-both.conf", {dejavu, liberation}));
    ASSERT_TRUE(both.Locate({"sans-serif", FW_NORMAL, false}, &file, &error)) << error;
    EXPECT_NE(file.path.find("LiberationSans-Regular"), std::string::npos) << file.path;
    ASSERT_TRUE(both.Locate({"MS Sans Serif", FW_NORMAL, false}, &file, &error)) << error;
    EXPECT_NE(file.path.find("DejaVuSans.ttf"), std::string::npos) << file.path;
    ASSERT_TRUE(both.Locate({"MS Sans Serif", FW_BOLD, false}, &file, &error)) << error;
    EXPECT_NE(file.path.find("DejaVuSans-Bold"), std::string::npos) << file.path;

    win::text::FontLocator without(
        LiberationPreferringConfig("orvandel-liberation.conf", {liberation}));
    ASSERT_TRUE(without.Locate({"MS Sans Serif", FW_NORMAL, false}, &file, &error)) << error;
    EXPECT_NE(file.path.find("LiberationSans-Regular"), std::string::npos) << file.path;
}

TEST(FontLocator, ReportsAFontThatCannotBeFound) {
    win::text::FontLocator nothing(EmptyFontConfig());
    win::text::FontFile file;
    std::string error;
    // The message names the face this system lacks and, for the dialogs' face, its package.
    struct Case {
        const char* face;
        const char* named;
        bool package;
    } cases[] = {
        {"MS Sans Serif", "\"DejaVu Sans\"", true},
        {"", "\"DejaVu Sans\"", true},
        {"MS Shell Dlg", "\"DejaVu Sans\"", true},
        {"Courier New", "\"Courier New\"", false},
    };
    for (const Case& c : cases) {
        error.clear();
        EXPECT_FALSE(nothing.Locate({c.face, FW_NORMAL, false}, &file, &error)) << c.face;
        EXPECT_EQ(error.rfind(std::string("no font found for ") + c.named, 0), 0u) << error;
        EXPECT_EQ(error.find("fonts-dejavu-core") != std::string::npos, c.package) << error;
        if (*c.face && c.package) {
            EXPECT_EQ(error.find(c.face), std::string::npos) << error;
        }
    }

    win::text::FontLocator unreadable(::testing::TempDir() + "/no-such-dir/fonts.conf");
    EXPECT_FALSE(unreadable.Locate({"Anything", FW_NORMAL, false}, &file, &error));
}

TEST(FontFace, ReportsAFileThatIsNoFont) {
    const std::string path = ::testing::TempDir() + "/orvandel-not-a-font.ttf";
    std::ofstream(path) << "this is not a font";
    std::string error;
    EXPECT_EQ(win::text::FontFace::Open({path, 0, false, false}, -11, &error), nullptr);
    EXPECT_NE(error.find(path), std::string::npos) << error;
}

TEST(FontCreationDeathTest, AMissingFontEndsTheProgramWithOneLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static win::text::FontLocator nothing(EmptyFontConfig());
            win::text::FontCache::Instance().UseLocator(&nothing);
            CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                       "MS Sans Serif");
        },
        ::testing::ExitedWithCode(1),
        "orvandel: no font found for \"DejaVu Sans\" \\(install the package fonts-dejavu-core\\)");
}

TEST(FontCreationDeathTest, AMessageBoxWithoutAFontEndsTheProgramWithOneLine) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static win::text::FontLocator nothing(EmptyFontConfig());
            win::text::FontCache::Instance().UseLocator(&nothing);
            MessageBox(nullptr, "Please enter an integer.", "Orvandel", MB_OK);
        },
        ::testing::ExitedWithCode(1), "^orvandel: no font found for \"DejaVu Sans\"[^\n]*\n$");
}

}  // namespace
