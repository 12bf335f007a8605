// The launcher's command line: which arguments are options, what becomes the command tail, and
// the messages for bad usage.
#include "launcher/options.h"

#include <gtest/gtest.h>

namespace {

using launcher::parse_options;

// Taking the vector by value lets a test write the arguments as a brace list in the call.
launcher::ParseResult parse(std::vector<std::string> args) { return parse_options(args); }

// Options are read from the front until "--" or the first argument that is not one; the rest is
// joined into the tail. The module sees only that joined text, so every blank in it matters.
TEST(LauncherTail, ArgumentsAreJoinedBySingleBlanksAndKeptAsTheyAre)
{
    struct Case {
        std::vector<std::string> args;
        const char* tail;
    };
    // The joining blank is added before an empty argument too, so "/s" and "" give "/s ", while no
    // arguments and one empty argument both give "". Only the first "--" is taken away; a second
    // one is already part of the tail.
    const Case cases[] = {
        {{"/s"}, "/s"},
        {{"/s "}, "/s "},                            // its blank stays: not the saver switch
        {{"-c"}, "-c"},                              // a single dash belongs to the module
        {{"s"}, "s"},
        {{}, ""},
        {{""}, ""},
        {{"/s", ""}, "/s "},
        {{"two", "words"}, "two words"},
        {{"a  b"}, "a  b"},                          // inner blanks of one argument stay
        {{"--", "--screen", "1x1"}, "--screen 1x1"},
        {{"--screen", "8x8", "--", "/c"}, "/c"},
        {{"--", "--"}, "--"},
        {{"/s", "--screen", "8x8"}, "/s --screen 8x8"},   // options end at the tail
        {{"--realtime", "-s"}, "-s"},
        {{"/s", "-h"}, "/s -h"},                     // -h asks for help only where options stand
    };
    for (const Case& c : cases) {
        // PrintToString quotes each argument, which keeps empty ones and trailing blanks visible
        // in a failure.
        SCOPED_TRACE(testing::PrintToString(c.args));
        const auto r = parse(c.args);
        ASSERT_EQ(r.error, "");
        EXPECT_EQ(r.options.tail, c.tail);
    }
}

// The two forms are "--name value" and "--name=value", mixed here in one command line to show that
// neither disturbs the arguments after it.
TEST(LauncherOptions, ValuesAreReadInBothFormsIntoTheirFields)
{
    const auto r = parse({"--display", "headless", "--screen=800x600", "--windir", "/tmp/w", "--desktop=d.png",
                          "--clock", "1000000", "--input", "in.txt", "--snapshot", "100:a.png", "--snapshot=0:b:c.png",
                          "--stop-at", "5000", "--realtime", "--trace", "t.log", "--fail", "SetTimer:2+",
                          "--fail=DialogBox", "/s"});
    ASSERT_EQ(r.error, "");
    const launcher::Options& o = r.options;
    EXPECT_EQ(o.display, "headless");
    EXPECT_EQ(o.screen, (std::pair{800, 600}));
    EXPECT_EQ(o.windir, "/tmp/w");
    EXPECT_EQ(o.desktop, "d.png");
    EXPECT_EQ(o.clock_seconds, 1000000);
    EXPECT_EQ(o.input, "in.txt");
    // Repeating --snapshot adds to a list in command line order. The size is asserted first
    // because both entries are indexed below.
    ASSERT_EQ(o.snapshots.size(), 2u);
    EXPECT_EQ(o.snapshots[0].ms, 100u);
    EXPECT_EQ(o.snapshots[0].path, "a.png");
    EXPECT_EQ(o.snapshots[1].ms, 0u);
    // Only the first colon separates the time from the path, so "0:b:c.png" is time 0 and the path
    // "b:c.png", and a path may hold colons itself.
    EXPECT_EQ(o.snapshots[1].path, "b:c.png");
    EXPECT_EQ(o.stop_at, 5000u);
    EXPECT_TRUE(o.realtime);
    // --stop-at alone would choose the virtual clock; --realtime given with it wins.
    EXPECT_FALSE(launcher::uses_virtual_clock(o));
    EXPECT_EQ(o.trace, "t.log");
    // The fault texts are kept as written, count and plus sign included, and in the order given.
    EXPECT_EQ(o.faults, (std::vector<std::string>{"SetTimer:2+", "DialogBox"}));
    EXPECT_EQ(o.tail, "/s");
}

TEST(LauncherOptions, DefaultsAndTheClockChoice)
{
    const auto plain = parse({"/s"});
    ASSERT_EQ(plain.error, "");
    // The display stays empty when none was named, so "not given" can be told from an explicit
    // choice.
    EXPECT_EQ(plain.options.display, "");
    EXPECT_FALSE(plain.options.screen);
    EXPECT_FALSE(plain.options.stop_at);
    EXPECT_FALSE(launcher::uses_virtual_clock(plain.options));
    // It is the presence of --stop-at that chooses the virtual clock, not its value: 0 counts as
    // given.
    EXPECT_TRUE(launcher::uses_virtual_clock(parse({"--stop-at", "0", "/s"}).options));
    EXPECT_TRUE(parse({"--help"}).options.help);
    EXPECT_TRUE(parse({"--stop-at", "5", "-h"}).options.help);
    // After the tail has begun, -h is the module's argument and no longer asks for help.
    EXPECT_FALSE(parse({"/s", "-h"}).options.help);
    EXPECT_TRUE(parse({"--version"}).options.version);
    // Window numbers may be hexadecimal: 0x1a is 16 + 10 = 26.
    EXPECT_EQ(parse({"--window-id", "0x1a"}).options.window_id, 26ul);
    EXPECT_EQ(parse({"--window-id", "0xffffffff"}).options.window_id, 0xFFFFFFFFul);   // the largest there is
}

// --root and --window-id are picked out of the whole command line, even behind "--" or inside the
// tail, unlike the other options, which end where the tail begins.
TEST(LauncherOptions, HackModesOptionsCountWhereverTheyStand)
{
    // A daemon appends --window-id after the program line's own arguments.
    struct Case {
        std::vector<std::string> args;
        // Empty when no window was named; comparing the optionals tells that apart from a window
        // number of 0.
        std::optional<unsigned long> window;
        bool root;
        const char* tail;
    };
    // What is picked out leaves no gap: "two", "--root", "words" still join to "two words" with
    // one blank. The value goes with its option, so "/s --window-id 0x2a" leaves "/s", and 0x2a
    // and 42 name the same window.
    const Case cases[] = {
        {{"--root"}, {}, true, ""},
        {{"--root", "--window-id", "0x2a"}, 42, true, ""},
        {{"/s", "--window-id", "0x2a"}, 42, false, "/s"},
        {{"c", "--window-id=42"}, 42, false, "c"},
        {{"--", "/s", "--root"}, {}, true, "/s"},
        {{"--screen", "8x8", "two", "--root", "words"}, {}, true, "two words"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const auto r = parse(c.args);
        ASSERT_EQ(r.error, "");
        EXPECT_EQ(r.options.window_id, c.window);
        EXPECT_EQ(r.options.root, c.root);
        EXPECT_EQ(r.options.tail, c.tail);
    }
    EXPECT_EQ(parse({"--scale", "3", "/s"}).options.scale, 3);
}

// Each message is searched for a part of its text, mostly the option's name, so its wording can
// change without breaking the case. A command line that is wrongly accepted fails as well, because
// its empty error contains none of these texts.
TEST(LauncherOptions, BadUsageIsReportedWithTheOptionNamed)
{
    struct Case {
        std::vector<std::string> args;
        const char* in_message;
    };
    // The window limits lie just past 32 bits: 0x100000000 is 2^32, and 4294967297 is 2^32 + 1,
    // which would become window 1 if it were cut to 32 bits. A snapshot at 200 is refused with
    // --stop-at 100 because the run would end before it. When two options conflict with the
    // display, the message names --input first, whatever their order on the command line.
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option --frobnicate"},
        {{"--screen"}, "--screen needs a value"},
        {{"--display", "x11"}, "--display"},
        {{"--screen", "640"}, "--screen"},
        {{"--screen", "0x480"}, "--screen"},
        {{"--screen", "640x-1"}, "--screen"},
        {{"--screen", "99999x10"}, "--screen"},
        {{"--screen", "640x480x2"}, "--screen"},
        {{"--clock", "-5"}, "--clock"},
        {{"--clock", "12abc"}, "--clock"},
        {{"--stop-at", ""}, "--stop-at"},
        {{"--stop-at", "1e3"}, "--stop-at"},
        {{"--stop-at", "99999999999"}, "--stop-at"},
        {{"--snapshot", "100"}, "--snapshot"},
        {{"--snapshot", "x:a.png"}, "--snapshot"},
        {{"--snapshot", "100:"}, "--snapshot"},
        {{"--fail", ""}, "--fail"},
        {{"--fail", "SetTimer:0"}, "--fail"},
        {{"--fail", "SetTimer:x"}, "--fail"},
        {{"--fail", "Set Timer"}, "--fail"},
        {{"--window-id", "0"}, "--window-id"},
        {{"/s", "--window-id"}, "--window-id needs a value"},
        {{"--window-id", "0x100000000"}, "--window-id needs a window number of at most 32 bits"},
        {{"--window-id", "4294967297"}, "--window-id"},
        {{"--record", "a.webp", "--record", "b.webp"}, "--record given twice"},
        {{"--record", "a.webp", "--record-fps", "5", "--record-fps=10"}, "--record-fps given twice"},
        {{"--root=1"}, "--root takes no value"},
                {{"--scale", "0"}, "--scale"},
        {{"--scale", "9"}, "--scale"},
        {{"--windir="}, "--windir"},
        {{"--realtime=yes"}, "--realtime"},
        {{"--stop-at", "100", "--snapshot", "200:a.png"}, "after --stop-at"},
        // A conflict names the options given, and only those.
        {{"--display", "sdl", "--input", "x"}, "--input needs the headless display, not --display sdl"},
        {{"--display", "sdl", "--snapshot", "1:a.png"}, "--snapshot needs the headless display"},
        {{"--display", "sdl", "--snapshot", "1:a.png", "--input", "x"}, "--input and --snapshot need the headless"},
        {{"--display", "headless", "--window-id", "7"}, "--window-id needs the sdl display, not --display headless"},
        {{"--display", "headless", "--root"}, "--root needs the sdl display"},
        {{"--display", "wayland", "--snapshot", "100:a.png"}, "--snapshot needs the headless display, not --display wayland"},
        {{"--display", "wayland", "--window-id", "5"}, "--window-id needs the sdl display, not --display wayland"},
        {{"--record-fps", "5"}, "--record-fps needs --record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        const auto r = parse(c.args);
        EXPECT_NE(r.error.find(c.in_message), std::string::npos) << r.error;
    }
}

TEST(LauncherOptions, HelpDocumentsEveryOptionAndStatus)
{
    // The text is taken straight from the function, without running the program.
    const std::string help = launcher::usage_text();
    // The words are listed by hand, so a new option is checked here only once it is added. The
    // status numbers carry two blanks on either side, so that a digit elsewhere in the text, as in
    // a range or an example, is not taken for an entry of the status table.
    for (const char* word : {"--display", "--screen", "--windir", "--desktop", "--clock", "--input", "--snapshot",
                             "--stop-at", "--realtime", "--trace", "--fail", "--window-id", "--root", "--scale", "-h, --help",
                             "--version",
                             "  3  ", "  4  ", "  5  ", "  6  "})
        EXPECT_NE(help.find(word), std::string::npos) << word;
}

}  // namespace
