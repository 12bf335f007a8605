// The saver's seven settings, the texts of the string table, and the writer and limit of integer settings.
#pragma once

#include <windows.h>

struct SaverSettingsRecord {
    UINT Speed = 0;           // animation timer interval, ms
    int16_t xPosition = 0;
    int16_t yPosition = 0;
    int16_t xVelocity = 0;
    int16_t yVelocity = 0;
    int16_t usedObjects = 0;
    int16_t PWProtected = 0;  // nonzero: on
};
extern SaverSettingsRecord SaverSettings;

// Texts 1000 to 1006, read-only once loaded.
extern char ProtectKey[22];
extern char ProfileFileName[13];
extern char PasswordSection[22];
extern char PasswordKey[16];
extern char MsgPasswordMismatch[255];
extern char CaptionChangePassword[30];
extern char MsgOldPasswordWrong[255];

extern const char CollectionSection[];   // the saver collection's section, key "introType"

void LoadSaverStrings();
void LoadSaverSettings();
void WriteIntSetting(LPCSTR section, LPCSTR key, int16_t value);
int16_t LimitSetting(int16_t value, int16_t low, int16_t high);
