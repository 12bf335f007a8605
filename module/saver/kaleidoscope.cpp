// The kaleidoscope: each tick moves the chain one circle on, bounces it off the edges, paints out
// the oldest circle and draws the new one four times, mirrored about the client area's centre lines.
#include "module/saver/kaleidoscope.h"

#include "module/saver/random.h"

KaleidoscopeState Kaleidoscope;

namespace {

int16_t Add16(int a, int b) { return static_cast<int16_t>(a + b); }   // wraps modulo 2^16

void AdvancePulse(KaleidoscopeState& k)
{
    k.pulse = Add16(k.pulse, k.pulseStep);
    if (k.pulse >= 31 && k.pulseStep > 0)
        k.pulseStep = -1;
    if (k.pulse <= 1 && k.pulseStep < 0)
        k.pulseStep = 1;
}

// The bounce tests the unclamped centre with >= and <=; the clamp uses strict comparisons, so a
// box that only touches the edge bounces without being moved.
void BounceAndClamp(KaleidoscopeState& k, CircleSlot& c, const RECT& rc)
{
    if ((Add16(c.y, BaseRadius) >= rc.bottom && k.yStep > 0) || (Add16(c.y, -BaseRadius) <= rc.top && k.yStep < 0))
        k.yStep = static_cast<int16_t>(-k.yStep);
    if ((Add16(c.x, BaseRadius) >= rc.right && k.xStep > 0) || (Add16(c.x, -BaseRadius) <= rc.left && k.xStep < 0))
        k.xStep = static_cast<int16_t>(-k.xStep);

    if (Add16(c.x, -BaseRadius) < rc.left)
        c.x = Add16(rc.left, BaseRadius);
    if (Add16(c.x, BaseRadius) > rc.right)
        c.x = Add16(rc.right, -BaseRadius);
    if (Add16(c.y, -BaseRadius) < rc.top)
        c.y = Add16(rc.top, BaseRadius);
    if (Add16(c.y, BaseRadius) > rc.bottom)
        c.y = Add16(rc.bottom, -BaseRadius);
}

void DriftColour(KaleidoscopeState& k)
{
    int channel = SaverRandom() % 3;
    int a = SaverRandom();
    int b = SaverRandom();
    k.penColour[channel] = static_cast<int16_t>((k.penColour[channel] + a % (b % (channel + 1) + 5)) % 256);
}

void DrawSlot(HDC hdc, const RECT& rc, const CircleSlot& c)
{
    DrawMirrored(hdc, rc, Add16(c.x, -c.radius), Add16(c.y, -c.radius), Add16(c.x, c.radius), Add16(c.y, c.radius));
}

}  // namespace

int16_t RingBack(int16_t index, int16_t steps)
{
    int16_t back = static_cast<int16_t>(index - steps);
    if (back < 0)
        back = Add16(back, Kaleidoscope.objectCount + 1);
    return back;
}

// Ellipse leaves out its right and bottom edge, so each copy is the exact mirror of the first.
void DrawMirrored(HDC hdc, const RECT& client, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    const int16_t w = client.right;
    const int16_t h = client.bottom;
    Ellipse(hdc, left, top, right, bottom);
    Ellipse(hdc, Add16(w, -right), top, Add16(w, -left), bottom);
    Ellipse(hdc, Add16(w, -right), Add16(h, -bottom), Add16(w, -left), Add16(h, -top));
    Ellipse(hdc, left, Add16(h, -bottom), right, Add16(h, -top));
}

void AnimateStep(HWND hwnd)
{
    KaleidoscopeState& k = Kaleidoscope;
    RECT rc;
    GetClientRect(hwnd, &rc);

    k.chainLength = Add16(k.chainLength, 1);
    k.currentSlot = Add16(k.currentSlot, 1);
    if (k.currentSlot > k.objectCount)
        k.currentSlot = 0;

    const CircleSlot& previous = k.circleRing[RingBack(k.currentSlot, 1)];
    CircleSlot& circle = k.circleRing[k.currentSlot];
    circle.x = Add16(previous.x, k.xStep);
    circle.y = Add16(previous.y, k.yStep);
    circle.radius = Add16(BaseRadius, -k.pulse);

    AdvancePulse(k);
    BounceAndClamp(k, circle, rc);
    DriftColour(k);

    HDC hdc = GetDC(hwnd);
    HPEN colourPen = CreatePen(PS_SOLID, 1, RGB(static_cast<BYTE>(k.penColour[0]), static_cast<BYTE>(k.penColour[1]),
                                                static_cast<BYTE>(k.penColour[2])));
    HPEN blackPen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ keptPen = SelectObject(hdc, blackPen);
    const LOGBRUSH hollow = { BS_HOLLOW, 0, HS_CROSS };
    HBRUSH hollowBrush = CreateBrushIndirect(&hollow);
    HGDIOBJ keptBrush = SelectObject(hdc, hollowBrush);

    // The slot the next tick overwrites; on the first full tick it is the never-drawn seed.
    if (k.chainLength >= k.objectCount) {
        DrawSlot(hdc, rc, k.circleRing[RingBack(k.currentSlot, k.objectCount)]);
        k.chainLength = k.objectCount;
    }

    SelectObject(hdc, colourPen);
    DrawSlot(hdc, rc, circle);

    SelectObject(hdc, keptBrush);
    DeleteObject(hollowBrush);
    SelectObject(hdc, keptPen);
    DeleteObject(colourPen);
    DeleteObject(blackPen);
    ReleaseDC(hwnd, hdc);
}
