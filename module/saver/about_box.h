// The About box, opened from the settings dialog's button and by F1.
#pragma once

#include <windows.h>

void RunAboutBox(HWND owner);
