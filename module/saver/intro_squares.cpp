// Intro effects that work in random squares: black squares, and squares of the screen copied
// about with one of four raster operations.
#include "module/saver/intro.h"

#include "module/saver/random.h"

namespace {

constexpr int SquareSteps = 128;
constexpr DWORD CopyOperations[] = { SRCCOPY, SRCAND, SRCINVERT, MERGECOPY };

// 64 to 128, but never more than the area, so that the placement moduli stay positive on a
// window smaller than 128 pixels.
int SquareSide(int r, int w, int h)
{
    int s = 64 + r % 65;
    if (s > w)
        s = w;
    if (s > h)
        s = h;
    return s;
}

}  // namespace

void DrawRandomSquare(const RECT& client, HDC hdc)
{
    const int k = Intro.introCounter;
    if (k >= SquareSteps) {
        Intro.introActive = 0;
        return;
    }
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    IntroObjects objects(hdc, IntroObjects::Fill::Black);
    const int s = SquareSide(SaverRandom(), w, h);
    const int x = client.left + SaverRandom() % (w - s + 1);
    const int y = client.top + SaverRandom() % (h - s + 1);
    Rectangle(hdc, x, y, x + s, y + s);
    Intro.introCounter = static_cast<int16_t>(k + 1);
}

void CopyRandomSquare(const RECT& client, HDC hdc, int16_t rop_index)
{
    Intro.introCounter = static_cast<int16_t>(Intro.introCounter + 1);
    if (Intro.introCounter >= SquareSteps) {
        Intro.introActive = 0;
        return;
    }
    const int w = client.right - client.left;
    const int h = client.bottom - client.top;
    const int s = SquareSide(SaverRandom(), w, h);
    const int xs = client.left + SaverRandom() % (w - s + 1);
    const int ys = client.top + SaverRandom() % (h - s + 1);
    const int xd = client.left + SaverRandom() % (w - s + 1);
    const int yd = client.top + SaverRandom() % (h - s + 1);
    BitBlt(hdc, xd, yd, s, s, hdc, xs, ys, CopyOperations[rop_index]);
}
