// The intro transitions that wipe the desktop picture to black before the circles start.
#pragma once

#include <windows.h>

constexpr int16_t IntroUnset = -4711;   // no choice ever yields it

// The effects by the numbers introType chooses them with; every number outside 0 to 12 is Black.
enum class IntroEffect : int16_t {
    ClosingFrame = 0,
    ClosingFrameGrid = 1,
    BlackSquares = 2,
    ScrollDown = 3,
    ScrollUp = 4,
    ScrollRight = 5,
    ScrollLeft = 6,
    SquareCopies = 7,        // SRCCOPY, then SRCAND, SRCINVERT and MERGECOPY
    SquareCopiesAnd = 8,
    SquareCopiesXor = 9,
    SquareCopiesMerge = 10,
    ShrinkingPicture = 11,
    Drips = 12,
    Black = 13,
};

// The scroll effects' directions, in the order of their effect numbers.
enum class ScrollDirection : int16_t { Down = 0, Up = 1, Right = 2, Left = 3 };

struct IntroState {
    int16_t introEffect = IntroUnset;   // an IntroEffect, or any other number as read
    int16_t introActive = 0;
    int16_t introCounter = 0;   // step counter, inset or band position of the running effect
    int16_t scrollStarted = 0;
};
extern IntroState Intro;

BOOL IntroStep(HWND hwnd);
void IntroEffectStep(HWND hwnd, HDC hdc, const RECT& client);

void DrawClosingFrames(const RECT& client, HDC hdc, IntroEffect effect);
void ShrinkPicture(const RECT& client, HDC hdc);
void DrawRandomSquare(const RECT& client, HDC hdc);
void CopyRandomSquare(const RECT& client, HDC hdc, int16_t rop_index);
void ScrollScreen(const RECT& client, HDC hdc, ScrollDirection direction);
void DripColumns(const RECT& client, HDC hdc);

// A black pen and a brush selected for one step; the previous objects come back and the
// step's own are deleted when it ends.
class IntroObjects {
public:
    enum class Fill { Hollow, Black };
    IntroObjects(HDC hdc, Fill fill);
    ~IntroObjects();
    IntroObjects(const IntroObjects&) = delete;
    IntroObjects& operator=(const IntroObjects&) = delete;

private:
    HDC m_hdc;
    HPEN m_pen;
    HBRUSH m_brush;
    HGDIOBJ m_kept_pen;
    HGDIOBJ m_kept_brush;
};
