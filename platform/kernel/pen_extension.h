// The pen extension: absent unless a test installs a stand-in for its RegisterPenApp entry.
#pragma once

#include "platform/api/penwin.h"

namespace kernel {

// The extension's module handle (what GetSystemMetrics(SM_PENWINDOWS) reports), 0 without one.
HMODULE pen_extension_module();
REGISTERPENAPP pen_extension_entry();   // nullptr without one

void install_pen_extension(REGISTERPENAPP register_pen_app);
void remove_pen_extension();

}  // namespace kernel
