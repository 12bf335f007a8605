// The task's queue inside USER: messages posted by the platform itself.
#pragma once

#include "platform/api/windows.h"

namespace user {

// input: the hardware queue, read after the posted messages and one event at a time.
void post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, bool input, POINT pt, DWORD time);
void drop_messages_for(HWND hwnd);

}  // namespace user
