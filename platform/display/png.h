// Surfaces to and from PNG files: snapshots of the screen, and the desktop picture.
#pragma once

#include <optional>
#include <string>

#include "platform/display/display.h"
#include "platform/surface/surface.h"

namespace display {

// Writes the surface as 8-bit RGB. Returns an error message, empty on success.
std::string write_png(const surface::Surface& surface, const std::string& path);

// The largest picture read, each way: the largest screen. Larger ones are refused from their
// header, before any of their pixels is decoded.
constexpr unsigned kMaxPictureSide = kMaxScreenSide;

// Reads a PNG of any colour type as XRGB; transparent pixels are composited over black.
// On failure returns nullopt and sets error to a message naming the file.
std::optional<surface::Surface> read_png(const std::string& path, std::string& error);

}  // namespace display
