// The task's queue inside USER: messages posted by the platform itself.
#pragma once

#include "platform/api/windows.h"

namespace user {

void post(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, POINT pt, DWORD time);
// Into the hardware queue, read after the posted messages and one event at a time.
void post_input(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, POINT pt, DWORD time);
void drop_messages_for(HWND hwnd);

}  // namespace user
