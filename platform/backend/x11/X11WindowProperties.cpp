// X11 backend: setting ICCCM and EWMH properties on the backend's top-level windows.
#include "platform/backend/x11/X11WindowProperties.h"

#include <unistd.h>

#include <iterator>

#include "platform/backend/x11/X11Headers.h"

namespace backend::x11 {

void WindowAtoms::Load(Display* display) {
    char* names[] = {
        const_cast<char*>("WM_PROTOCOLS"),
        const_cast<char*>("WM_DELETE_WINDOW"),
        const_cast<char*>("_NET_WM_NAME"),
        const_cast<char*>("UTF8_STRING"),
        const_cast<char*>("_NET_WM_WINDOW_TYPE"),
        const_cast<char*>("_NET_WM_WINDOW_TYPE_DIALOG"),
        const_cast<char*>("_NET_WM_WINDOW_TYPE_NORMAL"),
        const_cast<char*>("_MOTIF_WM_HINTS"),
        const_cast<char*>("_NET_WM_ICON"),
        const_cast<char*>("_NET_WM_PID"),
    };
    Atom atoms[std::size(names)] = {};
    XInternAtoms(display, names, int(std::size(names)), False, atoms);
    wmProtocols = atoms[0];
    wmDeleteWindow = atoms[1];
    netWmName = atoms[2];
    utf8String = atoms[3];
    netWmWindowType = atoms[4];
    netWmWindowTypeDialog = atoms[5];
    netWmWindowTypeNormal = atoms[6];
    motifWmHints = atoms[7];
    netWmIcon = atoms[8];
    netWmPid = atoms[9];
}

std::u32string DecodeUtf8(const std::string& text) {
    std::u32string result;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t code = 0;
        char32_t minimum = 0;
        if (lead < 0x80) {
            length = 1, code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07, minimum = 0x10000;
        }
        bool valid = length > 0 && i + std::size_t(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + std::size_t(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        valid = valid && code >= minimum && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (valid) {
            result.push_back(code);
            i += std::size_t(length);
        } else {
            result.push_back(U'\uFFFD');
            i += 1;
        }
    }
    return result;
}

namespace {

std::string EncodeUtf8(const std::u32string& codes) {
    std::string out;
    for (char32_t c : codes) {
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

void SetStringProperty(Display* display, Window window, Atom property, Atom type,
                       const std::string& value) {
    XChangeProperty(display, window, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value.data()), int(value.size()));
}

}  // namespace

void SetWindowTitle(Display* display, Window window, const WindowAtoms& atoms,
                    const std::string& utf8Title) {
    const std::u32string codes = DecodeUtf8(utf8Title);
    std::string latin1;
    for (char32_t c : codes) {
        latin1.push_back(c <= 0xFF ? char(c) : '?');
    }
    SetStringProperty(display, window, XA_WM_NAME, XA_STRING, latin1);
    SetStringProperty(display, window, atoms.netWmName, atoms.utf8String, EncodeUtf8(codes));
}

void SetSizeHints(Display* display, Window window, int x, int y, int width, int height,
                  bool fixedSize) {
    XSizeHints hints{};
    hints.flags = PPosition | PSize;
    hints.x = x;
    hints.y = y;
    hints.width = width;
    hints.height = height;
    if (fixedSize) {
        hints.flags |= PMinSize | PMaxSize;
        hints.min_width = hints.max_width = width;
        hints.min_height = hints.max_height = height;
    }
    XSetWMNormalHints(display, window, &hints);
}

void SetFixedFrameHints(Display* display, Window window, const WindowAtoms& atoms) {
    // The property is five 32-bit items: flags, functions, decorations, input mode, status.
    constexpr long kFunctionsSet = 1 << 0, kDecorationsSet = 1 << 1;
    constexpr long kFunctionMove = 1 << 2, kFunctionClose = 1 << 5;
    constexpr long kDecorBorder = 1 << 1, kDecorTitle = 1 << 3, kDecorMenu = 1 << 4;
    const long hints[5] = {kFunctionsSet | kDecorationsSet, kFunctionMove | kFunctionClose,
                           kDecorBorder | kDecorTitle | kDecorMenu, 0, 0};
    XChangeProperty(display, window, atoms.motifWmHints, atoms.motifWmHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(hints), 5);
}

void SetProgramProperties(Display* display, Window window, const WindowAtoms& atoms) {
    XClassHint classHint{};
    classHint.res_name = const_cast<char*>("orvandel");
    classHint.res_class = const_cast<char*>("Orvandel");
    XSetClassHint(display, window, &classHint);

    const long pid = long(getpid());
    XChangeProperty(display, window, atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);

    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') {
        SetStringProperty(display, window, XA_WM_CLIENT_MACHINE, XA_STRING, host);
    }
}

void SetTopLevelProperties(Display* display, Window window, const WindowAtoms& atoms,
                           Window owner) {
    Atom protocols[] = {atoms.wmDeleteWindow};
    XSetWMProtocols(display, window, protocols, 1);

    if (owner != None) {
        XSetTransientForHint(display, window, owner);
    }
    const Atom type = owner != None ? atoms.netWmWindowTypeDialog : atoms.netWmWindowTypeNormal;
    XChangeProperty(display, window, atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
}

void SetWindowIcon(Display* display, Window window, const WindowAtoms& atoms,
                   const std::vector<IconImage>& images) {
    // Width, height, then the pixels as ARGB, for each image. Format 32 data travels as longs.
    std::vector<long> cardinals;
    for (const IconImage& image : images) {
        if (image.width <= 0 || image.height <= 0 ||
            image.argb.size() != std::size_t(image.width) * std::size_t(image.height))
            continue;
        cardinals.push_back(image.width);
        cardinals.push_back(image.height);
        for (std::uint32_t pixel : image.argb) cardinals.push_back(long(pixel));
    }
    if (cardinals.empty()) return;
    XChangeProperty(display, window, atoms.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(cardinals.data()),
                    int(cardinals.size()));
}

}  // namespace backend::x11
