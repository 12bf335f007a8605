// WinHelp: this platform has no help viewer, so a request to show help fails and closing
// help succeeds trivially.
#include "platform/api/windows.h"
#include "platform/kernel/api_call.h"

BOOL WINAPI WinHelp(HWND hwnd, LPCSTR help_file, UINT command, DWORD data)
{
    kernel::ApiCall call("WinHelp", kernel::Hnd{hwnd}, kernel::Str{help_file}, command, data);
    if (command == HELP_QUIT && !call.fail())
        return call.ret(TRUE);
    return call.ret(FALSE);
}
