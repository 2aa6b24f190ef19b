// X11 backend: setting ICCCM and EWMH properties on the backend's top-level windows.
#include "platform/backend/x11/X11WindowProperties.h"

#include <unistd.h>

#include <iterator>

#include "platform/backend/Utf8.h"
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

namespace {

void SetStringProperty(Display* display, Window window, Atom property, Atom type,
                       const std::string& value) {
    XChangeProperty(display, window, property, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(value.data()), int(value.size()));
}

}  // namespace

void SetWindowTitle(Display* display, Window window, const WindowAtoms& atoms,
                    const std::string& utf8Title) {
    // WM_NAME is Latin-1 for old window managers; _NET_WM_NAME carries the title itself, with
    // ill-formed bytes replaced so that it is valid UTF-8.
    std::string latin1;
    std::string utf8;
    for (char32_t c : DecodeUtf8(utf8Title)) {
        latin1.push_back(c <= 0xFF ? char(c) : '?');
        AppendUtf8(utf8, c);
    }
    SetStringProperty(display, window, XA_WM_NAME, XA_STRING, latin1);
    SetStringProperty(display, window, atoms.netWmName, atoms.utf8String, utf8);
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
