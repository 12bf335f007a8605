// What the platform does not do yet, reported in one way: in the trace each time, once on stderr.
#include "fixme.h"

#include <cstdio>

#include "api_call.h"
#include "platform/base/diagnostics.h"

namespace kernel {

void fixme(const std::string& what)
{
    base::trace::note(what);
    base::report_once(what);
}

std::string flags_text(DWORD flags)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%04X", static_cast<unsigned>(flags));
    return hex;
}

bool unknown_flags(const char* call, DWORD flags, DWORD known)
{
    const DWORD unknown = flags & ~known;
    if (!unknown)
        return false;
    fixme(std::string(call) + ": flags " + flags_text(unknown) + " not supported");
    return true;
}

}  // namespace kernel
