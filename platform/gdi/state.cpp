// GDI's state and its reset: made at the first call that needs it, replaced as a whole.
#include "state.h"

namespace gdi {

namespace detail {

// Constant-initialised: there before any static initialiser of another file could ask.
constinit std::unique_ptr<GdiState> g_state;
constinit thread_local std::unique_ptr<Scratch> t_scratch;

GdiState& first_state()
{
    g_state = std::make_unique<GdiState>();
    return *g_state;
}

Scratch& first_scratch()
{
    t_scratch = std::make_unique<Scratch>();
    return *t_scratch;
}

}  // namespace detail

void reset_for_tests()
{
    FontState fonts = std::move(state().fonts);
    detail::g_state = std::make_unique<GdiState>();
    detail::g_state->fonts = std::move(fonts);
    detail::t_scratch.reset();
}

}  // namespace gdi
