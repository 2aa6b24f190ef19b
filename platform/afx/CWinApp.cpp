// The application object, the framework's entry point and its message loop.
#include "platform/afx/CWinApp.h"

#include <cstring>
#include <string>

#include "platform/afx/CWnd.h"
#include "platform/win/WinBase.h"
#include "platform/win/WinFramework.h"
#include "platform/win/WinResource.h"
#include "platform/win/WinUser.h"

namespace {

CWinApp* g_app = nullptr;
int g_argc = 0;
char** g_argv = nullptr;
char g_emptyArg[] = "";
char* g_defaultArgv[] = {g_emptyArg, nullptr};

// The id of the string that names the application.
constexpr UINT kAppNameString = 57344;

char* Duplicate(const char* s) {
    std::size_t n = std::strlen(s);
    char* copy = new char[n + 1];
    std::memcpy(copy, s, n + 1);
    return copy;
}

}  // namespace

CWinApp::CWinApp(LPCTSTR lpszAppName) : m_previousApp(g_app) {
    if (lpszAppName) m_pszAppName = Duplicate(lpszAppName);
    m_hInstance = ::GetModuleHandle(nullptr);
    g_app = this;
}

CWinApp::~CWinApp() {
    if (g_app == this) g_app = m_previousApp;
    delete[] m_pszAppName;
    delete[] m_pszRegistryKey;
    if (m_pszProfileName != m_pszAppName) delete[] m_pszProfileName;
}

BOOL CWinApp::InitApplication() {
    if (!m_pszAppName) {
        char name[256] = {0};
        if (::LoadString(m_hInstance, kAppNameString, name, int(sizeof name)) > 0)
            m_pszAppName = Duplicate(name);
    }
    return TRUE;
}

BOOL CWinApp::InitInstance() { return TRUE; }

int CWinApp::Run() {
    MSG msg;
    while (::GetMessage(&msg, nullptr, 0, 0)) {
        if (AfxPreTranslateMessage(&msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    return ExitInstance();
}

int CWinApp::ExitInstance() { return 0; }

BOOL CWinApp::PreTranslateMessage(MSG* pMsg) {
    // The window the message is for (and its parents) may filter it first.
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        CWnd* wnd = CWnd::FromHandlePermanent(h);
        if (wnd && wnd->PreTranslateMessage(pMsg)) return TRUE;
        if (!(::GetWindowLong(h, GWL_STYLE) & WS_CHILD)) break;
    }
    return FALSE;
}

void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) {
    delete[] m_pszRegistryKey;
    m_pszRegistryKey = lpszRegistryKey ? Duplicate(lpszRegistryKey) : nullptr;
    if (m_pszProfileName != m_pszAppName) delete[] m_pszProfileName;
    m_pszProfileName = m_pszAppName ? Duplicate(m_pszAppName) : nullptr;
}

const AFX_MSGMAP* CWinApp::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
    static const AFX_MSGMAP map = {&CCmdTarget::GetThisMessageMap, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CWinApp::GetMessageMap() const { return GetThisMessageMap(); }

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }
HINSTANCE AfxGetInstanceHandle() { return ::GetModuleHandle(nullptr); }
HINSTANCE AfxGetResourceHandle() { return ::GetModuleHandle(nullptr); }
LPCTSTR AfxGetAppName() { return g_app && g_app->m_pszAppName ? g_app->m_pszAppName : ""; }

int AfxGetArgc() { return g_argv ? g_argc : 1; }
char** AfxGetArgv() { return g_argv ? g_argv : g_defaultArgv; }
void AfxSetCommandLine(int argc, char** argv) {
    g_argc = argc;
    g_argv = argv;
    win::SetDialogOwnerFromCommandLine(argc, argv);
}

BOOL AfxPreTranslateMessage(MSG* pMsg) { return g_app ? g_app->PreTranslateMessage(pMsg) : FALSE; }

int AfxWinMain() {
    CWinApp* app = AfxGetApp();
    if (!app) return 1;
    // What the start-up and the settings run store lands as one replacement of the store file.
    const win::SettingsCommitScope batch;
    if (app->InitApplication() && app->InitInstance())
        app->Run();
    else
        app->ExitInstance();
    // Every run mode ends with status 0.
    return 0;
}
