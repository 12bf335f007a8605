// The run mode the command tail chooses: the module's own rule, which the launcher asks too.
#pragma once

#include <windows.h>

enum class RunMode { Saver, SettingsOwned, SettingsUnowned };

// The tail is compared whole: "/s " or "/s x" is not the saver switch.
RunMode ChooseRunMode(LPCSTR tail);
