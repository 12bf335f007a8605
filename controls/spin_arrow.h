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
    uint8_t status;      // 0 in range, 1 unknown code, 2 cut to the maximum, 4 raised to the minimum
};

ATOM RegisterSpinControl(HINSTANCE instance);
int MakeSpinWidthOdd(HWND hwnd);
int16_t ApplySpinCode(int16_t code, int16_t value, SpinRange* range);
