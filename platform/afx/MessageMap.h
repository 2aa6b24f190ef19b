// Message maps: tables that bind messages and commands to handler members, each chained to the
// map of the base class. A handler is reached through a small thunk that unpacks the message.
#pragma once

#include "platform/win/WinCtrl.h"  // notification codes (BN_CLICKED, EN_CHANGE)
#include "platform/win/WinTypes.h"

class CCmdTarget;

using AFX_PMSG_THUNK = LRESULT (*)(CCmdTarget* target, WPARAM wParam, LPARAM lParam);

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;  // window message, or WM_COMMAND for command entries
    UINT nCode;     // notification code of a command entry
    UINT nID;       // first and last command id of a command entry
    UINT nLastID;
    AFX_PMSG_THUNK pfn;  // null ends the table
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

constexpr UINT CN_COMMAND = 0;

#define DECLARE_MESSAGE_MAP()                     \
protected:                                        \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
        using ThisClass [[maybe_unused]] = theClass;                                  \
        using TheBaseClass = baseClass;                                               \
        static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                                 \
    { 0, 0, 0, 0, nullptr }                                                               \
    }                                                                                     \
    ;                                                                                     \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &entries[0]}; \
    return &messageMap;                                                                   \
    }

#define AFX_THUNK(body)                                          \
    [](CCmdTarget* t, WPARAM wParam, LPARAM lParam) -> LRESULT { \
        auto* self = static_cast<ThisClass*>(t);                 \
        (void)self;                                              \
        (void)wParam;                                            \
        (void)lParam;                                            \
        body                                                     \
    }

#define ON_WM_CREATE()                                                                           \
    {                                                                                            \
        WM_CREATE, 0, 0, 0,                                                                      \
            AFX_THUNK(return LRESULT(self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)));) \
    }                                                                                            \
    ,
#define ON_WM_DESTROY()                                              \
    { WM_DESTROY, 0, 0, 0, AFX_THUNK(self->OnDestroy(); return 0;) } \
    ,
#define ON_WM_PAINT()                                            \
    { WM_PAINT, 0, 0, 0, AFX_THUNK(self->OnPaint(); return 0;) } \
    ,
#define ON_WM_TIMER()                                                        \
    { WM_TIMER, 0, 0, 0, AFX_THUNK(self->OnTimer(UINT(wParam)); return 0;) } \
    ,
#define ON_WM_CLOSE()                                            \
    { WM_CLOSE, 0, 0, 0, AFX_THUNK(self->OnClose(); return 0;) } \
    ,
#define ON_WM_QUERYNEWPALETTE()                                                            \
    { WM_QUERYNEWPALETTE, 0, 0, 0, AFX_THUNK(return LRESULT(self->OnQueryNewPalette());) } \
    ,
#define ON_WM_PALETTECHANGED()                                                                  \
    {                                                                                           \
        WM_PALETTECHANGED, 0, 0, 0,                                                             \
            AFX_THUNK(self->OnPaletteChanged(CWnd::FromHandle(reinterpret_cast<HWND>(wParam))); \
                      return 0;)                                                                \
    }                                                                                           \
    ,
#define ON_WM_ERASEBKGND()                                         \
    {                                                              \
        WM_ERASEBKGND, 0, 0, 0,                                    \
            AFX_THUNK(return LRESULT(self->OnEraseBkgnd(           \
                CDC::FromHandle(reinterpret_cast<HDC>(wParam))));) \
    }                                                              \
    ,
#define ON_WM_SIZE()                                                                         \
    {                                                                                        \
        WM_SIZE, 0, 0, 0,                                                                    \
            AFX_THUNK(self->OnSize(UINT(wParam), LOWORD(lParam), HIWORD(lParam)); return 0;) \
    }                                                                                        \
    ,

// Commands: a WM_COMMAND whose notification code and id match.
#define ON_COMMAND(id, memberFn)                                                           \
    { WM_COMMAND, CN_COMMAND, UINT(id), UINT(id), AFX_THUNK(self->memberFn(); return 0;) } \
    ,
#define ON_BN_CLICKED(id, memberFn)                                                        \
    { WM_COMMAND, BN_CLICKED, UINT(id), UINT(id), AFX_THUNK(self->memberFn(); return 0;) } \
    ,
#define ON_MESSAGE(message, memberFn)                                             \
    { UINT(message), 0, 0, 0, AFX_THUNK(return self->memberFn(wParam, lParam);) } \
    ,
