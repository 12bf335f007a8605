// The spin-arrow control: painting, the press with its inverted half, auto-repeat through a timer
// procedure, the scroll notifications to the parent, and the helpers that go with the class.
#include "controls/spin_arrow.h"

#include "host/exports.h"
#include "host/host.h"

namespace {

enum class SpinHalf : int16_t { Upper = 0, Lower = 1, None = -1 };

// One press at a time for every control of the class: the pressed control holds the capture.
struct SpinPressState {
    UINT SpinPressMessage = 0;
    HWND SpinParent = 0;
    RECT SpinUpperRect = { 0, 0, 0, 0 };   // screen coordinates
    RECT SpinLowerRect = { 0, 0, 0, 0 };
    SpinHalf SpinShownHalf = SpinHalf::None;
    FARPROC SpinTimerInstance = nullptr;
} Spin;

constexpr char SpinClassName[] = "cpArrow";
constexpr UINT FirstRepeatMs = 200;
constexpr UINT RepeatMs = 50;
constexpr int Grid = 15;   // the drawing space is 15 x 15 units

void Notify(HWND hwnd, WPARAM code)
{
    SendMessage(Spin.SpinParent, WM_VSCROLL, code, MAKELPARAM(GetWindowWord(hwnd, GWW_ID), hwnd));
}

int16_t SpinHitTest()
{
    const DWORD pos = GetMessagePos();
    const POINT pt = { static_cast<int16_t>(LOWORD(pos)), static_cast<int16_t>(HIWORD(pos)) };
    if (PtInRect(&Spin.SpinUpperRect, pt))
        return 0;
    if (PtInRect(&Spin.SpinLowerRect, pt))
        return 1;
    return -1;
}

// Inverting twice restores the half; the inverted half is taken out of the update region so a
// pending paint does not undo it.
void ToggleSpinHalf(HWND hwnd, int16_t half)
{
    Spin.SpinShownHalf = half == 0 ? SpinHalf::Upper : SpinHalf::Lower;
    RECT& rect = half == 0 ? Spin.SpinUpperRect : Spin.SpinLowerRect;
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
    const int16_t h = SpinHitTest();
    if (h != -1)
        Notify(hwnd, static_cast<WPARAM>(h + (Spin.SpinPressMessage == WM_RBUTTONDOWN ? 2 : 0)));
    // Over neither half the timer runs on without notifications.
    SetTimer(hwnd, timer_id, RepeatMs, reinterpret_cast<TIMERPROC>(Spin.SpinTimerInstance));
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
    GetWindowRect(hwnd, &Spin.SpinUpperRect);
    CopyRect(&Spin.SpinLowerRect, &Spin.SpinUpperRect);
    Spin.SpinUpperRect.bottom = static_cast<int16_t>((Spin.SpinUpperRect.top + Spin.SpinUpperRect.bottom) / 2);
    Spin.SpinLowerRect.top = static_cast<int16_t>(Spin.SpinUpperRect.bottom + 1);
}

void OnPress(HWND hwnd, UINT msg, WPARAM keys)
{
    if (Spin.SpinPressMessage != 0)
        return;
    Spin.SpinPressMessage = msg;
    SetCapture(hwnd);
    Spin.SpinParent = GetParent(hwnd);
    TakeHalves(hwnd);
    const int16_t h = SpinHitTest();
    if (h == -1) {
        // The dividing row belongs to neither half: no press at all, nothing inverted or sent.
        Spin.SpinPressMessage = 0;
        ReleaseCapture();
        return;
    }
    ToggleSpinHalf(hwnd, h);
    const bool left = msg == WM_LBUTTONDOWN;
    if (keys & MK_SHIFT) {
        Notify(hwnd, static_cast<WPARAM>(h + (left ? 6 : 4)));
        Notify(hwnd, SB_ENDSCROLL);
        return;
    }
    Notify(hwnd, static_cast<WPARAM>(h + (left ? 0 : 2)));
    Spin.SpinTimerInstance = MakeProcInstance(reinterpret_cast<FARPROC>(SpinRepeatTimer), ModuleInstance);
    if (!Spin.SpinTimerInstance) {
        // No repeats without a timer procedure; the parent still sees the gesture end.
        Notify(hwnd, SB_ENDSCROLL);
        return;
    }
    SetTimer(hwnd, GetWindowWord(hwnd, GWW_ID), FirstRepeatMs, reinterpret_cast<TIMERPROC>(Spin.SpinTimerInstance));
}

void OnTrack(HWND hwnd)
{
    if (Spin.SpinPressMessage == 0)
        return;
    const int16_t h = SpinHitTest();
    const SpinHalf shown = Spin.SpinShownHalf;
    if (h == 0) {
        if (shown == SpinHalf::Lower)
            ToggleSpinHalf(hwnd, 1);
        if (shown != SpinHalf::Upper)
            ToggleSpinHalf(hwnd, 0);
    } else if (h == 1) {
        if (shown == SpinHalf::Upper)
            ToggleSpinHalf(hwnd, 0);
        if (shown != SpinHalf::Lower)
            ToggleSpinHalf(hwnd, 1);
    } else if (shown != SpinHalf::None) {
        ToggleSpinHalf(hwnd, static_cast<int16_t>(shown));
        Spin.SpinShownHalf = SpinHalf::None;
    }
}

void OnRelease(HWND hwnd, UINT msg)
{
    const bool matches = (msg == WM_LBUTTONUP && Spin.SpinPressMessage == WM_LBUTTONDOWN)
                      || (msg == WM_RBUTTONUP && Spin.SpinPressMessage == WM_RBUTTONDOWN);
    if (!matches)
        return;
    Spin.SpinPressMessage = 0;
    ReleaseCapture();
    if (Spin.SpinShownHalf != SpinHalf::None)
        ToggleSpinHalf(hwnd, static_cast<int16_t>(Spin.SpinShownHalf));
    if (Spin.SpinTimerInstance) {
        Notify(hwnd, SB_ENDSCROLL);
        KillTimer(hwnd, GetWindowWord(hwnd, GWW_ID));
        FreeProcInstance(Spin.SpinTimerInstance);
        ReleaseCapture();
        Spin.SpinTimerInstance = nullptr;
    }
}

// A double click comes after the press that recorded the halves and the parent; without
// any press before it there is no one to tell.
void OnDoubleClick(HWND hwnd, int16_t base)
{
    if (!Spin.SpinParent)
        return;
    const int16_t h = SpinHitTest();
    if (h == -1)
        return;
    Notify(hwnd, static_cast<WPARAM>(h + base));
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
        OnDoubleClick(hwnd, 6);
        return 0;
    case WM_RBUTTONDBLCLK:
        OnDoubleClick(hwnd, 4);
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
    case 0: delta = range->lineUpStep; break;
    case 1: delta = range->lineDownStep; break;
    case 2: delta = range->pageUpStep; break;
    case 3: delta = range->pageDownStep; break;
    case 4: value = range->thumbPosition; break;
    case 5: value = range->thumbTrack; break;
    case 6: value = range->maximum; break;
    case 7: value = range->minimum; break;
    case 8: break;
    default: known = false; break;
    }
    const int16_t sum = static_cast<int16_t>(value + delta);
    int16_t result = sum;
    uint8_t status = 0;
    if (range->maximum < sum) {
        status = 2;
        result = range->maximum;
    } else if (range->minimum > sum) {
        status = 4;
        result = range->minimum;
    }
    // An unknown code is reported as such; its value is still kept within the range.
    range->status = known ? status : 1;
    return result;
}
