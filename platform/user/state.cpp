// USER's state and its reset: one struct, replaced as a whole, without a message to anyone.
#include "state.h"

#include <optional>

#include "gdi_view.h"
#include "user.h"

namespace user {

namespace {

std::optional<UserState>& current()
{
    static std::optional<UserState> s;
    return s;
}

// What USER made in GDI goes back to GDI: the fresh state knows nothing of it.
void release_gdi_objects(UserState& s)
{
    for (const UserDc& d : s.dcs)
        gdi::delete_dc(d.hdc);
    for (HBRUSH b : s.system_brushes)
        if (b)
            DeleteObject(b);
}

}  // namespace

UserState& state()
{
    std::optional<UserState>& s = current();
    if (!s)
        s.emplace();
    return *s;
}

void reset_for_tests()
{
    std::optional<UserState>& s = current();
    if (s)
        release_gdi_objects(*s);
    // The system classes come back with the first class lookup of the fresh state.
    s.emplace();
}

}  // namespace user
