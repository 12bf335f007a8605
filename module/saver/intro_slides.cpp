// Intro effects that slide the picture: scrolling in one of four directions, and dripping bands
// of columns.
#include "module/saver/intro.h"

#include "module/saver/random.h"

namespace {
constexpr int VerticalStep = 4;
constexpr int HorizontalStep = 8;
constexpr int DripSteps = 384;
}

// When the extent is no multiple of the step, the last copy has a negative size and a
// destination outside the window; it must leave the window unchanged.
void ScrollScreen(const RECT& client, HDC hdc, ScrollDirection direction)
{
    IntroObjects objects(hdc, IntroObjects::Fill::Black);
    if (!Intro.scrollStarted) {
        Intro.scrollStarted = 1;
        static const int16_t RECT::*const startEdge[] = { &RECT::top, &RECT::bottom, &RECT::left, &RECT::right };
        Intro.introCounter = client.*startEdge[static_cast<int16_t>(direction)];
    }
    const int p = Intro.introCounter;
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    int next = p;
    bool moved = false;
    switch (direction) {
    case ScrollDirection::Down:
        if (!(p < client.bottom))
            break;
        BitBlt(hdc, client.left, p + VerticalStep, w, h - p - VerticalStep, hdc, client.left, p, SRCCOPY);
        Rectangle(hdc, client.left, p, client.right, p + VerticalStep);
        next = p + VerticalStep;
        moved = true;
        break;
    case ScrollDirection::Up:
        if (!(client.top < p))
            break;
        BitBlt(hdc, client.left, client.top, w, p - client.top - VerticalStep, hdc, client.left, client.top + VerticalStep, SRCCOPY);
        Rectangle(hdc, client.left, p - VerticalStep, client.right, p);
        next = p - VerticalStep;
        moved = true;
        break;
    case ScrollDirection::Right:
        if (!(p < client.right))
            break;
        BitBlt(hdc, p + HorizontalStep, client.top, w - p - HorizontalStep, h, hdc, p, client.top, SRCCOPY);
        Rectangle(hdc, p, client.top, p + HorizontalStep, client.bottom);
        next = p + HorizontalStep;
        moved = true;
        break;
    case ScrollDirection::Left:
        if (!(client.left < p))
            break;
        BitBlt(hdc, client.left, client.top, p - client.left - HorizontalStep, h, hdc, client.left + HorizontalStep, client.top, SRCCOPY);
        Rectangle(hdc, p - HorizontalStep, client.top, p, client.bottom);
        next = p - HorizontalStep;
        moved = true;
        break;
    }
    if (!moved)
        Intro.introActive = 0;
    else
        Intro.introCounter = static_cast<int16_t>(next);
}

// Coordinates count from the client origin: a band of columns sinks by 1 to 8 pixels and
// the rows it opens at the top turn black.
void DripColumns(const RECT& client, HDC hdc)
{
    const int k = Intro.introCounter;
    if (k >= DripSteps) {
        Intro.introActive = 0;
        return;
    }
    Intro.introCounter = static_cast<int16_t>(k + 1);
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    IntroObjects objects(hdc, IntroObjects::Fill::Black);
    const int d = 1 + SaverRandom() % 8;
    const int a = SaverRandom() % (w + 1);
    const int b = SaverRandom() % (w + 1);
    const int x1 = b > a ? a : b;
    const int x2 = b > a ? b : a;
    BitBlt(hdc, x1, d, x2 - x1, h - d, hdc, x1, 0, SRCCOPY);
    Rectangle(hdc, x1, 0, x2, d);
}
