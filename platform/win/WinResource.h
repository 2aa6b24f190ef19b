// Resources of the stand-in platform: the program's compiled resource script (a .res image linked
// into the program) and the functions that find and read its entries. The program is the only
// module, so every instance handle, null included, names it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

namespace backend {
struct ProgramResource;
}

// The resource of kind `type` named `name` (MAKEINTRESOURCE(id), "#id", or a name, case ignored).
// NULL when there is none.
HRSRC FindResource(HINSTANCE module, LPCSTR name, LPCSTR type);

// The data of a resource found by FindResource. NULL for a null or unknown handle.
HGLOBAL LoadResource(HINSTANCE module, HRSRC resource);

// The first byte of loaded resource data, which stays valid for the whole run and must not be
// written. NULL for NULL.
LPVOID LockResource(HGLOBAL data);

// Size in bytes of a resource's data. 0 for a null or unknown handle.
DWORD SizeofResource(HINSTANCE module, HRSRC resource);

// Resource data lives in the program image and is never released, so this does nothing and
// returns FALSE, as the platform's own does for 32-bit programs.
BOOL FreeResource(HGLOBAL data);

// Copies string `id` of the string table, converted to UTF-8, into `buffer` and terminates it.
// A string longer than bufferMax - 1 bytes is cut at the last whole character that fits. Returns
// the number of bytes copied, without the terminator; 0 when the string does not exist or is
// empty (buffer then holds an empty string), or when buffer is NULL or bufferMax below 1.
int LoadString(HINSTANCE module, UINT id, char* buffer, int bufferMax);

namespace win {

// A cursor image with its masks, one value 0 or 1 per pixel, top row first.
struct CursorImage {
    int width = 0;
    int height = 0;
    int hotSpotX = 0;
    int hotSpotY = 0;
    std::vector<BYTE> andMask;  // 1 keeps the screen pixel
    std::vector<BYTE> xorMask;  // 1 inverts (or, where the AND bit is 0, whitens) it
};

// The first image of cursor group `groupId` (RT_GROUP_CURSOR) with its RT_CURSOR data. Only
// monochrome images are read. Returns false, leaving *out unchanged, when the group or its image
// is missing, malformed or not monochrome.
bool LoadCursorImage(UINT groupId, CursorImage* out);

// The data of the resource of kind `type` with numeric id `id`. Empty when there is none.
std::span<const BYTE> ResourceBytes(UINT type, UINT id);

// The type or name of a resource: a number, or a name in UTF-16.
struct ResourceKey {
    bool isNumber = true;
    WORD number = 0;
    std::u16string name;
};

// One resource of an image. `data` points into the image's buffer.
struct ResourceEntry {
    ResourceKey type;
    ResourceKey name;
    DWORD dataVersion = 0;
    WORD memoryFlags = 0;
    WORD language = 0;
    DWORD version = 0;
    DWORD characteristics = 0;
    std::span<const BYTE> data;
};

// A parsed .res image: a sequence of records, each a header (data size, header size, type, name,
// data version, memory flags, language, version, characteristics) followed by the data, all
// DWORD-aligned. Every length and offset is checked against the buffer; an image with any record
// that does not fit is refused as a whole: IsValid() is false and it holds no entries. The buffer
// must outlive the image.
class ResourceImage {
public:
    explicit ResourceImage(std::span<const BYTE> bytes);

    bool IsValid() const { return m_valid; }
    const std::vector<ResourceEntry>& Entries() const { return m_entries; }

    // The first entry of that type and name in image order, in any language; nullptr if none.
    const ResourceEntry* Find(UINT type, UINT id) const;
    const ResourceEntry* Find(LPCSTR type, LPCSTR name) const;

    // ::LoadString and win::LoadCursorImage on this image; same results.
    int LoadString(UINT id, char* buffer, int bufferMax) const;
    bool LoadCursorImage(UINT groupId, CursorImage* out) const;

    // The image linked into the program.
    static const ResourceImage& Program();

private:
    // The resources the system holds for the program (Windows).
    explicit ResourceImage(const std::vector<backend::ProgramResource>& resources);
    bool Parse(std::span<const BYTE> bytes);

    bool m_valid = false;
    std::vector<ResourceEntry> m_entries;
};

}  // namespace win
