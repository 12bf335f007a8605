// Calling window procedures: the module-callback guard for module code, and the window record
// kept alive across the call.
#pragma once

#include "platform/api/windows.h"
#include "forward.h"

namespace user {

LRESULT send(Window& w, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);   // 0 for a stale handle
LRESULT call_proc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace user
