// Wayland backend: copies of what an output shows (the desktop picture behind the saver), read
// through wlroots' screencopy protocol on a connection of their own, so that the backend's own
// connection and event queue never see the copy's events. Free of Wayland headers: the pixel
// conversion is tested on its own.
#pragma once

#include <cstdint>
#include <string>

namespace backend::wayland {

// wl_shm pixel formats a compositor may offer for a copy. 0 and 1 are wl_shm's own codes; the
// others are DRM fourcc codes, whose names give the channels from the most significant bit of a
// little-endian word (so ARGB8888 is the bytes B, G, R, A in memory).
namespace shm_format {
constexpr std::uint32_t Fourcc(char a, char b, char c, char d) {
    return std::uint32_t(std::uint8_t(a)) | std::uint32_t(std::uint8_t(b)) << 8 |
           std::uint32_t(std::uint8_t(c)) << 16 | std::uint32_t(std::uint8_t(d)) << 24;
}
constexpr std::uint32_t kArgb8888 = 0;
constexpr std::uint32_t kXrgb8888 = 1;
constexpr std::uint32_t kAbgr8888 = Fourcc('A', 'B', '2', '4');
constexpr std::uint32_t kXbgr8888 = Fourcc('X', 'B', '2', '4');
constexpr std::uint32_t kRgba8888 = Fourcc('R', 'A', '2', '4');
constexpr std::uint32_t kRgbx8888 = Fourcc('R', 'X', '2', '4');
constexpr std::uint32_t kBgra8888 = Fourcc('B', 'A', '2', '4');
constexpr std::uint32_t kBgrx8888 = Fourcc('B', 'X', '2', '4');
constexpr std::uint32_t kRgb888 = Fourcc('R', 'G', '2', '4');
constexpr std::uint32_t kBgr888 = Fourcc('B', 'G', '2', '4');
constexpr std::uint32_t kRgb565 = Fourcc('R', 'G', '1', '6');
constexpr std::uint32_t kXrgb2101010 = Fourcc('X', 'R', '3', '0');
constexpr std::uint32_t kArgb2101010 = Fourcc('A', 'R', '3', '0');
constexpr std::uint32_t kXbgr2101010 = Fourcc('X', 'B', '3', '0');
constexpr std::uint32_t kAbgr2101010 = Fourcc('A', 'B', '3', '0');
}  // namespace shm_format

// Bytes per pixel of a format the conversion knows; 0 for any other.
int ShmBytesPerPixel(std::uint32_t format);

// A picture as the compositor wrote it into shared memory: `height` rows of `stride` bytes,
// the bottom row first when `yInverted`.
struct ShmPicture {
    std::uint32_t format = shm_format::kXrgb8888;
    int width = 0;
    int height = 0;
    int stride = 0;
    bool yInverted = false;
    const std::uint8_t* pixels = nullptr;
};

// Copies the rectangle (x, y, width, height) of `picture`, in its own pixels with the top row
// at y = 0 whatever the row order in memory, into `out` (width * height pixels, 0x00RRGGBB, top
// row first); parts outside the picture come back black. False, and nothing written, for a
// format it does not know or a picture whose rows do not fit their stride.
bool CopyShmRectangle(const ShmPicture& picture, int x, int y, int width, int height,
                      std::uint32_t* out);

// Why a copy of an output could not be made.
enum class ScreencopyResult {
    kCopied,
    kNoDisplay,     // no connection to the compositor
    kNoScreencopy,  // the compositor offers no screencopy (GNOME, weston) or no wl_shm
    kNoSuchOutput,  // no output of that name
    kFailed,        // the compositor refused or failed the copy, or sent a format not known
};

const char* ScreencopyResultText(ScreencopyResult result);

// Copies the rectangle (x, y, width, height) of what the output named `outputName` shows (its
// wl_output or xdg-output name, "HEADLESS-1"; the first output announced when empty), in the
// output's own buffer pixels (device pixels, its scale applied), into `out` as CopyShmRectangle
// does; parts outside the output black. The cursor is left out. Connects to `display` (a socket
// name or path; WAYLAND_DISPLAY when null), and disconnects before returning.
ScreencopyResult CopyOutput(const char* display, const std::string& outputName, int x, int y,
                            int width, int height, std::uint32_t* out);

}  // namespace backend::wayland
