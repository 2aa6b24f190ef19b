// Dialog templates as the resource compiler writes them, in the standard (DLGTEMPLATE) and the
// extended (DLGTEMPLATEEX) form, read into one description that the dialog manager builds from.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/win/WinTypes.h"

namespace win {

// Dialog styles that only the dialog manager reads.
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_CENTER = 0x0800;

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    int id = 0;
    std::string className;  // predefined classes by name ("Button", "Edit", "Static", ...)
    std::string text;       // UTF-8
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::string title;                 // UTF-8
    int pointSize = 0;                 // 0 when the template names no font
    std::string face;
    std::vector<DialogItemTemplate> items;
};

// Reads a template of either form. Every field is checked against the buffer; a template that
// does not fit, names a menu, a dialog class or a control class by an unknown number is refused.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const BYTE> bytes);

// The template resource `id` of the program, parsed; nothing when it is missing or malformed.
std::optional<DialogTemplate> LoadDialogTemplate(UINT id);

}  // namespace win
