// The module entry: shared set-up, the choice of run mode from the command tail, and teardown.
#include <windows.h>

#include "module/frame/exports.h"
#include "module/frame/frame.h"
#include "module/frame/internal.h"

HINSTANCE ModuleInstance = 0;
char SaverSection[40] = "";
UINT HelpMessage = 0;
// Kept from set-up to teardown, because unhooking needs the same procedure address that was
// hooked.
FARPROC HelpHookInstance = nullptr;
// The previous hook as SetWindowsHook returned it; the hook function hands its address to
// DefHookProc to pass events along the chain.
HOOKPROC NextHelpHook = nullptr;
HWND SaverWindow = 0;

const char SaverTitle[40] = "KORVANE: TESSARING";

namespace {

struct EntryState {
    REGISTERPENAPP registerPenApp = nullptr;   // null without a pen extension
} Entry;

constexpr UINT SaverSectionStringId = 1007;

enum class RunMode { Saver, SettingsOwned, SettingsUnowned };

// The tail is compared whole: "/s " or "/s x" is not the saver switch.
RunMode ChooseRunMode(LPCSTR tail)
{
    // lstrcmpi ignores case, so "/S" and "/C" match as well.
    static const char* const saverSwitches[] = { "/s", "-s", "s" };
    static const char* const configureSwitches[] = { "/c", "-c", "c" };
    for (const char* s : saverSwitches)
        if (lstrcmpi(tail, s) == 0)
            return RunMode::Saver;
    for (const char* s : configureSwitches)
        if (lstrcmpi(tail, s) == 0)
            return RunMode::SettingsOwned;
    // An empty tail, or one that is not recognised, opens the settings without an owner window.
    return RunMode::SettingsUnowned;
}

// Gives 0 when no window was created. Otherwise the loop runs until WM_QUIT, whose wParam is the
// value DefaultSaverProc passes to PostQuitMessage when the window is destroyed.
int RunSaver(HINSTANCE instance, HINSTANCE previous)
{
    if (!CreateSaverWindow(instance, previous))
        return 0;
    MSG msg{};
    while (GetMessage(&msg, 0, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return msg.wParam;
}

}  // namespace

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_tail, int /*show*/)
{
    // Must come first: the string loads and the procedure instance below use this handle.
    ModuleInstance = instance;

    // The lookup is made even without a pen extension (module handle 0): it then finds nothing.
    HMODULE penModule = static_cast<HMODULE>(GetSystemMetrics(SM_PENWINDOWS));
    Entry.registerPenApp = reinterpret_cast<REGISTERPENAPP>(GetProcAddress(penModule, "RegisterPenApp"));
    if (Entry.registerPenApp)
        Entry.registerPenApp(RPA_DEFAULT, TRUE);

    // The section name has to be loaded before the registration, which uses the same text as the
    // message name.
    LoadString(ModuleInstance, SaverSectionStringId, SaverSection, sizeof SaverSection);

    // Registered messages share one number for one name across the system. A result of 0 means no
    // hook is installed, and the teardown tests the same value so that it undoes only what was
    // done here.
    HelpMessage = RegisterWindowMessage(SaverSection);
    if (HelpMessage) {
        HelpHookInstance = MakeProcInstance(reinterpret_cast<FARPROC>(HELPMESSAGEFILTERHOOKFUNCTION), ModuleInstance);
        NextHelpHook = SetWindowsHook(WH_MSGFILTER, reinterpret_cast<HOOKPROC>(HelpHookInstance));
    }

    int result = 0;
    // A null tail is treated as empty. The saver returns its loop's exit code; the settings return
    // TRUE once the dialog procedure's instance was made, whatever the user chose in the dialog.
    switch (ChooseRunMode(command_tail ? command_tail : "")) {
    case RunMode::Saver:
        result = RunSaver(instance, previous);
        break;
    case RunMode::SettingsOwned:
        result = RunSettingsDialog(instance, TRUE);
        break;
    case RunMode::SettingsUnowned:
        result = RunSettingsDialog(instance, FALSE);
        break;
    }

    if (Entry.registerPenApp)
        Entry.registerPenApp(RPA_DEFAULT, FALSE);
    if (HelpMessage) {
        // The hook goes before its procedure instance is freed, otherwise the chain would still
        // point at a released thunk.
        UnhookWindowsHook(WH_MSGFILTER, reinterpret_cast<HOOKPROC>(HelpHookInstance));
        FreeProcInstance(HelpHookInstance);
    }
    return result;
}
