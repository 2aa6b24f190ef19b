// POSITION: an opaque place in a framework list, valid until that element is removed.
#pragma once

struct __POSITION;
using POSITION = __POSITION*;
