// The run mode from the command tail: the saver and configure switches in their three spellings.
#include "module/frame/run_mode.h"

RunMode ChooseRunMode(LPCSTR tail)
{
    static const char* const saverSwitches[] = { "/s", "-s", "s" };
    static const char* const configureSwitches[] = { "/c", "-c", "c" };
    for (const char* s : saverSwitches)
        if (lstrcmpi(tail, s) == 0)
            return RunMode::Saver;
    for (const char* s : configureSwitches)
        if (lstrcmpi(tail, s) == 0)
            return RunMode::SettingsOwned;
    return RunMode::SettingsUnowned;
}
