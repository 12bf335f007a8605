// The saver's settings given as options: the module reads them in place of control.ini's, in
// the sections it names, and the file is neither made nor changed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/launcher_run.h"

namespace {

using launcher_test::LauncherRun;

// Matches any part of the trace, not a whole line, so callers may leave out the start or the end
// of a call.
bool has_line(const std::string& trace, const std::string& text) { return trace.find(text) != std::string::npos; }

TEST(SettingOptions, TheSaverReadsTheGivenValuesAndControlIniStaysAsItWas)
{
    // The stored values differ from the options given below, so a read that fell through to the
    // file would show up as 300, 2 or 3 in the trace.
    const std::string ini = "[Screen Saver.Korvane Tsrg]\r\nSpeed=300\r\nusedObjects=2\r\n"
                            "[Screen Saver.Korvane]\r\nintroType=3\r\n";
    for (const bool with_file : {true, false}) {
        SCOPED_TRACE(with_file ? "over a control.ini" : "without one");
        LauncherRun run;
        if (with_file)
            run.write_file("windir/control.ini", ini);
        const auto r = run.run({"--stop-at", "1000", "--trace", run.path("trace.txt"), "--interval", "50", "--circles",
                                "7", "--x-velocity", "9", "--y-velocity=11", "--intro", "-2", "/s"});
        ASSERT_EQ(r.status, 3) << r.err;
        // A missing trace becomes an empty text, which makes the checks below fail instead of
        // reading an empty optional.
        const std::string trace = run.read_file("trace.txt").value_or("");
        // Each traced call shows the key, its default, the file and then the result, so the number
        // after the equals sign is what the module received.
        const std::string read = "GetPrivateProfileInt(\"Screen Saver.Korvane Tsrg\", ";
        EXPECT_TRUE(has_line(trace, read + "\"Speed\", 100, \"control.ini\") = 50"));
        EXPECT_TRUE(has_line(trace, read + "\"usedObjects\", 5, \"control.ini\") = 7"));
        EXPECT_TRUE(has_line(trace, read + "\"xVelocity\", 3, \"control.ini\") = 9"));
        EXPECT_TRUE(has_line(trace, read + "\"yVelocity\", 5, \"control.ini\") = 11"));
        // The result is an unsigned 16-bit number, so -2 reads as 65536 - 2 = 65534. This key sits
        // in the other section, which is why the shared prefix is not used.
        EXPECT_TRUE(has_line(trace, "\"Screen Saver.Korvane\", \"introType\", -1, \"control.ini\") = 65534"));
        EXPECT_TRUE(has_line(trace, "SetTimer(0x1002, 200, 50, NULL)"));   // the interval reached the timer
        // Compares the exact bytes, line ends included, in the first pass; in the second, an empty
        // optional is expected, so a newly created file fails too.
        EXPECT_EQ(run.read_file("windir/control.ini"), with_file ? std::optional(ini) : std::nullopt);
    }
}

TEST(SettingOptions, ValuesOutsideTheDialogsLimitsAreRefused)
{
    LauncherRun run;
    // Besides numbers that are too low or too high, the list has one with a letter behind it and
    // an empty value; all get the same wording.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"--interval", "0"},  {"--interval", "65536"}, {"--circles", "33"}, {"--circles", "0"},
        {"--x-velocity", "65"}, {"--y-velocity", "-1"}, {"--intro", "14"},  {"--intro", "-4"},
        {"--intro", "1x"},    {"--circles", ""},
    };
    for (const auto& [option, value] : cases) {
        SCOPED_TRACE(option + " " + value);
        // The value is an argument of its own, so "-1" and "-4" must be taken as the option's
        // value despite their dash.
        const auto r = run.run({option, value, "--stop-at", "100", "/s"});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(option + " needs a whole number from "), std::string::npos) << r.err;
    }
}

}  // namespace
