// Which surface a window draws on.
#pragma once

#include "forward.h"

namespace user {

// Every top-level with its children draws on the surface this says; today the screen.
gdi::Surface* surface_for(const Window& w);

}  // namespace user
