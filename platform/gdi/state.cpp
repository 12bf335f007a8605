// GDI's state and its reset: made at the first call that needs it, replaced as a whole.
#include "state.h"

namespace gdi {

namespace {

constinit std::unique_ptr<GdiState> g_state;
constinit thread_local std::unique_ptr<Scratch> t_scratch;

}  // namespace

GdiState& state()
{
    if (!g_state)
        g_state = std::make_unique<GdiState>();
    return *g_state;
}

Scratch& scratch()
{
    if (!t_scratch)
        t_scratch = std::make_unique<Scratch>();
    return *t_scratch;
}

void reset_for_tests()
{
    FontState fonts = std::move(state().fonts);
    g_state = std::make_unique<GdiState>();
    g_state->fonts = std::move(fonts);
    t_scratch.reset();
}

}  // namespace gdi
