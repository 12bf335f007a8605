// The saver window's procedure: settings and timer at creation, the suppressed first erase, and
// the tick that feeds the intro and then the kaleidoscope.
#include <windows.h>
#include <crtime.h>

#include "module/frame/exports.h"
#include "module/frame/frame.h"
#include "module/saver/intro.h"
#include "module/saver/kaleidoscope.h"
#include "module/saver/random.h"
#include "module/saver/settings.h"

namespace {

constexpr UINT AnimationTimerId = 200;

struct SaverProcState {
    UINT animationTimer = 0;      // 0 when no timer could be had
    int16_t firstEraseDone = 0;
} Proc;

void OnCreate(HWND hwnd)
{
    LoadSaverStrings();   // first: the settings are read with its file name and key
    LoadSaverSettings();
    Proc.animationTimer = SetTimer(hwnd, AnimationTimerId, SaverSettings.speed, nullptr);

    CircleSlot& seed = Kaleidoscope.circleRing[Kaleidoscope.currentSlot];
    seed.x = SaverSettings.xPosition;
    seed.y = SaverSettings.yPosition;
    seed.radius = BaseRadius;
    Kaleidoscope.xStep = SaverSettings.xVelocity;
    Kaleidoscope.yStep = SaverSettings.yVelocity;
    // A stored count outside 1 to 32 would leave the 33-slot ring; the dialog's limits apply.
    Kaleidoscope.objectCount = LimitSetting(SaverSettings.usedObjects, 1, MaxObjectCount);

    SeedSaverRandom(static_cast<uint16_t>(crt::time(nullptr) & 0xFFFF));
    Proc.firstEraseDone = 0;
}

// The first erase is skipped so that the intro starts from the desktop picture.
void OnEraseBackground(HWND hwnd, HDC hdc)
{
    if (!Proc.firstEraseDone) {
        Proc.firstEraseDone = 1;
        return;
    }
    RECT rc;
    GetClientRect(hwnd, &rc);
    FillRect(hdc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void OnTimer(HWND hwnd)
{
    if (!IntroStep(hwnd))
        AnimateStep(hwnd);
}

void OnDestroy(HWND hwnd)
{
    if (Proc.animationTimer)
        KillTimer(hwnd, AnimationTimerId);
}

}  // namespace

LRESULT CALLBACK SCREENSAVERPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        OnCreate(hwnd);
        break;
    case WM_DESTROY:
        OnDestroy(hwnd);
        break;
    case WM_ERASEBKGND:
        OnEraseBackground(hwnd, static_cast<HDC>(wParam));
        return 0;
    case WM_TIMER:   // any timer id runs a step
        OnTimer(hwnd);
        break;
    }
    return DefaultSaverProc(hwnd, msg, wParam, lParam);
}
