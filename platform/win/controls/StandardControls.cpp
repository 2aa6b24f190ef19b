// Registration of the standard controls' window classes.
#include "platform/win/WinCtrl.h"
#include "platform/win/WinUser.h"
#include "platform/win/controls/ButtonControl.h"
#include "platform/win/controls/EditControl.h"
#include "platform/win/controls/StaticControl.h"
#include "platform/win/controls/TrackbarControl.h"

namespace win {

void RegisterStandardControls() {
    struct Entry {
        const char* name;
        WNDPROC procedure;
        LPCSTR cursor;
    };
    const Entry entries[] = {
        {WC_BUTTON, &controls::ButtonControl::Procedure, IDC_ARROW},
        {WC_STATIC, &controls::StaticControl::Procedure, IDC_ARROW},
        {WC_EDIT, &controls::EditControl::Procedure, IDC_IBEAM},
        {TRACKBAR_CLASS, &controls::TrackbarControl::Procedure, IDC_ARROW},
    };
    for (const Entry& entry : entries) {
        // A class that already exists is left as it is, so repeated calls are harmless.
        if (GetClassInfo(nullptr, entry.name, nullptr)) continue;
        WNDCLASS wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = entry.procedure;
        wc.hCursor = LoadCursor(nullptr, entry.cursor);
        wc.hbrBackground = nullptr;  // each control paints its own background
        wc.lpszClassName = entry.name;
        RegisterClass(&wc);
    }
}

}  // namespace win
