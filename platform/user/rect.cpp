// Rectangle helpers: SetRect, IntersectRect and the rest, in 16-bit coordinates.
#include <algorithm>

#include "platform/api/windows.h"
#include "platform/kernel/api_call.h"

namespace {

// Does the arithmetic of the Windows rectangle calls and keeps no state between them. Coordinates
// that are set, moved or inflated pass through s16, which keeps the low 16 bits, so 32767 + 1
// becomes -32768. IsRectEmpty, IntersectRect and UnionRect share one test for emptiness, a width
// or height of zero or less. Null pointers are accepted: calls without a result then do nothing,
// IsRectEmpty answers TRUE and the others FALSE.
int16_t s16(int v) { return static_cast<int16_t>(v); }

bool empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

void WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    kernel::ApiCall call("SetRect", left, top, right, bottom);
    if (rect)
        *rect = RECT{s16(left), s16(top), s16(right), s16(bottom)};
}

void WINAPI SetRectEmpty(LPRECT rect)
{
    kernel::ApiCall call("SetRectEmpty");
    if (rect)
        *rect = RECT{};
}

void WINAPI CopyRect(LPRECT dest, LPCRECT src)
{
    kernel::ApiCall call("CopyRect");
    if (dest && src)
        *dest = *src;
}

BOOL WINAPI IsRectEmpty(LPCRECT rect)
{
    kernel::ApiCall call("IsRectEmpty");
    return call.ret(!rect || empty(*rect) ? TRUE : FALSE);
}

BOOL WINAPI PtInRect(LPCRECT rect, POINT pt)
{
    kernel::ApiCall call("PtInRect", pt.x, pt.y);
    if (!rect)
        return call.ret(FALSE);
    // Left and top belong to the rectangle, right and bottom do not: (0, 0, 10, 10) contains (9,
    // 9) but not (10, 10).
    return call.ret(pt.x >= rect->left && pt.x < rect->right && pt.y >= rect->top && pt.y < rect->bottom ? TRUE : FALSE);
}

void WINAPI OffsetRect(LPRECT rect, int dx, int dy)
{
    kernel::ApiCall call("OffsetRect", dx, dy);
    if (!rect)
        return;
    *rect = RECT{s16(rect->left + dx), s16(rect->top + dy), s16(rect->right + dx), s16(rect->bottom + dy)};
}

// Both sides move, so the width changes by twice dx. Negative values shrink without a stop: 10 to
// 20 with dx -6 gives 16 to 14, which counts as empty.
void WINAPI InflateRect(LPRECT rect, int dx, int dy)
{
    kernel::ApiCall call("InflateRect", dx, dy);
    if (!rect)
        return;
    *rect = RECT{s16(rect->left - dx), s16(rect->top - dy), s16(rect->right + dx), s16(rect->bottom + dy)};
}

BOOL WINAPI IntersectRect(LPRECT dest, LPCRECT a, LPCRECT b)
{
    kernel::ApiCall call("IntersectRect");
    if (!dest || !a || !b)
        return call.ret(FALSE);
    // The result is built apart from dest, so dest may be the same rectangle as a or b. Rectangles
    // that merely touch, 0 to 10 and 10 to 20, give 10 to 10, which is empty.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (empty(*a) || empty(*b) || empty(r)) {
        *dest = RECT{};
        return call.ret(FALSE);
    }
    *dest = r;
    return call.ret(TRUE);
}

BOOL WINAPI UnionRect(LPRECT dest, LPCRECT a, LPCRECT b)
{
    kernel::ApiCall call("UnionRect");
    if (!dest || !a || !b)
        return call.ret(FALSE);
    // An empty rectangle adds nothing to the union.
    if (empty(*a) && empty(*b)) {
        *dest = RECT{};
        return call.ret(FALSE);
    }
    // Taking minimums with an empty rectangle would stretch the result: (0, 0, 0, 0) and (50, 50,
    // 60, 60) would give (0, 0, 60, 60).
    if (empty(*a)) {
        *dest = *b;
        return call.ret(TRUE);
    }
    if (empty(*b)) {
        *dest = *a;
        return call.ret(TRUE);
    }
    *dest = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                 std::max(a->bottom, b->bottom)};
    return call.ret(TRUE);
}

BOOL WINAPI EqualRect(LPCRECT a, LPCRECT b)
{
    kernel::ApiCall call("EqualRect");
    if (!a || !b)
        return call.ret(FALSE);
    // Coordinates alone count, so two empty rectangles at different places are not equal.
    return call.ret(a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom ? TRUE
                                                                                                             : FALSE);
}
