// KERNEL's state and its reset: one struct, replaced as a whole.
#include "state.h"

#include "api_call.h"

namespace kernel {

namespace detail {

// Constant-initialised: there before any static initialiser of another file could ask.
constinit std::unique_ptr<KernelState> g_state;

KernelState& first_state()
{
    g_state = std::make_unique<KernelState>();
    return *g_state;
}

}  // namespace detail

void reset_for_tests()
{
    detail::g_state = std::make_unique<KernelState>();
    detail::g_guard = detail::GuardState{};
}

}  // namespace kernel
