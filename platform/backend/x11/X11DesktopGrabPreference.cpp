// X11 backend: reading the grabDesktopImages preference from ~/.xscreensaver and the X resources.
#include "platform/backend/x11/X11DesktopGrabPreference.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace backend::x11 {

namespace {

constexpr const char* kResourceName = "grabDesktopImages";
// Where Debian and most others install XScreenSaver's application defaults.
constexpr const char* kApplicationDefaults[] = {"/etc/X11/app-defaults/XScreenSaver",
                                                "/usr/share/X11/app-defaults/XScreenSaver"};
// Larger files are not a preferences file; reading stops there.
constexpr std::size_t kMaxFileBytes = 4u << 20;

std::string Trim(const std::string& text) {
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    auto first = std::find_if(text.begin(), text.end(), notSpace);
    auto last = std::find_if(text.rbegin(), text.rend(), notSpace).base();
    return first < last ? std::string(first, last) : std::string();
}

std::optional<std::string> ReadSmallFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string text;
    char buffer[65536];
    while (file && text.size() < kMaxFileBytes) {
        file.read(buffer, sizeof buffer);
        text.append(buffer, std::size_t(file.gcount()));
    }
    return text;
}

// The value the resource databases give for xscreensaver.grabDesktopImages, with Xlib's own
// matching and precedence; the display's resources win over the application defaults.
std::optional<std::string> GrabDesktopImagesInResources(Display* display) {
    XrmInitialize();
    XrmDatabase database = nullptr;
    for (const char* path : kApplicationDefaults) {
        if (XrmDatabase defaults = XrmGetFileDatabase(path)) {
            database = defaults;
            break;
        }
    }
    if (const char* text = XResourceManagerString(display)) {
        if (XrmDatabase user = XrmGetStringDatabase(text)) XrmMergeDatabases(user, &database);
    }
    if (database == nullptr) return std::nullopt;
    char* type = nullptr;
    XrmValue value{};
    std::optional<std::string> found;
    const std::string name = std::string("xscreensaver.") + kResourceName;
    if (XrmGetResource(database, name.c_str(), "XScreenSaver.Boolean", &type, &value) &&
        value.addr != nullptr) {
        found = std::string(value.addr, value.size > 0 ? value.size - 1 : 0);
    }
    XrmDestroyDatabase(database);
    return found;
}

}  // namespace

bool ReadResourceBoolean(const std::string& value) {
    std::string word = Trim(value);
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return word == "on" || word == "true" || word == "yes" || word == "1";
}

std::optional<std::string> GrabDesktopImagesInFile(const std::string& text) {
    std::optional<std::string> found;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // A backslash at the end joins the next line, as in the list of programs.
        while (!line.empty() && line.back() == '\\') {
            line.pop_back();
            std::string next;
            if (!std::getline(lines, next)) break;
            line += next;
        }
        const std::string entry = Trim(line);
        if (entry.empty() || entry[0] == '#' || entry[0] == '!') continue;
        const std::size_t colon = entry.find(':');
        if (colon == std::string::npos) continue;
        if (Trim(entry.substr(0, colon)) == kResourceName) found = Trim(entry.substr(colon + 1));
    }
    return found;
}

bool DesktopGrabsAllowed(Display* display) {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') {
        if (std::optional<std::string> text = ReadSmallFile(std::string(home) + "/.xscreensaver")) {
            if (std::optional<std::string> value = GrabDesktopImagesInFile(*text))
                return ReadResourceBoolean(*value);
        }
    }
    const std::optional<std::string> value = GrabDesktopImagesInResources(display);
    return value && ReadResourceBoolean(*value);
}

}  // namespace backend::x11
