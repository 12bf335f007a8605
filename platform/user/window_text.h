// A window's text as GetWindowText and GetDlgItemText read it.
#pragma once

#include "platform/api/windows.h"
#include "forward.h"

namespace user {

// WM_GETTEXT into the caller's buffer, the text on the call's trace line unless the window is
// a password field.
int get_window_text(Window& w, LPSTR buffer, int size, kernel::ApiCall& call);

}  // namespace user
