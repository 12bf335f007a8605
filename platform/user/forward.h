// USER's types, declared for the headers that only pass them on, with the value types of the
// layers below that every USER header names.
#pragma once

#include <cstdint>

#include "platform/surface/geometry.h"

namespace display {
struct InputEvent;
using WindowId = uint32_t;   // as display.h has it
}
namespace surface {
class Surface;
}
namespace gdi {
// As GDI names the surface leaf's types (gdi_view.h has the rest of GDI).
using surface::Point;
using surface::Rect;
using surface::Surface;
class Font;
class Region;
}
namespace kernel {
class ApiCall;
struct DialogTemplate;
struct IconResource;
}

namespace user {

// Which part of a window: its client area, or all of it with the frame.
enum class Area : uint8_t { Client, Window };

struct CursorObject;
struct DialogData;
struct IconObject;
struct MenuItem;
struct MenuObject;
struct UserState;
struct Window;
struct WindowClass;
struct WindowData;
class ExposeGuard;
class Painter;

}  // namespace user
