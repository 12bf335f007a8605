// USER's state and its reset: one struct, replaced as a whole, without a message to anyone.
#include "state.h"

#include <memory>

#include "gdi_view.h"
#include "user.h"

namespace user {

namespace detail {
constinit base::StateSlot<UserState> g_state;
}

namespace {

// What USER made in GDI goes back to GDI: the fresh state knows nothing of it.
void release_gdi_objects(UserState& s)
{
    for (const UserDc& d : s.dcs)
        gdi::delete_dc(d.hdc);
    release_system_brushes();
}

}  // namespace

void reset_for_tests()
{
    if (detail::g_state.made())
        release_gdi_objects(detail::g_state.get());
    // The system classes come back with the first class lookup of the fresh state.
    detail::g_state.reset();
}

}  // namespace user
