// X11 backend: whether the user lets screen-saver hacks show the desktop. XScreenSaver keeps the
// choice as the grabDesktopImages resource: an entry of ~/.xscreensaver, else the X resources
// (RESOURCE_MANAGER), else XScreenSaver's application defaults. Its own image loader shows no
// desktop unless the value reads as on, and the desktop picture is shown here by the same rule.
#pragma once

#include <optional>
#include <string>

#include "platform/backend/x11/X11Headers.h"

namespace backend::x11 {

// A resource's boolean as XScreenSaver reads it: "on", "true", "yes" or "1" (any case, white
// space around) is true; anything else, a value it does not know included, is false.
bool ReadResourceBoolean(const std::string& value);

// The value of grabDesktopImages in the text of a ~/.xscreensaver file, or nothing when the
// file does not set it. Lines are "name: value"; "#" and "!" start comments, and a line that
// ends in a backslash goes on in the next.
std::optional<std::string> GrabDesktopImagesInFile(const std::string& text);

// True when the user allows desktop pictures: the file in $HOME first, then the display's
// resources over the application defaults; false when none of them says so.
bool DesktopGrabsAllowed(Display* display);

}  // namespace backend::x11
