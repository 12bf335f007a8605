// USER's types, declared for the headers that only pass them on.
#pragma once

#include "platform/gdi/surface.h"   // gdi::Rect and gdi::Point, passed by value everywhere

namespace display {
struct InputEvent;
}
namespace gdi {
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
