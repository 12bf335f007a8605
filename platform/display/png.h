// Surfaces to and from PNG files: snapshots of the screen, and the desktop picture.
#pragma once

#include <optional>
#include <string>

#include "platform/base/error.h"
#include "platform/display/display.h"
#include "platform/surface/surface.h"

namespace display {

// Writes the surface as 8-bit RGB; the error's message names the file.
base::Result<void> write_png(const surface::Surface& surface, const std::string& path);

// The largest picture read, each way: the largest screen. Larger ones are refused from their
// header, before any of their pixels is decoded.
constexpr unsigned kMaxPictureSide = kMaxScreenSide;

// Reads a PNG of any colour type as XRGB; transparent pixels are composited over black. The
// error's message names the file.
base::Result<surface::Surface> read_png(const std::string& path);

}  // namespace display
