// The saver's seven settings, and the writer and limit of integer settings.
#pragma once

#include <windows.h>

// Fields are named after their profile keys, in the module's lower camel case.
struct SaverSettingsRecord {
    UINT speed = 0;           // animation timer interval, ms
    int16_t xPosition = 0;
    int16_t yPosition = 0;
    int16_t xVelocity = 0;
    int16_t yVelocity = 0;
    int16_t usedObjects = 0;
    int16_t pwProtected = 0;  // nonzero: on
};
extern SaverSettingsRecord SaverSettings;

extern const char CollectionSection[];   // the saver collection's section, key "introType"

void LoadSaverSettings();
void WriteIntSetting(LPCSTR section, LPCSTR key, int16_t value);
int16_t LimitSetting(int16_t value, int16_t low, int16_t high);
