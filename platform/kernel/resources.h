// Lookups in the running module's resources, for USER (dialogs, icons) and LoadString.
#pragma once

#include "module_image.h"

namespace kernel {

// name: MAKEINTRESOURCE(id), "#id", or a name (compared without case). nullptr when the
// instance is not the running module's or the resource does not exist.
const DialogTemplate* find_dialog(HINSTANCE instance, LPCSTR name);
const IconResource* find_icon(HINSTANCE instance, LPCSTR name);
const StringResource* find_string(HINSTANCE instance, UINT id);

}  // namespace kernel
