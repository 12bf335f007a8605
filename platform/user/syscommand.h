// DefWindowProc's system keys and system commands, and the modal loops the commands run.
#pragma once

#include <cstdint>

#include "platform/api/windows.h"
#include "forward.h"

namespace user {

// Alt+F4, Alt+Tab and Alt+Esc (WM_SYSKEYDOWN) and Alt+Space (WM_SYSCHAR) become WM_SYSCOMMAND
// for the window's top-level window, whichever of its children has the keyboard.
void system_key_down(Window& w, WPARAM vk, LPARAM lParam);
void system_char(Window& w, WPARAM ch, LPARAM lParam);
// A press on the system-menu box opens the menu; one on the caption moves the window.
void nc_button_down(Window& w, WPARAM hit, LPARAM lParam);
// A WM_SYSCOMMAND's command: its low four bits are the system's own.
constexpr UINT kSysCommandBits = 0xFFF0;
constexpr UINT sys_command(WPARAM wParam) { return static_cast<UINT>(wParam) & kSysCommandBits; }

// The default answer to WM_SYSCOMMAND.
void system_command(Window& w, WPARAM command, LPARAM lParam);

// The next message of a modal loop that the message filter lets through; false when the loop
// must end, the quit message put back for the loop outside.
bool next_loop_message(MSG& msg, int filter_code);
// The client-area twin of a mouse message (WM_NCLBUTTONDOWN: WM_LBUTTONDOWN); 0 for a message
// that is not the mouse's. The modal loops take every mouse message, wherever it points.
UINT as_client_mouse_message(UINT msg);

// The system menu of a top-level window, until it is left; the chosen entry is posted to the
// window as WM_SYSCOMMAND. Opened by the mouse: by a press on the box, which is still held.
enum class OpenedBy : uint8_t { Keyboard, Mouse };
void track_system_menu(HWND hwnd, OpenedBy by);
// The keyboard move of SC_MOVE: arrows move the window, Enter or a click keeps it where it
// is, Escape puts it back.
void move_by_keys(HWND hwnd);
// The mouse move of SC_MOVE from the caption, grip the screen point pressed: the window follows
// the pointer until the left button comes up; Escape puts it back.
void move_by_mouse(HWND hwnd, POINT grip);

}  // namespace user
