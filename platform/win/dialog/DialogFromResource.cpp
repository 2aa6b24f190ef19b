// Dialogs made from the resource image's templates, for the framework's modal dialogs
// (WinFramework.h).
#include "platform/win/WinFramework.h"
#include "platform/win/dialog/Dialog.h"
#include "platform/win/dialog/DialogTemplate.h"

namespace win {

bool HasDialogTemplate(UINT id) { return LoadDialogTemplate(id).has_value(); }

HWND CreateDialogFromResource(UINT id, HWND owner) {
    const std::optional<DialogTemplate> tpl = LoadDialogTemplate(id);
    return tpl ? CreateDialogFromTemplate(*tpl, owner, nullptr, 0) : nullptr;
}

}  // namespace win
