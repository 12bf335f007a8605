// The settings dialog end to end: what it shows, how it limits and stores the seven settings,
// the protection check box, and the About box from its button, its mnemonic and F1.
#include <gtest/gtest.h>

#include "tests/support/module_run.h"

using module_test::RunOptions;
using module_test::RunResult;

namespace {

// The ini texts in the tests below spell this section name out again, so a new name has to be
// changed there as well, or Value reads a section the tests never filled.
constexpr char Section[] = "Screen Saver.Korvane Tsrg";

// Types one text into each of the six fields in tab order ("" empties the field), then the keys.
std::string FillFields(const std::vector<std::string>& texts, const std::string& then)
{
    // Events are 100 ms apart per field, with the text first and Tab 50 ms later. Six texts start
    // at 200, 300 ... 700, so the last Tab comes at 750 and moves the focus past the sixth field
    // to OK.
    std::string script;
    long t = 200;
    for (const std::string& text : texts) {
        // Tab into an edit field selects its whole content, so typed characters replace the old
        // value and a single DELETE empties it.
        script += std::to_string(t) + (text.empty() ? " key DELETE\n" : " char " + text + "\n");
        script += std::to_string(t + 50) + " key TAB\n";
        t += 100;
    }
    // With six texts this time is 800. Only the first line of "then" gets it; further lines carry
    // their own times, which must be later, hence the 810, 900 and 910 in the callers.
    script += std::to_string(t) + " " + then + "\n";
    return script;
}

// One full run of the dialog, from its start with /c to its end. The input has to close the dialog
// itself, because no stop time is set here.
RunResult RunSettings(const std::string& input, const std::string& ini = "", std::vector<std::string> fails = {})
{
    RunOptions o;
    o.tail = "/c";
    o.input = input;
    o.control_ini = ini;
    o.fails = std::move(fails);
    return module_test::run(o);
}

// A key that was not written gives "(missing)", which equals no expected value, so the comparison
// fails with a readable text.
std::string Value(const RunResult& r, const char* key)
{
    return module_test::ini_value(r.ini(), Section, key).value_or("(missing)");
}

// A black 1-pixel frame around a white inside, as edit fields and check boxes are drawn:
// the frame's corners, inclusive.
struct Box {
    // Both corners belong to the frame, so a box of n rows has bottom - top = n - 1.
    int left, top, right, bottom;
};

// Looks for top left corners row by row, follows the top and left edges from there, then checks
// that the other two edges close the frame. The boxes come out ordered by their top edge, then by
// their left one.
std::vector<Box> FramedWhiteBoxes(const module_test::Picture& p)
{
    const module_test::Pixel black{0, 0, 0}, white{255, 255, 255};
    std::vector<Box> out;
    for (int y = 1; y + 1 < p.height; ++y)
        for (int x = 1; x + 1 < p.width; ++x) {
            // A corner at (10, 20) needs black at (11, 20) and (10, 21), white at (11, 21), and no
            // black at (9, 20) or (10, 19). Solid bars fail on the white pixel, and later pixels
            // of the same edge fail on their black neighbour. The loops leave out the outermost
            // pixels so that these reads stay inside the picture.
            if (p.at(x, y) != black || p.at(x - 1, y) == black || p.at(x, y - 1) == black ||
                p.at(x + 1, y) != black || p.at(x, y + 1) != black || p.at(x + 1, y + 1) != white)
                continue;
            Box b{x, y, x, y};
            // The bound is tested before the pixel is read. If the edge runs into another black
            // line the box gets too wide, and the closing check below rejects it.
            while (b.right + 1 < p.width && p.at(b.right + 1, y) == black)
                ++b.right;
            while (b.bottom + 1 < p.height && p.at(x, b.bottom + 1) == black)
                ++b.bottom;
            // The corner test has already made the box at least two pixels wide and high, so right
            // - 1 and bottom - 1 are still inside it.
            bool closed = p.at(b.right - 1, b.bottom - 1) == white;
            for (int i = b.left; i <= b.right; ++i)
                closed = closed && p.at(i, b.bottom) == black;
            for (int j = b.top; j <= b.bottom; ++j)
                closed = closed && p.at(b.right, j) == black;
            if (closed)
                out.push_back(b);
        }
    return out;
}

// Where the dotted focus rectangle inverts the grey button face.
std::vector<std::pair<int, int>> FocusDots(const module_test::Picture& p)
{
    // Inverting turns the face's 0xC0 into 0xFF - 0xC0 = 0x3F in all three colours.
    const module_test::Pixel inverted_face{0x3F, 0x3F, 0x3F};
    std::vector<std::pair<int, int>> out;
    // The fixed scan order lets two lists be compared with == without sorting.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.at(x, y) == inverted_face)
                out.emplace_back(x, y);
    return out;
}

}  // namespace

// Two runs bring the focus to OK in different ways, and the focus dots in their snapshots must be
// the same pixels. That shows where the focus is drawn; the Space that follows shows where it
// really is.
TEST(SettingsDialog, AfterTheChangePasswordDialogOkHasTheFocusAndShowsIt)
{
    // The same picture as when Tab brings the focus to OK (six fields on), and Space presses it.
    struct Case { const char* to_ok; const char* why; };
    // Alt+K comes first because the password button is enabled only while protection is on, and it
    // is off without a profile.
    const Case cases[] = {
        { "200 key ALT+K\n300 key ALT+S\n500 key ESCAPE\n", "after the change-password dialog" },
        { "200 key TAB\n210 key TAB\n220 key TAB\n230 key TAB\n240 key TAB\n250 key TAB\n", "by Tab" },
    };
    std::vector<std::pair<int, int>> dots[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].why);
        RunOptions o;
        o.tail = "/c";
        o.input = std::string(cases[i].to_ok) + "700 key SPACE\n";
        // 600 ms lies after the last key that moves the focus (500 or 250) and before Space at
        // 700, which ends the dialog.
        o.snapshots = { { 600, "focus.png" } };
        RunResult r = module_test::run(o);
        EXPECT_EQ(r.status, 1) << r.output;
        // Six fields and the protection switch make seven writes. Cancel would make none, so the
        // count tells which button Space pressed.
        EXPECT_EQ(r.count("WritePrivateProfileString"), 7u);   // Space pressed OK, which stored them
        std::optional<module_test::Picture> picture = r.snapshot("focus.png");
        ASSERT_TRUE(picture);
        dots[i] = FocusDots(*picture);
        // Two empty lists would be equal too, so the rectangle has to be seen in both runs before
        // the comparison means anything.
        EXPECT_GT(dots[i].size(), 20u);
    }
    EXPECT_EQ(dots[0], dots[1]);
}

TEST(SettingsDialog, EveryFieldShowsItsBorder)
{
    RunOptions o;
    o.tail = "/c";
    o.input = "500 key ESCAPE\n";
    o.snapshots = { { 400, "dialog.png" } };
    RunResult r = module_test::run(o);
    std::optional<module_test::Picture> picture = r.snapshot("dialog.png");
    ASSERT_TRUE(picture);
    // The six fields, one below the other; the check box is the only smaller framed box.
    std::vector<Box> fields;
    // The corners are inclusive, so 14 means at least 15 rows. This keeps the check box out of the
    // list.
    for (const Box& b : FramedWhiteBoxes(*picture))
        if (b.bottom - b.top >= 14)
            fields.push_back(b);
    ASSERT_EQ(fields.size(), 6u);
    // The first box found is the topmost field; the others must share its left and right edges and
    // its height.
    for (const Box& f : fields) {
        SCOPED_TRACE(std::to_string(f.left) + "," + std::to_string(f.top));
        EXPECT_EQ(f.left, fields[0].left);
        EXPECT_EQ(f.right, fields[0].right);
        EXPECT_EQ(f.bottom - f.top, fields[0].bottom - fields[0].top);
    }
}

// Types all six fields, presses Enter and reads the profile back. The interval is stored unsigned,
// positions keep their sign, velocities are held to 1..64 and the number of circles to 1..32.
TEST(SettingsDialog, OkLimitsAndStoresAllSevenSettings)
{
    struct Case {
        std::vector<std::string> typed;
        const char* stored[6];
        const char* why;
    };
    // Text that is no number counts as 0 before the limits apply. So "ab" stays 0 as an interval,
    // while "q" as a velocity and "z" as a number of circles are raised to 1. In the second row -5
    // becomes 1 and 33 becomes 32.
    const Case cases[] = {
        { { "250", "-5", "-12", "0", "65", "0" }, { "250", "-5", "-12", "1", "64", "1" },
          "negative positions as typed; velocity 0 and 65; no circles" },
        { { "-1", "7", "0", "-5", "64", "33" }, { "0", "7", "0", "1", "64", "32" },
          "a negative interval is no unsigned number; too many circles" },
        { { "ab", "x", "?", "q", "-", "z" }, { "0", "0", "0", "1", "1", "1" }, "nothing numeric" },
        { { "", "", "", "", "", "" }, { "0", "0", "0", "1", "1", "1" }, "empty fields" },
        { { "1", "0", "0", "1", "1", "32" }, { "1", "0", "0", "1", "1", "32" }, "lower limits themselves" },
        { { "2", "0", "0", "64", "64", "1" }, { "2", "0", "0", "64", "64", "1" }, "upper limits themselves" },
        { { "3", "0", "0", "65", "0", "1" }, { "3", "0", "0", "64", "1", "1" }, "x velocity above, y below its limits" },
    };
    const char* const keys[] = { "Speed", "xPosition", "yPosition", "xVelocity", "yVelocity", "usedObjects" };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RunResult r = RunSettings(FillFields(c.typed, "key RETURN"));
        EXPECT_EQ(r.status, 1) << r.output;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Value(r, keys[i]), c.stored[i]) << keys[i];
        EXPECT_EQ(Value(r, "PWProtected"), "0");
        // Written in the order of the fields, the protection switch last.
        std::vector<std::string> writes = r.calls("WritePrivateProfileString");
        // The checks below index writes[0] to writes[6], so a shorter list has to end the test
        // here.
        ASSERT_EQ(writes.size(), 7u);
        for (int i = 0; i < 6; ++i)
            EXPECT_NE(writes[i].find(std::string("\"") + keys[i] + "\""), std::string::npos) << writes[i];
        EXPECT_NE(writes[6].find("\"PWProtected\""), std::string::npos);
    }
}

// Enter is pressed with nothing typed, so what is stored is what the dialog showed, read back from
// its fields.
TEST(SettingsDialog, ShowsTheProfileOrTheDefaultsAndWritesThemBackSigned)
{
    struct Case { const char* ini; const char* shown; const char* speed; const char* why; };
    const Case cases[] = {
        { "", "100, 0, 0, 3, 5, 5", "100", "no section: the defaults" },
        { "[Screen Saver.Korvane Tsrg]\nSpeed=40000\nusedObjects=99\nxVelocity=0\n", "40000, 0, 0, 0, 5, 99", "-25536",
          "stored values are shown unchecked; 40000 is written as its signed 16 bits" },
        { "[Screen Saver.Korvane Tsrg]\nSpeed=-25536\n", "40000", "-25536", "and reads back as 40000" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RunResult r = RunSettings("300 key RETURN\n", c.ini);
        std::string shown;
        // The calls come in the order the fields are filled, which gives the text to compare:
        // "100, 0, 0, 3, 5, 5".
        for (const std::string& line : r.calls("SetDlgItemInt")) {
            std::vector<long> n = module_test::call_numbers(line);   // dialog, id, value, signed
            ASSERT_EQ(n.size(), 4u) << line;
            // With the signed flag set, 65531 stands for -5. The interval comes without the flag
            // and so stays 40000; as a signed value it would be 40000 - 65536 = -25536.
            const long value = n[3] ? static_cast<int16_t>(n[2]) : n[2];   // the trace shows the 16 bits
            shown += (shown.empty() ? "" : ", ") + std::to_string(value);
        }
        // Only the beginning is compared, so a case may list just the fields it is about, as the
        // last one does with "40000".
        EXPECT_EQ(shown.substr(0, std::string(c.shown).size()), c.shown);
        EXPECT_EQ(Value(r, "Speed"), c.speed);
    }
}

// All fields are changed first, so there is something that a wrong ending would store.
TEST(SettingsDialog, CancelWritesNothing)
{
    // Alt+F4 and the system menu's Close ask the dialog to close, which is its Cancel.
    for (const char* key : { "key ESCAPE", "key ALT+A", "key ALT+F4", "key ALT+SPACE\n900 key S",
                             "key ALT+SPACE\n900 key DOWN\n910 key RETURN" }) {
        SCOPED_TRACE(key);
        // The key takes the place of OK at 800 ms; the two menu variants open the menu then and
        // choose Close from 900 on. The foreign section has to come back byte for byte.
        RunResult r = RunSettings(FillFields({ "5", "5", "5", "5", "5", "5" }, key), "[Other]\nx=1\n");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.count("WritePrivateProfileString"), 0u);
        EXPECT_EQ(r.ini(), "[Other]\nx=1\n");
    }
}

// The keys are pressed over filled fields, and Enter at 900 must still find the dialog open and
// store the typed values.
TEST(SettingsDialog, TaskKeysLeaveItOpenAndAltF4EndsOnlyTheAboutBox)
{
    struct Case { const char* keys; size_t about; bool menu; const char* why; };
    const Case cases[] = {
        { "key CONTROL+ESCAPE", 0, false, "Ctrl+Esc asks for the task list: no Escape" },
        { "key ALT+TAB\n810 key ALT+SHIFT+ESCAPE", 0, false, "no other window to switch to" },
        { "key ALT+SPACE\n810 key F1\n820 key ESCAPE", 0, true,
          "the system menu opened and left; the help hook passes its F1" },
        { "key ALT+I\n810 key ALT+F4", 1, false, "Alt+F4 in the About box ends it, not the settings" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RunResult r =
            RunSettings(FillFields({ "250", "-5", "-12", "7", "9", "3" }, std::string(c.keys) + "\n900 key RETURN"));
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_EQ(r.count("DialogBoxParam"), c.about);
        // One EndDialog belongs to the settings, and one more to the About box where a case opens
        // it.
        EXPECT_EQ(r.count("EndDialog"), 1 + c.about);
        // Code 2 is MSGF_MENU, which a message filter hook gets while a menu is open; messages of
        // a dialog arrive with code 0.
        EXPECT_EQ(r.count("HookProc", "HookProc(2, ") > 0, c.menu);   // the menu's own filter code
        // Every field was still there for OK to read.
        const char* const keys[] = { "Speed", "xPosition", "yPosition", "xVelocity", "yVelocity", "usedObjects" };
        const char* const stored[] = { "250", "-5", "-12", "7", "9", "3" };
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(Value(r, keys[i]), stored[i]) << keys[i];
    }
}

// The password button is set once at the start and once after each click, and the last value of
// each EnableWindow call must follow the check mark.
TEST(SettingsDialog, TheCheckBoxFlipsProtectionAndTheButtonFollows)
{
    struct Case { const char* stored; int clicks; const char* written; bool buttonEnabledAtStart; };
    const Case cases[] = {
        { "", 0, "0", false },
        { "", 1, "1", false },
        { "", 2, "0", false },
        { "PWProtected=1\n", 1, "0", true },
        { "PWProtected=7\n", 0, "1", true },   // any nonzero shows the mark; OK stores the check state
        { "PWProtected=7\n", 1, "0", true },   // the first click turns it off
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + std::to_string(c.clicks) + " clicks");
        std::string input;
        // Clicks fall at 200 and 300 ms, well before Enter at 900.
        for (int i = 0; i < c.clicks; ++i)
            input += std::to_string(200 + 100 * i) + " key ALT+K\n";
        input += "900 key RETURN\n";
        RunResult r = RunSettings(input, std::string("[Screen Saver.Korvane Tsrg]\n") + c.stored);
        EXPECT_EQ(Value(r, "PWProtected"), c.written);
        std::vector<std::string> enables = r.calls("EnableWindow");
        // One call at the start plus one per click. The size is asserted because the loop below
        // reads up to enables[clicks].
        ASSERT_EQ(enables.size(), static_cast<size_t>(c.clicks + 1));
        EXPECT_EQ(module_test::call_numbers(enables[0]).back(), c.buttonEnabledAtStart ? 1 : 0);
        bool on = c.buttonEnabledAtStart;
        for (int i = 1; i <= c.clicks; ++i) {
            on = !on;
            EXPECT_EQ(module_test::call_numbers(enables[i]).back(), on ? 1 : 0);
        }
    }
}

TEST(SettingsDialog, InfoButtonMnemonicAndF1OpenTheAboutBox)
{
    struct Case { const char* open; const char* why; };
    // Two Tabs lead from the first field to the third. The sixth reaches OK and the eighth the
    // Info button, so a control added to the tab order changes these counts.
    const Case cases[] = {
        { "200 key ALT+I\n", "the mnemonic" },
        { "200 key F1\n", "F1 in the first field" },
        { "200 key TAB\n250 key TAB\n300 key F1\n", "F1 in the third field" },
        { "200 key TAB\n210 key TAB\n220 key TAB\n230 key TAB\n240 key TAB\n250 key TAB\n260 key TAB\n270 key TAB\n300 key SPACE\n",
          "the button itself" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // F1 inside the About box is ignored; Enter closes it, Escape the settings.
        RunResult r = RunSettings(std::string(c.open) + "500 key F1\n600 key RETURN\n700 key ESCAPE\n");
        EXPECT_EQ(r.status, 1) << r.output;
        std::vector<std::string> about = r.calls("DialogBoxParam");
        // F1 is pressed again inside the box at 500 ms, so exactly one call also proves that this
        // second F1 opened nothing.
        ASSERT_EQ(about.size(), 1u);
        EXPECT_NE(about[0].find("#150"), std::string::npos);
        EXPECT_EQ(r.count("WritePrivateProfileString"), 0u);
    }
}

TEST(SettingsDialog, F1WithoutTheHelpMessageDoesNothing)
{
    // When the registration fails, F1 has no message with which to ask for the About box. The
    // dialog must still open and end by Escape as usual.
    RunResult r = RunSettings("200 key F1\n300 key ESCAPE\n", "", { "RegisterWindowMessage" });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.count("DialogBoxParam"), 0u);
}

TEST(SettingsDialog, ANoProcedureInstanceLeavesTheButtonsWithoutEffect)
{
    // Instances: 1 the hook, 2 the settings dialog, 3 the About box.
    RunResult r = RunSettings("200 key ALT+I\n300 key ESCAPE\n", "", { "MakeProcInstance:3" });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.count("DialogBoxParam"), 0u);
}
