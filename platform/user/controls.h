// The standard controls as the rest of USER sees them: their procedures and what the dialog
// manager asks of them.
#pragma once

#include "platform/api/windows.h"

namespace user {

// The kind of a button or a static control sits in the low bits of its style: a BS_* or SS_*
// value; the bits above are flags (BS_LEFTTEXT, SS_NOPREFIX).
constexpr DWORD kButtonKindBits = 0x0F;
constexpr DWORD kStaticKindBits = 0x0F;
constexpr DWORD button_kind(DWORD style) { return style & kButtonKindBits; }
constexpr DWORD static_kind(DWORD style) { return style & kStaticKindBits; }

LRESULT CALLBACK button_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK edit_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK static_proc(HWND, UINT, WPARAM, LPARAM);

void button_click(HWND button);   // as a click released inside it
bool is_push_button(HWND hwnd);
bool is_password_edit(HWND hwnd);
// A keyboard message that is part of typing a password: a key or character bound for a password
// field, or a character while one has the focus (a key pressed at the window behind it), but not
// Enter, Escape or Tab, which a dialog answers and which type nothing. Their count would be the
// password's length.
bool is_secret_keystroke(const MSG& m);

// WM_COMMAND from a control to its parent, in the 16-bit form: the id in wParam, the control in
// the low word of lParam and the notification code in the high word.
void notify_parent(HWND ctl, WORD code);

}  // namespace user
