// CCmdTarget: an object with a message map that commands can be routed to (windows and the
// application object).
#pragma once

#include "platform/afx/CObject.h"
#include "platform/afx/MessageMap.h"

class CCmdTarget : public CObject {
public:
    // Runs the handler this object's maps bind to the command (nCode, nID); FALSE when none does.
    virtual BOOL OnCmdMsg(UINT nID, int nCode);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // The first entry of the map chain for a window message (nMessage != WM_COMMAND) or for a
    // command (WM_COMMAND with code and id).
    const AFX_MSGMAP_ENTRY* FindEntry(UINT nMessage, UINT nCode, UINT nID) const;
};
