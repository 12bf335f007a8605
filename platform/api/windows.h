// The Windows API as the module sees it: everything a Win16 program of this kind includes.
#pragma once

#include "windef.h"
#include "winkernel.h"
#include "wingdi.h"
#include "winuser.h"
#include "penwin.h"
