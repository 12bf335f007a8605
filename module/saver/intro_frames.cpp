// Intro effects that close black frames in on the picture: the single frame, the frame grid and
// the shrinking picture.
#include "module/saver/intro.h"

namespace {
constexpr int GridSpacing = 32;
constexpr int ShrinkStep = 32;
}

void DrawClosingFrames(const RECT& client, HDC hdc, IntroEffect effect)
{
    const int k = Intro.introCounter;
    IntroObjects objects(hdc, IntroObjects::Fill::Hollow);
    if (effect == IntroEffect::ClosingFrame) {
        if (client.left + k < client.right - k && client.top + k < client.bottom - k) {
            Rectangle(hdc, client.left + k, client.top + k, client.right - k, client.bottom - k);
            Intro.introCounter = static_cast<int16_t>(k + 1);
        } else {
            Intro.introActive = 0;
        }
        return;
    }
    if (k >= GridSpacing) {
        Intro.introActive = 0;
        return;
    }
    // Unlike the single frame, an inset that meets itself still draws.
    for (int i = k; client.right - i >= client.left + i && client.top + i <= client.bottom - i; i += GridSpacing)
        Rectangle(hdc, client.left + i, client.top + i, client.right - i, client.bottom - i);
    Intro.introCounter = static_cast<int16_t>(k + 1);
}

// Each step stretches exactly the picture the previous step placed (on the first, the whole
// area less its last column and row) into a box 64 pixels smaller, and blackens the ring it leaves.
void ShrinkPicture(const RECT& client, HDC hdc)
{
    const int j = Intro.introCounter + ShrinkStep;
    Intro.introCounter = static_cast<int16_t>(j);
    if (!(client.left + j < client.right - j && client.top + j < client.bottom - j)) {
        Intro.introActive = 0;
        return;
    }
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    IntroObjects objects(hdc, IntroObjects::Fill::Hollow);
    StretchBlt(hdc, client.left + j, client.top + j, w - 2 * j - 1, h - 2 * j - 1,
               hdc, client.left + j - ShrinkStep, client.top + j - ShrinkStep, w - 2 * j + 63, h - 2 * j + 63, SRCCOPY);
    for (int i = j - ShrinkStep; i <= j - 1; ++i)
        Rectangle(hdc, client.left + i, client.top + i, client.right - i, client.bottom - i);
}
