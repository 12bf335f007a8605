// The desktop window's class: the root of all top-levels, showing the screen's start picture.
#pragma once

#include "platform/api/windows.h"

namespace user {

constexpr const char* kDesktopClass = "#32769";
LRESULT CALLBACK desktop_proc(HWND, UINT, WPARAM, LPARAM);

}  // namespace user
