// Parsing of dialog templates: a header, the dialog's font, then one DWORD-aligned record per
// control. Strings are UTF-16 in the resource and UTF-8 once read.
#include "platform/win/dialog/DialogTemplate.h"

#include "platform/win/TextUtf8.h"
#include "platform/win/WinResource.h"

namespace win {

namespace {

class Reader {
public:
    explicit Reader(std::span<const BYTE> bytes) : m_bytes(bytes) {}

    bool ok() const { return m_ok; }

    WORD U16() {
        if (!Need(2)) return 0;
        WORD v = WORD(m_bytes[m_at] | (m_bytes[m_at + 1] << 8));
        m_at += 2;
        return v;
    }
    DWORD U32() {
        DWORD lo = U16();
        return lo | (DWORD(U16()) << 16);
    }
    int S16() { return int(SHORT(U16())); }
    void Skip(std::size_t n) {
        if (Need(n)) m_at += n;
    }
    void AlignTo4() {
        std::size_t aligned = (m_at + 3) & ~std::size_t(3);
        // The last control may end without padding.
        m_at = aligned <= m_bytes.size() ? aligned : m_bytes.size();
    }

    // A field that holds either 0xFFFF and a number, or a terminated UTF-16 string.
    struct SzOrOrd {
        bool isNumber = false;
        WORD number = 0;
        std::string text;
    };
    SzOrOrd ReadSzOrOrd() {
        SzOrOrd out;
        WORD first = U16();
        if (first == 0xFFFF) {
            out.isNumber = true;
            out.number = U16();
            return out;
        }
        out.text = ReadStringFrom(first);
        return out;
    }
    std::string ReadString() { return ReadStringFrom(U16()); }

private:
    bool Need(std::size_t n) {
        if (!m_ok || n > m_bytes.size() - m_at) m_ok = false;
        return m_ok;
    }

    // UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
    std::string ReadStringFrom(WORD first) {
        std::string out;
        WORD c = first;
        while (c != 0 && m_ok) {
            WORD next = U16();
            if (c >= 0xD800 && c <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
                AppendUtf8(out, char32_t(0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00)));
                next = U16();
            } else if (c >= 0xD800 && c <= 0xDFFF) {
                AppendUtf8(out, 0xFFFD);
            } else {
                AppendUtf8(out, c);
            }
            c = next;
        }
        return out;
    }

    std::span<const BYTE> m_bytes;
    std::size_t m_at = 0;
    bool m_ok = true;
};

// The predefined control classes that templates name by number.
const char* PredefinedClass(WORD atom) {
    switch (atom) {
        case 0x80:
            return "Button";
        case 0x81:
            return "Edit";
        case 0x82:
            return "Static";
        case 0x83:
            return "ListBox";
        case 0x84:
            return "ScrollBar";
        case 0x85:
            return "ComboBox";
        default:
            return nullptr;
    }
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> bytes) {
    Reader r(bytes);
    DialogTemplate t;
    WORD first = r.U16();
    WORD second = r.U16();
    bool extended = first == 1 && second == 0xFFFF;
    if (extended) {
        r.U32();  // help id
        t.exStyle = r.U32();
        t.style = r.U32();
    } else {
        t.style = DWORD(first) | (DWORD(second) << 16);
        t.exStyle = r.U32();
    }
    int count = r.U16();
    t.x = r.S16();
    t.y = r.S16();
    t.cx = r.S16();
    t.cy = r.S16();
    Reader::SzOrOrd menu = r.ReadSzOrOrd();
    Reader::SzOrOrd dialogClass = r.ReadSzOrOrd();
    // Menus and private dialog classes are not part of this platform's dialogs.
    if (menu.isNumber || !menu.text.empty() || dialogClass.isNumber || !dialogClass.text.empty())
        return std::nullopt;
    Reader::SzOrOrd title = r.ReadSzOrOrd();
    t.title = title.text;
    if (t.style & DS_SETFONT) {
        t.pointSize = r.U16();
        if (extended) {
            r.U16();    // weight
            r.Skip(2);  // italic, character set
        }
        t.face = r.ReadString();
    }
    for (int i = 0; i < count && r.ok(); ++i) {
        r.AlignTo4();
        DialogItemTemplate item;
        if (extended) {
            r.U32();  // help id
            item.exStyle = r.U32();
            item.style = r.U32();
        } else {
            item.style = r.U32();
            item.exStyle = r.U32();
        }
        item.x = r.S16();
        item.y = r.S16();
        item.cx = r.S16();
        item.cy = r.S16();
        item.id = extended ? int(LONG(r.U32())) : r.S16();
        Reader::SzOrOrd cls = r.ReadSzOrOrd();
        if (cls.isNumber) {
            const char* name = PredefinedClass(cls.number);
            if (!name) return std::nullopt;
            item.className = name;
        } else {
            item.className = cls.text;
        }
        Reader::SzOrOrd text = r.ReadSzOrOrd();
        item.text = text.text;  // a numbered text (an icon of a static) shows nothing here
        WORD extra = r.U16();
        r.Skip(extra);
        if (r.ok()) t.items.push_back(std::move(item));
    }
    if (!r.ok()) return std::nullopt;
    return t;
}

std::optional<DialogTemplate> LoadDialogTemplate(UINT id) {
    HRSRC res = FindResource(nullptr, MAKEINTRESOURCE(id), RT_DIALOG);
    if (!res) return std::nullopt;
    HGLOBAL data = LoadResource(nullptr, res);
    const BYTE* bytes = static_cast<const BYTE*>(LockResource(data));
    DWORD size = SizeofResource(nullptr, res);
    if (!bytes || size == 0) return std::nullopt;
    return ParseDialogTemplate(std::span<const BYTE>(bytes, size));
}

}  // namespace win
