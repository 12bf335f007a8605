// Visible regions: where on its surface a window may draw, given the windows around it.
#pragma once

#include "forward.h"
#include "gdi_view.h"

namespace user {

// In screen coordinates: the area's rectangle within its ancestors' client areas, minus what
// lies above it, and minus its children when it has WS_CLIPCHILDREN.
gdi::Region visible_region(const Window& w, Area area);
// The screen area that shows the window or any of its descendants.
gdi::Region footprint(const Window& w);

}  // namespace user
