// Pen extension stand-in: a module handle and one entry point, present only while installed.
#include "pen_extension.h"

#include "handle_table.h"
#include "state.h"

namespace kernel {

namespace {
// Slot 1 is the task's module; the pen extension is a second, foreign module.
constexpr HMODULE kPenModule = make_handle(HandleKind::Module, 2);
}  // namespace

HMODULE pen_extension_module() { return state().pen_entry ? kPenModule : 0; }
REGISTERPENAPP pen_extension_entry() { return state().pen_entry; }
void install_pen_extension(REGISTERPENAPP register_pen_app) { state().pen_entry = register_pen_app; }
void remove_pen_extension() { state().pen_entry = nullptr; }

}  // namespace kernel
