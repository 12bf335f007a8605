// The spin-arrow control "cpArrow": an up/down arrow pair that sends WM_VSCROLL codes to its parent.
#pragma once

#include <windows.h>

struct SpinRange {
    int16_t lineUpStep;
    int16_t lineDownStep;
    int16_t pageUpStep;
    int16_t pageDownStep;
    int16_t maximum;
    int16_t minimum;
    int16_t thumbPosition;
    int16_t thumbTrack;
    uint8_t status;      // written by ApplySpinCode, one of the four below
};

constexpr uint8_t SpinInRange = 0;
constexpr uint8_t SpinUnknownCode = 1;
constexpr uint8_t SpinCutToMaximum = 2;
constexpr uint8_t SpinRaisedToMinimum = 4;

ATOM RegisterSpinControl(HINSTANCE instance);
int MakeSpinWidthOdd(HWND hwnd);
int16_t ApplySpinCode(int16_t code, int16_t value, SpinRange* range);
