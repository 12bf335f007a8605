// The settings record, its reader from control.ini, and the integer writer and limit.
#include "module/saver/settings.h"

#include "module/frame/frame.h"

SaverSettingsRecord SaverSettings;

const char CollectionSection[] = "Screen Saver.Korvane";

// Values are taken as stored; only the settings dialog limits them.
void LoadSaverSettings()
{
    auto read = [](LPCSTR key, int default_value) {
        return GetPrivateProfileInt(SaverSection, key, default_value, ProfileFileName);
    };
    SaverSettings.speed = read("Speed", 100);
    SaverSettings.xPosition = static_cast<int16_t>(read("xPosition", 0));
    SaverSettings.yPosition = static_cast<int16_t>(read("yPosition", 0));
    SaverSettings.xVelocity = static_cast<int16_t>(read("xVelocity", 3));
    SaverSettings.yVelocity = static_cast<int16_t>(read("yVelocity", 5));
    SaverSettings.usedObjects = static_cast<int16_t>(read("usedObjects", 5));
    SaverSettings.pwProtected = static_cast<int16_t>(read(ProtectKey, 0));
}

// Signed on purpose: a Speed of 40000 is stored as -25536 and reads back as the same 16 bits.
void WriteIntSetting(LPCSTR section, LPCSTR key, int16_t value)
{
    char text[40];
    wsprintf(text, "%d", static_cast<int>(value));
    WritePrivateProfileString(section, key, text, ProfileFileName);
}

int16_t LimitSetting(int16_t value, int16_t low, int16_t high)
{
    return value < low ? low : value > high ? high : value;
}
