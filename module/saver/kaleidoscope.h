// The circle chain of the kaleidoscope: its state and the tick that moves and draws it.
#pragma once

#include <windows.h>

struct CircleSlot {
    int16_t x = 0;        // centre, client pixels
    int16_t y = 0;
    int16_t radius = 0;
};

constexpr int CircleRingSize = 33;
constexpr int16_t MaxObjectCount = CircleRingSize - 1;

struct KaleidoscopeState {
    CircleSlot circleRing[CircleRingSize] = {};
    int16_t currentSlot = 0;     // the newest circle
    int16_t chainLength = 0;     // circles on screen, held at objectCount once the chain is full
    int16_t pulse = 0;           // a new circle's radius is 32 - pulse
    int16_t pulseStep = 1;
    int16_t xStep = 0;
    int16_t yStep = 0;
    int16_t objectCount = 0;     // the ring uses objectCount + 1 slots
    int16_t penColour[3] = { 64, 128, 192 };
};
extern KaleidoscopeState Kaleidoscope;

constexpr int16_t BaseRadius = 32;   // also the margin for bouncing and clamping

void AnimateStep(HWND hwnd);
void DrawMirrored(HDC hdc, const RECT& client, int16_t left, int16_t top, int16_t right, int16_t bottom);
int16_t RingBack(int16_t index, int16_t steps);
