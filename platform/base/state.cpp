// The base's state and its reset: one struct, replaced as a whole.
#include "state.h"

#include "trace.h"

namespace base {

namespace detail {
constinit base::StateSlot<BaseState> g_state;
}

void reset_for_tests()
{
    if (detail::g_state.made() && detail::g_state.get().trace.file)
        std::fclose(detail::g_state.get().trace.file);
    detail::g_state.reset();
    trace::detail::g_open = false;
}

}  // namespace base
