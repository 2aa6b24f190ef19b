// What the framework layer (platform/afx) needs from the window layer beyond the platform's own
// functions: the hook that attaches window objects at creation, queries on GDI handles for the
// wrappers' handle maps, and the dialog manager's modal run. The framework includes no other
// header of platform/win than the public Win*.h ones.
#pragma once

#include <memory>

#include "platform/win/WinTypes.h"

namespace win::registry {
class RegistryWriteBatch;
}

namespace win {

// ---- Window creation ----
// A hook that CreateWindowEx calls for each new window before its first message, so that the
// framework can attach its window object to the handle from the start.
using CreateHook = void (*)(HWND hwnd);
void SetCreateHook(CreateHook hook);
CreateHook GetCreateHook();

// ---- GDI handles ----
// Whether `hdc` names a device context that exists.
bool IsDeviceContext(HDC hdc);
// Whether `h` names a GDI object that exists, counting one deleted while still selected.
bool IsHeldGdiObject(HGDIOBJ h);
// Whether `h` names a region that exists.
bool IsRegion(HGDIOBJ h);
// The font selected into `hdc`: NULL when `hdc` is no context or never had a font selected.
HFONT GetSelectedFont(HDC hdc);
// The font a device context draws text with until another one is selected.
HFONT GetDefaultFont();

// ---- Dialogs ----
// Whether the resources hold a dialog template `id` that parses.
bool HasDialogTemplate(UINT id);
// Creates the dialog of resource template `id` as CreateDialogFromTemplate does, with no
// dialog procedure of its own. NULL when there is no such template or the dialog cannot be made.
HWND CreateDialogFromResource(UINT id, HWND owner);

// Runs messages through IsDialogMessage until EndDialog is called for `hDlg` (its result is
// returned) or the window is gone (-1). A WM_QUIT met on the way is posted again for the outer
// loop and ends this one with -1.
INT_PTR RunModalLoop(HWND hDlg);

// Moves a dialog so that it is centred over `hOver` (the screen when NULL), kept on the screen.
void CenterDialog(HWND hDlg, HWND hOver);

// Puts the focus on a control as the keyboard does: an edit gets its whole text selected.
void SetDialogFocus(HWND hDlg, HWND hCtl);

// ---- Settings ----
// The owner of a settings dialog that its host names on the command line, as the Screen Saver
// Settings does: "/c:<HWND>" and "/c <HWND>" (the handle in decimal) name it, a bare "/c" means
// the foreground window. The first modal dialog that finds no owner of its own takes it, once.
void SetDialogOwnerFromCommandLine(int argc, char** argv);
HWND TakeStartupDialogOwner();

// Holds the store's writes made while it lives and commits them as one replacement of the file
// when the outermost scope ends (or when a message loop asks for its next message), so that what
// one run or one handler stores lands all at once.
class SettingsCommitScope {
public:
    SettingsCommitScope();
    ~SettingsCommitScope();
    SettingsCommitScope(const SettingsCommitScope&) = delete;
    SettingsCommitScope& operator=(const SettingsCommitScope&) = delete;

private:
    std::unique_ptr<win::registry::RegistryWriteBatch> m_batch;
};

}  // namespace win
