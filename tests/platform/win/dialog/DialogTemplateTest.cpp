// The two dialog templates as compiled into the program: the settings dialog (130, extended form)
// and the about box (100, standard form), control by control in template order.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/win/WinResource.h"

namespace {

constexpr DWORD kWsPopup = 0x80000000, kWsChild = 0x40000000, kWsVisible = 0x10000000,
                kWsDisabled = 0x08000000, kWsCaption = 0x00C00000, kWsBorder = 0x00800000,
                kWsSysMenu = 0x00080000, kWsGroup = 0x00020000, kWsTabStop = 0x00010000;
constexpr DWORD kDsSetFont = 0x40, kDsModalFrame = 0x80;
constexpr DWORD kWsExTransparent = 0x20;
constexpr DWORD kBsPushButton = 0, kBsDefPushButton = 1, kBsAutoCheckBox = 3, kBsGroupBox = 7,
                kBsAutoRadioButton = 9;
constexpr DWORD kEsAutoHScroll = 0x80, kSsLeft = 0, kSsCenter = 1, kSsBlackFrame = 7,
                kSsNoPrefix = 0x80, kTbsAutoTicks = 1;
constexpr int kNoId = -1;

// Reads a template's fields in order, refusing to step past its end.
class TemplateReader {
public:
    explicit TemplateReader(std::span<const BYTE> bytes) : m_bytes(bytes) {}

    bool ok() const { return m_ok; }
    WORD U16() {
        if (!Need(2)) return 0;
        const WORD v = WORD(m_bytes[m_at] | (m_bytes[m_at + 1] << 8));
        m_at += 2;
        return v;
    }
    DWORD U32() { return U16() | (DWORD(U16()) << 16); }
    // A class, menu or title field: 0xFFFF and a number, or a terminated UTF-16 string.
    std::u16string SzOrOrd(WORD* number = nullptr) {
        const WORD first = U16();
        if (first == 0xFFFF) {
            const WORD n = U16();
            if (number) *number = n;
            return std::u16string{u'#', char16_t(n)};
        }
        std::u16string s;
        for (WORD c = first; c != 0 && m_ok; c = U16()) s.push_back(char16_t(c));
        return s;
    }
    void AlignTo4() { m_at = (m_at + 3) & ~std::size_t(3); }
    void Skip(std::size_t n) {
        if (Need(n)) m_at += n;
    }
    bool AtEnd() const { return m_at >= m_bytes.size(); }

private:
    bool Need(std::size_t n) {
        if (m_at + n > m_bytes.size()) m_ok = false;
        return m_ok;
    }

    std::span<const BYTE> m_bytes;
    std::size_t m_at = 0;
    bool m_ok = true;
};

enum class Kind { Button, Edit, Static, Trackbar };

struct Control {
    int id;
    Kind kind;
    std::u16string text;
    int x, y, cx, cy;
    DWORD style;  // besides WS_CHILD and WS_VISIBLE, which every control of these dialogs has
    DWORD exStyle = 0;
    bool visible = true;
};

struct Dialog {
    DWORD style = 0, exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::u16string menu, windowClass, title;
    int pointSize = 0;
    std::u16string face;
    std::vector<Control> controls;
};

// The class of a control: the predefined classes as their atoms or by name, case ignored.
std::optional<Kind> KindOf(const std::u16string& name, WORD atom) {
    if (name.size() >= 1 && name[0] == u'#') {
        if (atom == 0x80) return Kind::Button;
        if (atom == 0x81) return Kind::Edit;
        if (atom == 0x82) return Kind::Static;
        return std::nullopt;
    }
    std::u16string lower;
    for (char16_t c : name) lower.push_back(c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c);
    if (lower == u"button") return Kind::Button;
    if (lower == u"edit") return Kind::Edit;
    if (lower == u"static") return Kind::Static;
    if (lower == u"msctls_trackbar32") return Kind::Trackbar;
    return std::nullopt;
}

std::optional<Dialog> ParseTemplate(std::span<const BYTE> bytes) {
    TemplateReader r(bytes);
    Dialog d;
    const WORD version = r.U16(), signature = r.U16();
    const bool extended = version == 1 && signature == 0xFFFF;
    int count = 0;
    if (extended) {
        r.U32();  // help id
        d.exStyle = r.U32();
        d.style = r.U32();
    } else {
        d.style = DWORD(version) | (DWORD(signature) << 16);
        d.exStyle = r.U32();
    }
    count = r.U16();
    d.x = SHORT(r.U16());
    d.y = SHORT(r.U16());
    d.cx = SHORT(r.U16());
    d.cy = SHORT(r.U16());
    d.menu = r.SzOrOrd();
    d.windowClass = r.SzOrOrd();
    d.title = r.SzOrOrd();
    if (d.style & kDsSetFont) {
        d.pointSize = r.U16();
        if (extended) {
            r.U16();    // weight
            r.Skip(2);  // italic, character set
        }
        d.face = r.SzOrOrd();
    }
    for (int i = 0; i < count && r.ok(); ++i) {
        r.AlignTo4();
        Control c{};
        if (extended) {
            r.U32();  // help id
            c.exStyle = r.U32();
            c.style = r.U32();
        } else {
            c.style = r.U32();
            c.exStyle = r.U32();
        }
        c.x = SHORT(r.U16());
        c.y = SHORT(r.U16());
        c.cx = SHORT(r.U16());
        c.cy = SHORT(r.U16());
        c.id = extended ? int(LONG(r.U32())) : int(SHORT(r.U16()));
        WORD atom = 0;
        const std::u16string cls = r.SzOrOrd(&atom);
        const auto kind = KindOf(cls, atom);
        if (!kind) return std::nullopt;
        c.kind = *kind;
        c.text = r.SzOrOrd();
        const WORD extra = r.U16();
        r.Skip(extra);
        if ((c.style & kWsChild) == 0) return std::nullopt;
        c.visible = (c.style & kWsVisible) != 0;
        c.style &= ~(kWsChild | kWsVisible);
        d.controls.push_back(c);
    }
    if (!r.ok()) return std::nullopt;
    return d;
}

std::string Narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out.push_back(c < 0x80 ? char(c) : '?');
    return out;
}

void ExpectControls(const Dialog& d, const std::vector<Control>& expected) {
    ASSERT_EQ(d.controls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Control& got = d.controls[i];
        const Control& want = expected[i];
        SCOPED_TRACE("control #" + std::to_string(i + 1) + " (" + Narrow(want.text) + ", id " +
                     std::to_string(want.id) + ")");
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.kind, want.kind);
        EXPECT_EQ(Narrow(got.text), Narrow(want.text));
        EXPECT_EQ(got.x, want.x);
        EXPECT_EQ(got.y, want.y);
        EXPECT_EQ(got.cx, want.cx);
        EXPECT_EQ(got.cy, want.cy);
        EXPECT_EQ(got.style, want.style) << std::hex << "style 0x" << got.style;
        EXPECT_EQ(got.exStyle, want.exStyle);
        EXPECT_EQ(got.visible, want.visible);
    }
}

constexpr DWORD kDialogStyle = kWsPopup | kWsCaption | kWsSysMenu | kDsModalFrame | kDsSetFont;

TEST(DialogTemplates, SettingsDialogMatchesItsLayout) {
    const auto d = ParseTemplate(win::ResourceBytes(RT_DIALOG_ID, 130));
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->style, kDialogStyle);
    EXPECT_EQ(d->cx, 300);
    EXPECT_EQ(d->cy, 185);
    EXPECT_TRUE(d->menu.empty());
    EXPECT_TRUE(d->windowClass.empty());
    EXPECT_EQ(d->title, u"Orvandel Settings");
    EXPECT_EQ(d->pointSize, 8);
    EXPECT_EQ(d->face, u"MS Sans Serif");

    using K = Kind;
    ExpectControls(
        *d,
        {
            {1005, K::Button, u"&Velkor Sports Model", 15, 20, 74, 10,
             kBsAutoCheckBox | kWsGroup | kWsTabStop},
            {1006, K::Button, u"&Tarrowind", 15, 60, 63, 10, kBsAutoCheckBox | kWsTabStop},
            {1007, K::Button, u"Pellimar&k", 15, 100, 67, 10, kBsAutoCheckBox | kWsTabStop},
            {1003, K::Edit, u"", 165, 115, 20, 14,
             kEsAutoHScroll | kWsBorder | kWsGroup | kWsTabStop},
            {1000, K::Button, u"&Desktop", 176, 16, 39, 10,
             kBsAutoRadioButton | kWsGroup | kWsTabStop},
            {1013, K::Button, u"&Starfield", 176, 28, 41, 10, kBsAutoRadioButton},
            {1014, K::Trackbar, u"", 188, 44, 76, 20, kTbsAutoTicks | kWsGroup | kWsTabStop},
            {1017, K::Button, u"&Bounce", 172, 148, 41, 10,
             kBsAutoRadioButton | kWsGroup | kWsTabStop},
            {1018, K::Button, u"&Wrap", 172, 161, 33, 10, kBsAutoRadioButton},
            {1004, K::Button, u"&About...", 240, 116, 50, 14, kBsPushButton | kWsTabStop},
            {1, K::Button, u"OK", 240, 144, 50, 14, kBsDefPushButton | kWsGroup | kWsTabStop},
            {2, K::Button, u"Cancel", 240, 160, 50, 14, kBsPushButton | kWsTabStop},
            {kNoId, K::Button, u"Background", 164, 4, 124, 87, kBsGroupBox},
            {kNoId, K::Static, u"&Number of UFOs:", 168, 100, 56, 8, kSsLeft | kWsGroup},
            {1008, K::Static, u"", 95, 15, 45, 30, kSsBlackFrame, kWsExTransparent},
            {kNoId, K::Button, u"Types of Craft", 5, 5, 150, 171, kBsGroupBox, kWsExTransparent},
            {1009, K::Static, u"", 95, 55, 45, 30, kSsBlackFrame},
            {1010, K::Static, u"", 95, 95, 45, 30, kSsBlackFrame | kWsDisabled},
            {1015, K::Static, u"None", 188, 68, 18, 8, kSsLeft | kWsGroup},
            {1016, K::Static, u"Lots", 248, 68, 14, 8, kSsLeft | kWsGroup},
            {kNoId, K::Button, u"Movement", 164, 132, 60, 44, kBsGroupBox},
            {1011, K::Button, u"&Mars Attacks!", 16, 142, 67, 10, kBsAutoCheckBox | kWsTabStop},
            {1012, K::Static, u"", 96, 136, 45, 30, kSsBlackFrame | kWsDisabled},
        });
}

TEST(DialogTemplates, AboutBoxMatchesItsLayout) {
    const auto d = ParseTemplate(win::ResourceBytes(RT_DIALOG_ID, 100));
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->style, kDialogStyle);
    EXPECT_EQ(d->cx, 207);
    EXPECT_EQ(d->cy, 95);
    EXPECT_EQ(d->title, u"About Saver");
    EXPECT_EQ(d->pointSize, 8);
    EXPECT_EQ(d->face, u"MS Sans Serif");
    ASSERT_EQ(d->controls.size(), 6u);
    // The notice lines' wording is the maker's; what binds is that they are there.
    std::vector<Control> expected = {
        {kNoId, Kind::Static, u"Orvandel V1.4", 85, 10, 110, 8, kSsCenter | kSsNoPrefix | kWsGroup},
        {kNoId, Kind::Static, d->controls[1].text, 85, 26, 110, 8, kSsCenter | kWsGroup},
        {1, Kind::Button, u"OK", 155, 70, 40, 14, kBsDefPushButton | kWsGroup | kWsTabStop},
        {kNoId, Kind::Static, d->controls[3].text, 85, 42, 110, 10, kSsCenter | kWsGroup},
        {kNoId, Kind::Static, d->controls[4].text, 85, 57, 110, 8, kSsCenter | kWsGroup},
        {1019, Kind::Static, u"", 5, 10, 75, 76, kSsBlackFrame, 0, false},
    };
    ExpectControls(*d, expected);
    for (const int line : {1, 3, 4}) EXPECT_FALSE(d->controls[line].text.empty()) << line;
    EXPECT_NE(d->controls[1].text.find(u"Brackwyn"), std::u16string::npos);
    EXPECT_NE(d->controls[1].text.find(u'\u00A9'), std::u16string::npos) << "copyright sign";
}

}  // namespace
