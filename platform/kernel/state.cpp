// KERNEL's state and its reset: one struct, replaced as a whole.
#include "state.h"

#include "api_call.h"
#include "platform/base/state.h"

namespace kernel {

namespace detail {
constinit base::StateSlot<KernelState> g_state;
}

void reset_for_tests()
{
    detail::g_state.reset();
    detail::g_guard = detail::GuardState{};
    // The open calls' trace lines are numbered in the base's trace: both start again together.
    base::reset_for_tests();
}

}  // namespace kernel
