// What the platform does not do yet: a call that asks for it is reported and fails rather than
// guess.
#pragma once

#include <string>

#include "platform/api/windef.h"

namespace kernel {

// Says what is not supported: in the trace every time, on stderr the first time.
void fixme(const std::string& what);
// The bits of flags outside known, reported for the call when there are any: true when the
// call must fail for them.
bool unknown_flags(const char* call, DWORD flags, DWORD known);
// Flags as the reports write them: 0x0020.
std::string flags_text(DWORD flags);

}  // namespace kernel
