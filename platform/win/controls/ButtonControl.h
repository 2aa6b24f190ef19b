// The "Button" window class: push and default push buttons, automatic check boxes and radio
// buttons, and group boxes, drawn in the classic 3D look and driven by mouse, Space and BM_CLICK.
#pragma once

#include <string>

#include "platform/win/WinTypes.h"
#include "platform/win/controls/StandardControl.h"

namespace win::controls {

class ButtonControl : public StandardControl<ButtonControl> {
    friend class StandardControl<ButtonControl>;

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void Disabled() { CancelPress(); }
    DWORD Kind() const;
    bool IsCheckable() const;
    bool TakesInput() const;
    std::string Text() const;

    void SetPushed(bool pushed);
    void CancelPress();
    // Toggles or checks the button as a click does and tells the parent. The parent may destroy
    // the button while handling BN_CLICKED, so nothing may touch the object afterwards.
    void Click();
    void UncheckGroupSiblings();

    void Paint();
    void PaintPushButton(HDC hdc, const RECT& client, const std::string& text, bool enabled);
    void PaintCheckBox(HDC hdc, const RECT& client, const std::string& text, bool enabled);
    void PaintRadioButton(HDC hdc, const RECT& client, const std::string& text, bool enabled);
    void PaintGroupBox(HDC hdc, const RECT& client, const std::string& text, bool enabled);
    void PaintBesideMark(HDC hdc, const RECT& client, const std::string& text, bool enabled);

    int m_check = 0;           // BST_UNCHECKED or BST_CHECKED
    bool m_pushed = false;     // drawn pressed in
    bool m_mouseDown = false;  // the left button went down on it and the pointer is captured
    bool m_spaceDown = false;  // Space went down while it had the focus
    bool m_focused = false;
};

}  // namespace win::controls
