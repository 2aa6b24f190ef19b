// Umbrella header of the stand-in platform interface: types, then each family of functions.
#pragma once

#include "platform/win/WinBase.h"
#include "platform/win/WinGdi.h"
#include "platform/win/WinReg.h"
#include "platform/win/WinTypes.h"
#include "platform/win/WinUser.h"
