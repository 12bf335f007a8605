// The run's clock as the module reads it: time(), GetCurrentTime and GetTickCount.
#include "platform/api/crtime.h"

#include "api_call.h"
#include "platform/api/winkernel.h"
#include "platform/base/clock.h"

namespace crt {

int32_t time(int32_t* out)
{
    kernel::ApiCall call("time", kernel::Ptr{out});
    // A 32-bit time_t, as the C runtime of a 16-bit program has it (it wraps in 2038).
    auto now = static_cast<int32_t>(base::clock().unix_seconds());
    if (out)
        *out = now;
    return call.ret(now);
}

}  // namespace crt

DWORD WINAPI GetCurrentTime(void)
{
    kernel::ApiCall call("GetCurrentTime");
    return call.ret(static_cast<DWORD>(base::clock().now_ms()));
}

DWORD WINAPI GetTickCount(void)
{
    kernel::ApiCall call("GetTickCount");
    return call.ret(static_cast<DWORD>(base::clock().now_ms()));
}
