// X11 backend: the factories. CreateX11Backend reads DISPLAY and ORVANDEL_X11_NO_SHM (set to 1
// to force plain XPutImage, for tests and for servers whose shared memory misbehaves).
#include "platform/backend/x11/X11Factory.h"

#include <cstdlib>
#include <cstring>

#include "platform/backend/x11/X11Backend.h"

namespace backend {

std::unique_ptr<Backend> CreateX11Backend(std::string* error) {
    x11::Options options;
    const char* noShm = std::getenv("ORVANDEL_X11_NO_SHM");
    options.allowSharedMemory = noShm == nullptr || std::strcmp(noShm, "1") != 0;
    return x11::Open(options, error);
}

namespace x11 {

std::unique_ptr<Backend> Open(const Options& options, std::string* error) {
    return X11Backend::Open(options.displayName, options.allowSharedMemory, error);
}

bool UsesSharedMemory(const Backend& backend) {
    const auto* x11 = dynamic_cast<const X11Backend*>(&backend);
    return x11 != nullptr && x11->usesSharedMemory();
}

}  // namespace x11
}  // namespace backend
