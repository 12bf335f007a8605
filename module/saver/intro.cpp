// The intro's choice of effect from introType, its per-tick driver and the final black fill.
#include "module/saver/intro.h"

#include "module/frame/frame.h"
#include "module/saver/random.h"
#include "module/saver/settings.h"

IntroState Intro;

namespace {

constexpr char IntroTypeKey[] = "introType";
constexpr int16_t IntroRandom = -1;
constexpr int16_t IntroBlack = -2;
constexpr int16_t IntroNone = -3;
constexpr int16_t EffectCount = 14;

// Read once per start; a missing key is created with -1 so that every start chooses anew.
void ChooseEffect()
{
    int16_t n = static_cast<int16_t>(GetPrivateProfileInt(CollectionSection, IntroTypeKey, IntroRandom, ProfileFileName));
    if (n == IntroNone) {
        Intro.introActive = 0;
        Intro.introEffect = 0;
        return;
    }
    if (n == IntroBlack) {
        Intro.introEffect = static_cast<int16_t>(IntroEffect::Black);
    } else if (n == IntroRandom) {
        WriteIntSetting(CollectionSection, IntroTypeKey, IntroRandom);
        Intro.introEffect = static_cast<int16_t>(SaverRandom() % EffectCount);
    } else {
        Intro.introEffect = static_cast<int16_t>(n % EffectCount);   // truncating: keeps the sign of n
    }
    Intro.introActive = 1;
}

}  // namespace

IntroObjects::IntroObjects(HDC hdc, Fill fill) : m_hdc(hdc)
{
    // Each object is created and at once selected, keeping the one it replaces.
    m_pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    m_kept_pen = SelectObject(m_hdc, m_pen);
    if (fill == Fill::Hollow) {
        const LOGBRUSH hollow = { BS_HOLLOW, 0, 0 };
        m_brush = CreateBrushIndirect(&hollow);
    } else {
        m_brush = CreateSolidBrush(RGB(0, 0, 0));
    }
    m_kept_brush = SelectObject(m_hdc, m_brush);
}

IntroObjects::~IntroObjects()
{
    SelectObject(m_hdc, m_kept_pen);
    SelectObject(m_hdc, m_kept_brush);
    DeleteObject(m_pen);
    DeleteObject(m_brush);
}

BOOL IntroStep(HWND hwnd)
{
    if (Intro.introEffect == IntroUnset)
        ChooseEffect();
    // No intro, or it is over: nothing is drawn or filled, the circles run on this tick.
    if (!Intro.introActive)
        return FALSE;

    RECT rc;
    GetClientRect(hwnd, &rc);
    HDC hdc = GetDC(hwnd);
    ShowCursor(FALSE);
    IntroEffectStep(hwnd, hdc, rc);
    if (!Intro.introActive)
        FillRect(hdc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ShowCursor(TRUE);
    ReleaseDC(hwnd, hdc);
    return TRUE;   // also on the tick that ended the effect
}

void IntroEffectStep(HWND /*hwnd*/, HDC hdc, const RECT& client)
{
    const int16_t n = Intro.introEffect;
    const auto from = [n](IntroEffect first) { return static_cast<int16_t>(n - static_cast<int16_t>(first)); };
    switch (static_cast<IntroEffect>(n)) {
    case IntroEffect::ClosingFrame:
    case IntroEffect::ClosingFrameGrid:
        DrawClosingFrames(client, hdc, static_cast<IntroEffect>(n));
        break;
    case IntroEffect::BlackSquares:
        DrawRandomSquare(client, hdc);
        break;
    case IntroEffect::ScrollDown:
    case IntroEffect::ScrollUp:
    case IntroEffect::ScrollRight:
    case IntroEffect::ScrollLeft:
        ScrollScreen(client, hdc, static_cast<ScrollDirection>(from(IntroEffect::ScrollDown)));
        break;
    case IntroEffect::SquareCopies:
    case IntroEffect::SquareCopiesAnd:
    case IntroEffect::SquareCopiesXor:
    case IntroEffect::SquareCopiesMerge:
        CopyRandomSquare(client, hdc, from(IntroEffect::SquareCopies));
        break;
    case IntroEffect::ShrinkingPicture:
        ShrinkPicture(client, hdc);
        break;
    case IntroEffect::Drips:
        DripColumns(client, hdc);
        break;
    default:   // Black, and every number outside 0 to 12: black at once
        Intro.introActive = 0;
        break;
    }
}
