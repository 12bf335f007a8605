// The saver starts from whatever control.ini holds, and its one write (the intro's -1) keeps
// every byte that was there.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/module_run.h"

using module_test::RunOptions;
using module_test::RunResult;

namespace {

// What the saver read, as its calls show it: the timer interval and the first circle's box.
struct Started {
    long speed = -1;
    std::vector<long> first_box;
};

Started what_started(const RunResult& r)
{
    Started s;
    if (auto timers = r.calls("SetTimer"); !timers.empty())
        s.speed = module_test::call_numbers(timers.front()).at(2);
    if (auto ellipses = r.calls("Ellipse"); !ellipses.empty()) {
        std::vector<long> n = module_test::call_numbers(ellipses.front());
        s.first_box.assign(n.begin() + 1, n.end());
    }
    return s;
}

TEST(BadProfile, TheSaverStartsWithTheValuesItCanReadAndLosesNoByte)
{
    const std::string junk("\x00\xFF\x7F[\x01=\x02\n", 9);
    struct Case {
        const char* why;
        std::string ini;
        long speed;                     // the interval SetTimer gets
        std::vector<long> first_box;    // the first circle: start + one step, clamped
    };
    // -3 turns the intro off, so the first tick draws the first circle.
    const std::string intro_off = "[Screen Saver.Korvane]\nintroType=-3\n";
    const Case cases[] = {
        { "no file at all: the defaults (and -1 written back)", "", 100, {} },
        { "CRLF line endings", "[Screen Saver.Korvane Tsrg]\r\nSpeed=250\r\nxPosition=100\r\n", 250, {} },
        { "a byte-order mark before the first section", "\xEF\xBB\xBF[Screen Saver.Korvane Tsrg]\nSpeed=300\n", 300, {} },
        { "binary junk and a very long line around the section",
          junk + std::string(70000, 'x') + "\n[Screen Saver.Korvane Tsrg]\nSpeed=120\n" + junk, 120, {} },
        { "duplicate sections and keys: the first wins",
          "[screen saver.korvane tsrg]\nSPEED=130\nspeed=999\n[Screen Saver.Korvane Tsrg]\nSpeed=140\n", 130, {} },
        { "values that are no numbers give the defaults, trailing letters stop the number",
          intro_off + "[Screen Saver.Korvane Tsrg]\nSpeed=fast\nxPosition=200px\nyPosition=\nxVelocity=-\n", 100,
          { 171, 0, 235, 64 } },
        { "out of 16-bit range: kept modulo 2^16 (70000 is 4464, -25536 is 40000)",
          intro_off + "[Screen Saver.Korvane Tsrg]\nSpeed=-25536\nxPosition=70000\nyPosition=70000\n", 40000,
          { 576, 416, 640, 480 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RunOptions o;
        o.tail = "/s";
        o.control_ini = c.ini;
        o.stop_at_ms = 45000;   // past the first tick even at 40000 ms
        RunResult r = module_test::run(o);
        EXPECT_EQ(r.status, 3) << r.output;
        Started s = what_started(r);
        EXPECT_EQ(s.speed, c.speed);
        if (!c.first_box.empty()) {
            EXPECT_EQ(s.first_box, c.first_box);
        }
        // Whatever the saver wrote, every byte that was there before is still there, in order.
        const std::string after = r.ini();
        EXPECT_EQ(after.compare(0, c.ini.size(), c.ini), 0) << "the file's old bytes changed";
        if (c.ini.find("introType") == std::string::npos) {
            EXPECT_NE(after.find("introType=-1"), std::string::npos);
        }
    }
}

}  // namespace
