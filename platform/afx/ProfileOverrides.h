// Profile overrides: values that shadow the stored profile settings for this run only. A read
// through CWinApp::GetProfileInt answers an override when one is set for its section and entry
// (names compared without regard to case, as the registry does); writes never touch them and
// they are never stored.
#pragma once

#include "platform/win/WinTypes.h"

void AfxSetProfileOverride(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue);
void AfxClearProfileOverrides();

// TRUE and the value when an override is set for the section and entry.
BOOL AfxFindProfileOverride(LPCTSTR lpszSection, LPCTSTR lpszEntry, UINT* pValue);
