// The system colours as COLORREFs and as brushes.
#pragma once

#include "platform/api/windows.h"

namespace user {

COLORREF sys_colour(int index);          // GetSysColor, without a trace line
HBRUSH system_brush(int index);          // COLOR_x as a brush, made once
HBRUSH class_brush(HBRUSH background);   // a class background: a brush, or COLOR_x + 1

}  // namespace user
