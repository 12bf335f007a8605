// USER's types, declared for the headers that only pass them on, with the value types of the
// layers below that every USER header names.
#pragma once

#include "platform/surface/geometry.h"

namespace display {
struct InputEvent;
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
