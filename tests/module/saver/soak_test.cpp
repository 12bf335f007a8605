// Long runs stay flat: every intro, and the kaleidoscope after it, tick after tick with no GDI
// object or DC left over and no memory growth. TESS_SOAK_TICKS sets the number of ticks
// (default 20000; the long soak is TESS_SOAK_TICKS=1000000).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "platform/api/windows.h"
#include "platform/base/clock.h"
#include "platform/display/display.h"
#include "platform/display/headless/headless_display.h"
#include "platform/gdi/dc.h"
#include "platform/kernel/api_call.h"
#include "platform/kernel/module_image.h"
#include "platform/kernel/task.h"
#include "platform/user/user.h"
#include "tests/support/module_windir.h"

namespace {

uint32_t soak_ticks()
{
    const char* text = std::getenv("TESS_SOAK_TICKS");
    const long n = text ? std::atol(text) : 0;
    return n > 0 ? static_cast<uint32_t>(n) : 20000;
}

size_t resident_bytes()
{
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// A virtual clock that looks at the process whenever the run waits, which is between ticks:
// then every tick's pens, brushes and DCs must be gone again.
class WatchingClock final : public base::Clock {
public:
    explicit WatchingClock(uint32_t ticks) : m_ticks(ticks) {}
    uint32_t now_ms() const override { return m_clock.now_ms(); }
    int64_t unix_seconds() const override { return m_clock.unix_seconds(); }
    bool is_virtual() const override { return true; }
    int64_t ns_until(uint32_t ms) const override { return m_clock.ns_until(ms); }
    void advance_to(uint32_t ms) override
    {
        m_clock.advance_to(ms);
        const uint32_t now = m_clock.now_ms();   // one tick a millisecond (Speed=1)
        if (now < m_ticks / 4)
            return;
        const size_t live = gdi::live_gdi_objects() + gdi::live_dcs();
        if (!m_live_at_quarter) {
            m_live_at_quarter = live;
            m_rss_at_quarter = resident_bytes();
        }
        if (live != *m_live_at_quarter && !m_first_change)
            m_first_change = now;
        if (now + 1 >= m_ticks && !m_rss_at_end)
            m_rss_at_end = resident_bytes();
    }

    std::optional<uint32_t> first_change() const { return m_first_change; }
    long rss_growth() const { return long(m_rss_at_end.value_or(0)) - long(m_rss_at_quarter); }
    bool sampled() const { return m_live_at_quarter && m_rss_at_end; }

private:
    base::VirtualClock m_clock{1000000};
    uint32_t m_ticks;
    std::optional<size_t> m_live_at_quarter;
    std::optional<uint32_t> m_first_change;   // when the live count first differed from it
    size_t m_rss_at_quarter = 0;
    std::optional<size_t> m_rss_at_end;
};

class Soak : public testing::TestWithParam<int> {};

TEST_P(Soak, RunsFlatWithNothingLeftOver)
{
    const int intro = GetParam();
    const uint32_t ticks = soak_ticks();
    const module_test::TempWindowsDir windir;
    std::ofstream(windir.path() + "/control.ini")
        << "[Screen Saver.Korvane]\nintroType=" << intro << "\n[Screen Saver.Korvane Tsrg]\nSpeed=1\nusedObjects=32\n";

    WatchingClock clock(ticks);
    base::set_clock(&clock);
    {
        // Small, so the full-screen intros cost little a tick; the objects per tick are the same.
        display::HeadlessDisplay screen(160, 120, clock, surface::Surface(160, 120, 0x336699));
        screen.set_stop_at(ticks);
        display::set_current(&screen);
        kernel::faults::clear();
        user::reset_for_tests();
        const size_t objects_before = gdi::live_gdi_objects(), dcs_before = gdi::live_dcs();

        kernel::run_task(tessaring_module_image(), "/s", SW_SHOWNORMAL);
        // Every tick draws with pens of its own (the intros' black fill, the circles).
        EXPECT_GE(kernel::faults::calls("GetDC"), ticks - 1);

        EXPECT_EQ(screen.end_status(), 3) << screen.end_reason();
        EXPECT_EQ(gdi::live_gdi_objects(), objects_before);
        EXPECT_EQ(gdi::live_dcs(), dcs_before);
        user::reset_for_tests();
        display::set_current(nullptr);
    }
    base::set_clock(nullptr);

    ASSERT_TRUE(clock.sampled());
    EXPECT_FALSE(clock.first_change()) << "GDI objects and DCs live between ticks changed at " << *clock.first_change()
                                       << " ms";
#ifndef __SANITIZE_ADDRESS__   // its quarantine keeps freed memory resident on purpose
    // Three quarters of the run, thousands of ticks: a leak of a few dozen bytes a tick shows.
    EXPECT_LT(clock.rss_growth(), 512 * 1024) << "resident memory grew by " << clock.rss_growth() << " bytes";
#endif
}

// 13 blacks the screen at once (as -2 does): the kaleidoscope from the first tick.
INSTANTIATE_TEST_SUITE_P(EveryIntro, Soak, testing::Range(0, 14),
                         [](const testing::TestParamInfo<int>& info) { return "intro" + std::to_string(info.param); });

}  // namespace
