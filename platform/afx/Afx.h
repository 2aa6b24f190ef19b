// Umbrella header of the framework stand-in: the platform interface and every framework class.
#pragma once

#include "platform/win/Windows.h"
