// Calling window procedures: SendMessage's core and CallWindowProc, the module-callback guard
// around module code, and the record kept alive across the call.
#include "send.h"

#include "platform/kernel/api_call.h"
#include "class.h"
#include "window.h"

namespace user {

// Runs window procedures for sent and dispatched messages and for CallWindowProc. All of them go
// through call_proc, which calls a platform procedure directly and holds a ModuleCallback guard
// around any other. The callers raise calls_in_progress before the call and use release_record
// after it, so the window's record lasts even if the procedure destroys the window.
LRESULT call_proc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!proc)
        return 0;
    if (is_platform_proc(proc))
        return proc(hwnd, msg, wParam, lParam);
    kernel::ModuleCallback guard("WndProc", kernel::Hnd{hwnd}, kernel::Msg{msg}, kernel::Hex{wParam},
                                 kernel::Hex{static_cast<uint32_t>(lParam)});
    return proc(hwnd, msg, wParam, lParam);
}

LRESULT send(Window& w, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The handle is saved first so that nothing after the call has to read w.
    const HWND hwnd = w.hwnd;
    ++w.calls_in_progress;
    LRESULT r = call_proc(w.proc, hwnd, msg, wParam, lParam);
    release_record(hwnd);
    return r;
}

LRESULT send(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    Window* w = find_window(hwnd);
    return w ? send(*w, msg, wParam, lParam) : 0;
}

}  // namespace user

using namespace user;

LRESULT WINAPI CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    kernel::ApiCall call("CallWindowProc", proc, kernel::Hnd{hwnd}, kernel::Msg{msg}, kernel::Hex{wParam},
                         kernel::Hex{static_cast<uint32_t>(lParam)});
    if (!proc)
        return call.ret(LRESULT(0));
    Window* w = find_window(hwnd);
    // Without a window there is no record to hold, but the procedure is called all the same.
    if (!w)
        return call.ret(call_proc(proc, hwnd, msg, wParam, lParam));
    ++w->calls_in_progress;
    LRESULT r = call_proc(proc, hwnd, msg, wParam, lParam);
    release_record(hwnd);
    return call.ret(r);
}
