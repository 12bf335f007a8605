// The screen is shown when the painting is done: no present, and so no recording or desktop
// window, ever holds a dialog whose frame stands but whose inside is not yet painted.
#include "dialog_fixture.h"

#include <vector>

using namespace dialog_test;

namespace {

// Forwards to the fixture's display and keeps a copy of the screen at every present.
class PresentLog final : public display::Display {
public:
    explicit PresentLog(display::Display& shown) : m_shown(shown) {}
    surface::Surface& screen() override { return m_shown.screen(); }
    display::DesktopWindows* windows() override { return m_shown.windows(); }
    bool has_changes() override { return m_shown.has_changes(); }
    const surface::Surface& composed() override { return m_shown.composed(); }
    const surface::Surface& desktop() override { return m_shown.desktop(); }
    void present() override
    {
        if (m_shown.has_changes())
            pictures.push_back(m_shown.composed());
        m_shown.present();
    }
    display::WaitResult wait(std::optional<uint32_t> deadline_ms) override { return m_shown.wait(deadline_ms); }
    base::Clock& clock() override { return m_shown.clock(); }
    std::optional<surface::Point> cursor_position() const override { return m_shown.cursor_position(); }
    void warp_cursor(int x, int y) override { m_shown.warp_cursor(x, y); }
    void set_cursor_visible(bool visible) override { m_shown.set_cursor_visible(visible); }

    std::vector<surface::Surface> pictures;

private:
    display::Display& m_shown;
};

BOOL CALLBACK plain_proc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG ? TRUE : FALSE; }

}  // namespace

TEST(PresentWhenPainted, EveryPresentedPictureIsWhole)
{
    Env env({dialog(1, {
        label("&Zeitintervall:", 4, 6),
        edit(101, 76, 4, 16),
        button("&OK", IDOK, 132, 6, BS_DEFPUSHBUTTON),
        button("&Abbruch", IDCANCEL, 132, 24),
    })});
    PresentLog log(env.display());
    display::set_current(&log);
    const surface::Surface before = env.screen();
    const HWND dlg = CreateDialog(env.instance(), MAKEINTRESOURCE(1), 0, plain_proc);
    ASSERT_NE(dlg, 0);
    env.pump(dlg);
    // A second dialog over the first, and a click that moves the focus: more painting.
    const HWND second = CreateDialog(env.instance(), MAKEINTRESOURCE(1), 0, plain_proc);
    SetWindowPos(second, 0, 60, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    env.pump(second);
    const surface::Surface both = env.screen();
    DestroyWindow(second);
    env.pump(dlg);
    const surface::Surface one = env.screen();
    display::set_current(&env.display());

    ASSERT_FALSE(log.pictures.empty());
    for (size_t i = 0; i < log.pictures.size(); ++i) {
        const auto& p = log.pictures[i].pixels();
        EXPECT_TRUE(p == before.pixels() || p == one.pixels() || p == both.pixels()) << "present " << i;
    }
    DestroyWindow(dlg);
}
