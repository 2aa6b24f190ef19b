// Windows starts its screen saver itself, after the idle time set in its Screen Saver Settings:
// the idle runner is for Linux desktops.
#include <cstdio>

#include "platform/backend/IdleRunner.h"

namespace backend {

int RunSaverWhenIdle(unsigned) {
    std::fprintf(stderr,
                 "orvandel: --idle is for Linux desktops; on Windows the Screen Saver Settings "
                 "start the saver\n");
    return 1;
}

}  // namespace backend
