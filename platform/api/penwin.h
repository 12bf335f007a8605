// The pen extension's registration entry, as a program finds it through GetProcAddress.
#pragma once

#include "windef.h"

constexpr WORD RPA_DEFAULT = 1;
using REGISTERPENAPP = void(WINAPI*)(WORD flags, BOOL register_app);
