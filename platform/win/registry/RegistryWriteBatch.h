// The writes of one message handler, committed together. While a batch is open, changes to the
// store are held in memory (reads see them) instead of each replacing the file; they land as one
// replacement when the outermost batch closes, or earlier when a message loop asks for its next
// message. So the eight values the settings dialog stores on OK reach the file all at once, and a
// process killed at any moment leaves all the old values or all the new ones.
//
// The framework opens a batch around each dispatched message and around the application's run;
// outside a batch every write is committed at once.
#pragma once

#include <string>
#include <vector>

#include "platform/win/registry/RegistryChange.h"

namespace win::registry {

class RegistryWriteBatch {
public:
    RegistryWriteBatch();   // opens a batch, or joins the one already open
    ~RegistryWriteBatch();  // the outermost commits what is held
    RegistryWriteBatch(const RegistryWriteBatch&) = delete;
    RegistryWriteBatch& operator=(const RegistryWriteBatch&) = delete;

    static bool IsOpen();

    // Holds a change to the store at `storePath` until the commit.
    static void Hold(const std::string& storePath, RegistryChange change);

    // The changes held for `storePath`, in order; null when there are none.
    static const std::vector<RegistryChange>* Held(const std::string& storePath);

    // Commits everything held, one replacement per store file. A commit that fails loses its
    // changes silently, as a failed write does, and leaves the file as it was.
    static void CommitHeld();
};

}  // namespace win::registry
