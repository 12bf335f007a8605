// The C runtime's clock as a Win16 program links it: seconds since 1 January 1970, on the run's clock.
#pragma once

#include <cstdint>

namespace crt {
int32_t time(int32_t* out);
}
