// Module identity and procedure instances as the rest of the platform sees them.
#pragma once

#include <cstddef>

#include "platform/api/windef.h"

namespace kernel {

// Procedure instances made and not yet freed: in all, or for one procedure. Tests use it to
// prove that every MakeProcInstance has its FreeProcInstance.
size_t live_proc_instances();
size_t live_proc_instances(FARPROC proc);

// True for the running task's instance or module handle.
bool is_current_module(HANDLE instance_or_module);

// True when the running task's module declares this profile entry secret (sections and keys
// ignore case, as profile files do).
bool is_profile_secret(LPCSTR section, LPCSTR key);

}  // namespace kernel
