// The saver runs: the preview inside another program's window, the full-screen saver, and hack
// mode inside a host's window. Each creates its scene window, makes it the main window and
// answers TRUE, so the message loop runs; FALSE ends the program without a window.
#pragma once

#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"

struct HackCommand;

// Creates the preview's scene window as a child filling `parent` and makes it the main window.
BOOL CreatePreviewWindow(CWinApp& app, CWnd* parent);
// Creates the full-screen saver window and makes it the main window.
BOOL CreateFullScreenWindow(CWinApp& app);

// The preview run: the parent named by its command-line text must exist.
BOOL StartPreview(CWinApp& app, const char* parentHandleText);
BOOL StartFullScreen(CWinApp& app);

// Hack mode: applies the command's overrides, takes its host and creates the scene in it. When
// the host cannot be had or cannot hold the scene, one line goes to standard error and the
// program exits with status 1.
BOOL StartHackMode(CWinApp& app, const HackCommand& command);
