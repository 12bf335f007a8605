// The spin-arrow control: painting, the press with its inverted half, auto-repeat through a timer
// procedure, the scroll notifications to the parent, and the helpers that go with the class.
#include "module/controls/spin_arrow.h"

#include "module/frame/exports.h"
#include "module/frame/frame.h"

namespace {

enum class SpinHalf : int16_t { Upper = 0, Lower = 1, None = -1 };

// One press at a time for every control of the class: the pressed control holds the capture.
struct SpinPressState {
    UINT pressMessage = 0;
    HWND parent = 0;
    RECT upperRect = { 0, 0, 0, 0 };   // screen coordinates
    RECT lowerRect = { 0, 0, 0, 0 };
    SpinHalf shownHalf = SpinHalf::None;
    FARPROC timerInstance = nullptr;
} Spin;

// The scroll codes of one gesture, over the upper and over the lower half.
struct CodePair {
    WPARAM upper;
    WPARAM lower;
    WPARAM over(SpinHalf half) const { return half == SpinHalf::Upper ? upper : lower; }
};
constexpr CodePair LineCodes = { SB_LINEUP, SB_LINEDOWN };
constexpr CodePair PageCodes = { SB_PAGEUP, SB_PAGEDOWN };
constexpr CodePair EndCodes = { SB_TOP, SB_BOTTOM };
constexpr CodePair ThumbCodes = { SB_THUMBPOSITION, SB_THUMBTRACK };

constexpr char SpinClassName[] = "cpArrow";
constexpr UINT FirstRepeatMs = 200;
constexpr UINT RepeatMs = 50;
constexpr int Grid = 15;   // the drawing space is 15 x 15 units

void Notify(HWND hwnd, WPARAM code)
{
    SendMessage(Spin.parent, WM_VSCROLL, code, MAKELPARAM(GetWindowWord(hwnd, GWW_ID), hwnd));
}

// The left button steps by lines, the right one by pages; with Shift the left one goes to an
// end and the right one to the thumb's position or track.
const CodePair& CodesOf(UINT press_message, bool shift)
{
    const bool right = press_message == WM_RBUTTONDOWN;
    if (shift)
        return right ? ThumbCodes : EndCodes;
    return right ? PageCodes : LineCodes;
}

SpinHalf SpinHitTest()
{
    const DWORD pos = GetMessagePos();
    const POINT pt = { static_cast<int16_t>(LOWORD(pos)), static_cast<int16_t>(HIWORD(pos)) };
    if (PtInRect(&Spin.upperRect, pt))
        return SpinHalf::Upper;
    if (PtInRect(&Spin.lowerRect, pt))
        return SpinHalf::Lower;
    return SpinHalf::None;
}

// Inverting twice restores the half; the inverted half is taken out of the update region so a
// pending paint does not undo it.
void ToggleSpinHalf(HWND hwnd, SpinHalf half)
{
    Spin.shownHalf = half;
    RECT& rect = half == SpinHalf::Upper ? Spin.upperRect : Spin.lowerRect;
    HDC hdc = GetDC(hwnd);
    POINT corners[2] = { { rect.left, rect.top }, { rect.right, rect.bottom } };
    ScreenToClient(hwnd, &corners[0]);
    ScreenToClient(hwnd, &corners[1]);
    RECT client = { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
    InvertRect(hdc, &client);
    ClientToScreen(hwnd, &corners[0]);
    ClientToScreen(hwnd, &corners[1]);
    rect = { corners[0].x, corners[0].y, corners[1].x, corners[1].y };
    ReleaseDC(hwnd, hdc);
    ValidateRect(hwnd, &client);
}

void CALLBACK SpinRepeatTimer(HWND hwnd, UINT /*msg*/, UINT timer_id, DWORD /*time*/)
{
    const SpinHalf h = SpinHitTest();
    if (h != SpinHalf::None)
        Notify(hwnd, CodesOf(Spin.pressMessage, false).over(h));
    // Over neither half the timer runs on without notifications.
    SetTimer(hwnd, timer_id, RepeatMs, reinterpret_cast<TIMERPROC>(Spin.timerInstance));
}

void OnPaint(HWND hwnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    if (face) {
        FillRect(hdc, &rc, face);
        DeleteObject(face);
    }
    HBRUSH textBrush = CreateSolidBrush(GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ keptBrush = SelectObject(hdc, textBrush);
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetViewportOrg(hdc, rc.left, rc.top);
    SetViewportExt(hdc, rc.right - rc.left, rc.bottom - rc.top);
    SetWindowOrg(hdc, 0, 0);
    SetWindowExt(hdc, Grid, Grid);
    // The middle line is drawn with the context's default pen, before the text pen is selected.
    MoveTo(hdc, 0, 7);
    LineTo(hdc, Grid, 7);
    HPEN textPen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
    HGDIOBJ keptPen = SelectObject(hdc, textPen);
    static const POINT upper[3] = { { 7, 1 }, { 3, 5 }, { 11, 5 } };
    static const POINT lower[3] = { { 7, 13 }, { 3, 9 }, { 11, 9 } };
    Polygon(hdc, upper, 3);
    Polygon(hdc, lower, 3);
    SelectObject(hdc, keptBrush);
    SelectObject(hdc, keptPen);
    DeleteObject(textPen);
    DeleteObject(textBrush);
    EndPaint(hwnd, &ps);
}

void TakeHalves(HWND hwnd)
{
    GetWindowRect(hwnd, &Spin.upperRect);
    CopyRect(&Spin.lowerRect, &Spin.upperRect);
    Spin.upperRect.bottom = static_cast<int16_t>((Spin.upperRect.top + Spin.upperRect.bottom) / 2);
    Spin.lowerRect.top = static_cast<int16_t>(Spin.upperRect.bottom + 1);
}

void OnPress(HWND hwnd, UINT msg, WPARAM keys)
{
    if (Spin.pressMessage != 0)
        return;
    Spin.pressMessage = msg;
    SetCapture(hwnd);
    Spin.parent = GetParent(hwnd);
    TakeHalves(hwnd);
    const SpinHalf h = SpinHitTest();
    if (h == SpinHalf::None) {
        // The dividing row belongs to neither half: no press at all, nothing inverted or sent.
        Spin.pressMessage = 0;
        ReleaseCapture();
        return;
    }
    ToggleSpinHalf(hwnd, h);
    const bool shift = (keys & MK_SHIFT) != 0;
    Notify(hwnd, CodesOf(msg, shift).over(h));
    if (shift) {
        Notify(hwnd, SB_ENDSCROLL);
        return;
    }
    Spin.timerInstance = MakeProcInstance(reinterpret_cast<FARPROC>(SpinRepeatTimer), ModuleInstance);
    if (!Spin.timerInstance) {
        // No repeats without a timer procedure; the parent still sees the gesture end.
        Notify(hwnd, SB_ENDSCROLL);
        return;
    }
    SetTimer(hwnd, GetWindowWord(hwnd, GWW_ID), FirstRepeatMs, reinterpret_cast<TIMERPROC>(Spin.timerInstance));
}

void OnTrack(HWND hwnd)
{
    if (Spin.pressMessage == 0)
        return;
    const SpinHalf h = SpinHitTest();
    const SpinHalf shown = Spin.shownHalf;
    if (h != SpinHalf::None) {
        const SpinHalf other = h == SpinHalf::Upper ? SpinHalf::Lower : SpinHalf::Upper;
        if (shown == other)
            ToggleSpinHalf(hwnd, other);
        if (shown != h)
            ToggleSpinHalf(hwnd, h);
    } else if (shown != SpinHalf::None) {
        ToggleSpinHalf(hwnd, shown);
        Spin.shownHalf = SpinHalf::None;
    }
}

void OnRelease(HWND hwnd, UINT msg)
{
    const bool matches = (msg == WM_LBUTTONUP && Spin.pressMessage == WM_LBUTTONDOWN)
                      || (msg == WM_RBUTTONUP && Spin.pressMessage == WM_RBUTTONDOWN);
    if (!matches)
        return;
    Spin.pressMessage = 0;
    ReleaseCapture();
    if (Spin.shownHalf != SpinHalf::None)
        ToggleSpinHalf(hwnd, Spin.shownHalf);
    if (Spin.timerInstance) {
        Notify(hwnd, SB_ENDSCROLL);
        KillTimer(hwnd, GetWindowWord(hwnd, GWW_ID));
        FreeProcInstance(Spin.timerInstance);
        ReleaseCapture();
        Spin.timerInstance = nullptr;
    }
}

// A double click comes after the press that recorded the halves and the parent; without
// any press before it there is no one to tell.
void OnDoubleClick(HWND hwnd, const CodePair& codes)
{
    if (!Spin.parent)
        return;
    const SpinHalf h = SpinHitTest();
    if (h == SpinHalf::None)
        return;
    Notify(hwnd, codes.over(h));
    Notify(hwnd, SB_ENDSCROLL);
}

}  // namespace

LRESULT CALLBACK ARROWCONTROLPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT:
        OnPaint(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        OnPress(hwnd, msg, wParam);
        return 0;
    case WM_MOUSEMOVE:
        OnTrack(hwnd);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        OnRelease(hwnd, msg);
        return 0;
    case WM_LBUTTONDBLCLK:
        OnDoubleClick(hwnd, EndCodes);
        return 0;
    case WM_RBUTTONDBLCLK:
        OnDoubleClick(hwnd, ThumbCodes);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

ATOM RegisterSpinControl(HINSTANCE instance)
{
    WNDCLASS wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ARROWCONTROLPROC;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = instance;
    wc.hIcon = 0;
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszMenuName = nullptr;
    wc.lpszClassName = SpinClassName;
    return RegisterClass(&wc);
}

// The control keeps its left edge and grows one pixel to the right.
int MakeSpinWidthOdd(HWND hwnd)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    const int remainder = static_cast<int16_t>(r.right - r.left) % 2;
    if (remainder != 0)
        return remainder;
    r.right = static_cast<int16_t>(r.right + 1);
    HWND parent = GetParent(hwnd);
    POINT topLeft = { r.left, r.top };
    POINT bottomRight = { r.right, r.bottom };
    ScreenToClient(parent, &topLeft);
    ScreenToClient(parent, &bottomRight);
    MoveWindow(hwnd, topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y, FALSE);
    return 0;
}

int16_t ApplySpinCode(int16_t code, int16_t value, SpinRange* range)
{
    int16_t delta = 0;
    bool known = true;
    switch (code) {
    case SB_LINEUP: delta = range->lineUpStep; break;
    case SB_LINEDOWN: delta = range->lineDownStep; break;
    case SB_PAGEUP: delta = range->pageUpStep; break;
    case SB_PAGEDOWN: delta = range->pageDownStep; break;
    case SB_THUMBPOSITION: value = range->thumbPosition; break;
    case SB_THUMBTRACK: value = range->thumbTrack; break;
    case SB_TOP: value = range->maximum; break;
    case SB_BOTTOM: value = range->minimum; break;
    case SB_ENDSCROLL: break;
    default: known = false; break;
    }
    const int16_t sum = static_cast<int16_t>(value + delta);
    int16_t result = sum;
    uint8_t status = SpinInRange;
    if (range->maximum < sum) {
        status = SpinCutToMaximum;
        result = range->maximum;
    } else if (range->minimum > sum) {
        status = SpinRaisedToMinimum;
        result = range->minimum;
    }
    // An unknown code is reported as such; its value is still kept within the range.
    range->status = known ? status : SpinUnknownCode;
    return result;
}
