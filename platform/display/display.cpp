// The process-wide display pointer.
#include "display.h"

namespace display {

namespace {
Display* g_display = nullptr;
}

Display* current() { return g_display; }
void set_current(Display* d) { g_display = d; }

}  // namespace display
