// CWinApp: the application object. One exists per program; the framework's entry point runs
// InitInstance and, when it answers TRUE, the message loop until the main window is gone.
#pragma once

#include "platform/afx/CCmdTarget.h"
#include "platform/win/WinTypes.h"

class CWnd;

// The framework's standard about command, which reaches the application object.
constexpr UINT ID_APP_ABOUT = 0xE140;

class CWinApp : public CCmdTarget {
public:
    explicit CWinApp(LPCTSTR lpszAppName = nullptr);
    ~CWinApp() override;

    CWnd* m_pMainWnd = nullptr;
    HINSTANCE m_hInstance = nullptr;
    LPCTSTR m_pszAppName = nullptr;      // from string resource 57344 when not given
    LPCTSTR m_pszRegistryKey = nullptr;  // the maker's key, after SetRegistryKey
    LPCTSTR m_pszProfileName = nullptr;  // the application's key under the maker's

    virtual BOOL InitApplication();
    virtual BOOL InitInstance();
    virtual int Run();
    virtual int ExitInstance();
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    // Settings in HKEY_CURRENT_USER\Software\<registry key>\<application name>\<section>.
    UINT GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);

protected:
    void SetRegistryKey(LPCTSTR lpszRegistryKey);
    // Three-dimensional controls are the only look of this platform's dialogs.
    BOOL Enable3dControlsStatic() { return TRUE; }

    DECLARE_MESSAGE_MAP()

private:
    CWinApp* m_previousApp = nullptr;
};

// The application object (the most recently constructed one that still exists).
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
LPCTSTR AfxGetAppName();

// The program's argument vector, as the C runtime gave it to the entry point.
int AfxGetArgc();
char** AfxGetArgv();
void AfxSetCommandLine(int argc, char** argv);

// The framework's entry point: initialise the application object and run it. Returns the
// process's exit status.
int AfxWinMain();

// Lets the modal loop of a dialog or message box hand a message to the application's filter.
BOOL AfxPreTranslateMessage(MSG* pMsg);
