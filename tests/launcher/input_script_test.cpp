// Input scripts: each line form, what a key chord and typed text become, errors with line numbers.
#include "launcher/input_script.h"

#include <gtest/gtest.h>

namespace {

using display::Button;
using display::InputEvent;
using Kind = InputEvent::Kind;

// One event as a compact text: "D41'a'" key down vk 0x41 typing 'a', "U10" key up, "M3,4",
// "BL1,2" button down left, "bR1,2" button up right.
std::string show(const InputEvent& e)
{
    // The longest text is a button event: two letters, two ints of up to 11 characters each and a
    // comma, 25 in all plus the terminating NUL, so 32 bytes hold it.
    char buf[32];
    // Anything but Left and Right becomes M, also for events that have no button; the cases that
    // print no button ignore the letter.
    const char* b = e.button == Button::Left ? "L" : e.button == Button::Right ? "R" : "M";
    switch (e.kind) {
    case Kind::MouseMove: std::snprintf(buf, sizeof buf, "M%d,%d", e.x, e.y); break;
    case Kind::ButtonDown: std::snprintf(buf, sizeof buf, "B%s%d,%d", b, e.x, e.y); break;
    case Kind::ButtonUp: std::snprintf(buf, sizeof buf, "b%s%d,%d", b, e.x, e.y); break;
    case Kind::KeyDown:
        // Three forms of key down: printable ASCII stands in quotes, another nonzero character as
        // hex after '#', and a zero character is left out. RETURN thus shows as "D0D#0D", SPACE as
        // "D20' '" and F1 as plain "D70".
        if (e.ch >= 0x20 && e.ch < 0x7F)
            std::snprintf(buf, sizeof buf, "D%02X'%c'", e.vk, e.ch);
        else if (e.ch)
            std::snprintf(buf, sizeof buf, "D%02X#%02X", e.vk, e.ch);
        else
            std::snprintf(buf, sizeof buf, "D%02X", e.vk);
        break;
    // A release shows its key code alone; a character carried by a key up would not be seen here.
    case Kind::KeyUp: std::snprintf(buf, sizeof buf, "U%02X", e.vk); break;
    case Kind::CloseRequest: std::snprintf(buf, sizeof buf, "C"); break;
    case Kind::ScreenResized: std::snprintf(buf, sizeof buf, "S"); break;
    // No expected text contains a W, so one of these events turning up fails the comparison.
    case Kind::Exposed:
    case Kind::Moved:
    case Kind::Activated: std::snprintf(buf, sizeof buf, "W"); break;   // a script makes none of these
    }
    return buf;
}

// Joins the events with single blanks and none at the ends. No events give "", which is what the
// comment line and the empty line are compared with.
std::string show_all(const std::vector<InputEvent>& events)
{
    std::string s;
    for (const InputEvent& e : events)
        s += (s.empty() ? "" : " ") + show(e);
    return s;
}

// Comparing the whole joined text checks order, key codes and characters at once, and also that
// nothing extra is made. Modifiers go down in the order written and come up in reverse:
// CONTROL+SHIFT+END is D11 D10 D23, then U23 U10 U11.
TEST(InputScript, EachLineFormBecomesTheEventsAUserWouldMake)
{
    struct Case {
        // A single line without its newline, so the cases also show that the last line of a script
        // needs none.
        const char* line;
        const char* events;
    };
    // The key code stays the same while the character follows the modifiers: A types 'a', SHIFT+A
    // types 'A' and CONTROL+A types 0x01, all on key 41. Typed text presses and releases Shift
    // around each character that needs it, so "A!" has two Shift pairs and not one held over both.
    const Case cases[] = {
        {"10 move 3 4", "M3,4"},
        {"10 move -5 700", "M-5,700"},
        {"10 down 1 2 left", "BL1,2"},
        {"10 up 1 2 right", "bR1,2"},
        {"10 click 7 8 middle", "BM7,8 bM7,8"},
        {"10 key RETURN", "D0D#0D U0D"},
        {"10 key ESCAPE", "D1B#1B U1B"},
        {"10 key TAB", "D09#09 U09"},
        {"10 key BACK", "D08#08 U08"},
        {"10 key SPACE", "D20' ' U20"},
        {"10 key A", "D41'a' U41"},
        {"10 key 7", "D37'7' U37"},
        {"10 key F1", "D70 U70"},
        {"10 key f12", "D7B U7B"},
        {"10 key DELETE", "D2E U2E"},
        {"10 key SHIFT+A", "D10 D41'A' U41 U10"},
        {"10 key SHIFT+TAB", "D10 D09#09 U09 U10"},
        {"10 key ALT+K", "D12 D4B'k' U4B U12"},
        {"10 key MENU+K", "D12 D4B'k' U4B U12"},
        {"10 key CONTROL+A", "D11 D41#01 U41 U11"},
        {"10 key CONTROL+SHIFT+END", "D11 D10 D23 U23 U10 U11"},
        {"10 key SHIFT", "D10 U10"},
        {"10 char ab", "D41'a' U41 D42'b' U42"},
        {"10 char A!", "D10 D41'A' U41 U10 D10 D31'!' U31 U10"},
        {"10 char  x", "D20' ' U20 D58'x' U58"},     // the text begins after one blank
        {"10 char \xC3\xA4\xC3\x9C\xC3\x9F", "DDE#E4 UDE D10 DBA#DC UBA U10 DDB#DF UDB"},   // umlauts, sharp s
        {"10 char \xE2\x82\xAC", "DDF#80 UDF"},          // the euro sign: 1252 has it at 0x80
        {"   # a comment", ""},
        {"", ""},
        {"10 move 1 2\r", "M1,2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto r = launcher::parse_input_script(c.line, "in.txt");
        ASSERT_EQ(r.error, "");
        EXPECT_EQ(show_all(r.events), c.events);
        // All events of one line share its time, the modifiers of a chord included.
        for (const InputEvent& e : r.events)
            EXPECT_EQ(e.time_ms, 10u);
    }
}

TEST(InputScript, TimesCarryOverLinesAndMayRepeat)
{
    // The comment and the empty line make no events; the move makes one, the key two and the click
    // two, hence five. Two lines at 250 are fine, as only a step back in time is refused.
    const auto r = launcher::parse_input_script("# start\n0 move 1 1\n\n250 key A\n250 click 5 5 left\n", "s");
    ASSERT_EQ(r.error, "");
    // An ASSERT, because the indexing below needs all five events.
    ASSERT_EQ(r.events.size(), 5u);
    EXPECT_EQ(r.events[0].time_ms, 0u);
    for (size_t i = 1; i < 5; ++i)
        EXPECT_EQ(r.events[i].time_ms, 250u);
}

TEST(InputScript, MalformedLinesAreNamedByFileAndLine)
{
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"x move 1 2", "s.txt:1: 'x' is not a time"},
        {"-5 move 1 2", "s.txt:1: '-5' is not a time"},
        {"99999999999 move 1 2", "s.txt:1:"},
        {"10", "s.txt:1: an event needs a kind"},
        {"10 jump", "s.txt:1: unknown event 'jump'"},
        {"10 move 1", "s.txt:1: move needs X Y"},
        {"10 move 1 2 3", "s.txt:1: move needs X Y"},
        {"10 move a b", "s.txt:1: bad position"},
        {"10 click 1 2", "s.txt:1: click needs X Y BUTTON"},
        {"10 down 1 2 thumb", "s.txt:1: unknown button 'thumb'"},
        {"10 key", "s.txt:1: key needs one NAME"},
        {"10 key RETRUN", "s.txt:1: unknown key 'RETRUN'"},
        {"10 key SHIFT+", "s.txt:1: key chord 'SHIFT+' ends in +"},
        {"10 key A+B", "s.txt:1: only SHIFT, CONTROL and ALT"},
        {"10 key F25", "s.txt:1: unknown key 'F25'"},
        {"10 char", "s.txt:1: char needs a text"},
        {"10 char ", "s.txt:1: char needs a text"},
        {"10 char \xE2\x86\x92", "s.txt:1: character U+2192 is not in Windows-1252"},
        {"10 char \xC3", "s.txt:1: the text is not valid UTF-8"},
        {"10 char \xC0\x80", "s.txt:1: the text is not valid UTF-8"},   // overlong NUL
        {"10 char a\x01", "s.txt:1: control character"},
        {"# ok\n100 move 1 2\n\n50 move 1 2", "s.txt:4: time 50 is before the previous event's 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto r = launcher::parse_input_script(c.script, "s.txt");
        // rfind from position 0 matches only at the start, so a table entry may stop before the
        // end of the message, but the file and line must lead it.
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
        // Parsing is all or nothing: in the last case the valid event at 100 is dropped along with
        // the bad line.
        EXPECT_TRUE(r.events.empty());
    }
}

TEST(InputScript, MissingDirectoriesAndBoundlessInputsAreErrors)
{
    struct Case { const char* path; const char* error; };
    const Case cases[] = {
        {"/nonexistent/script.txt", "/nonexistent/script.txt:0: cannot read the input script"},
        {"/tmp", "/tmp:0: not an input script: it is a directory"},
        {"/dev/zero", "/dev/zero:0: not an input script: it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const auto r = launcher::read_input_script(c.path);
        EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
        EXPECT_TRUE(r.events.empty());
    }
    // Each typed character is a press and a release: half a million of them is too many.
    const auto r = launcher::parse_input_script("10 char " + std::string(500'001, 'a'), "s.txt");
    // 500,001 characters make 1,000,002 events; one character fewer would make exactly the
    // 1,000,000 that the message names as the limit.
    EXPECT_EQ(r.error, "s.txt:1: more than 1000000 input events");
    EXPECT_TRUE(r.events.empty());
}

}  // namespace
