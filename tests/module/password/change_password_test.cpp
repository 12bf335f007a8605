// The change-password dialog, reached from the settings dialog, end to end.
#include <gtest/gtest.h>

#include "tests/module/password/password_runs.h"

using module_test::RunOptions;
using module_test::RunResult;
using password_test::Stored;

namespace {

// Settings dialog with protection on; ten tabs from the first field reach "&Setze Kennwort...".
std::string OpenChangePassword()
{
    // Builds one script line per Tab, 10 ms apart: i = 0 gives "200 key TAB" and i = 9 gives "290
    // key TAB". Space at 400 then presses the button. The count of ten follows the dialog's tab
    // order, so adding or moving a control there means changing it here.
    std::string s;
    for (int i = 0; i < 10; ++i)
        s += std::to_string(200 + 10 * i) + " key TAB\n";
    return s + "400 key SPACE\n";
}

// The caller's input is appended to the opening script, so its times must lie after 400. An empty
// password_line means that no password is stored; otherwise the line must bring its own line
// break.
RunResult RunChange(const std::string& password_line, const std::string& input,
                    std::vector<std::pair<long, std::string>> snapshots = {})
{
    RunOptions o;
    o.tail = "/c";
    o.control_ini = "[Screen Saver.Korvane Tsrg]\nPWProtected=1\n[ScreenSaver]\n" + password_line;
    o.input = OpenChangePassword() + input;
    o.snapshots = std::move(snapshots);
    return module_test::run(o);
}

// Keeps two outcomes apart: no value means the key was never written, while an empty string means
// it was written with nothing in it.
std::optional<std::string> StoredAfter(const RunResult& r)
{
    return module_test::ini_value(r.ini(), "ScreenSaver", "Password");
}

}  // namespace

// With no password stored, typing starts in the new field, and one Tab leads to the confirmation.
// The final Escape in each script closes the settings dialog.
TEST(ChangePassword, SetsAFirstPasswordTypedTwice)
{
    struct Case { const char* input; std::optional<std::string> stored; size_t boxes; const char* why; };
    const Case cases[] = {
        { "600 char neu\n700 key TAB\n800 char NEU\n900 key RETURN\n1000 key ESCAPE\n", Stored("neu"), 0,
          "case-insensitive confirmation; stored upper-case and scrambled" },
        { "600 char abc\n700 key TAB\n800 char abd\n900 key RETURN\n1000 key RETURN\n1100 key ESCAPE\n1200 key ESCAPE\n",
          std::nullopt, 1, "mismatch: message, nothing stored" },
        { "900 key RETURN\n1000 key ESCAPE\n", std::nullopt, 0, "empty new field: Enter means Cancel" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RunResult r = RunChange("", c.input);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_EQ(r.count("DialogBox", "#2000"), 1u);
        EXPECT_EQ(StoredAfter(r), c.stored);
        // The mismatch script has an extra Return and an extra Escape, one to dismiss the message
        // and one to leave the change dialog. The count confirms that the message really took that
        // Return.
        EXPECT_EQ(r.count("MessageBox"), c.boxes);
        // The settings' Cancel does not undo a stored password, and OK got the focus back.
        EXPECT_EQ(r.count("SendMessage", "WM_NEXTDLGCTL"), 1u);
    }
}

TEST(ChangePassword, ChecksTheOldPasswordFirst)
{
    // The file holds the scrambled form, while the scripts type the plain word. The first row
    // types it in capitals, so the old password is also compared without regard to case.
    const std::string line = "Password=" + Stored("alt") + "\n";
    // A null message means that no box may appear. In the third row both checks would fail, so the
    // single box with the old-password text proves which check comes first.
    struct Case { const char* input; std::optional<std::string> stored; const char* message; const char* why; };
    const Case cases[] = {
        { "600 char ALT\n700 key TAB\n800 char neu\n900 key TAB\n1000 char neu\n1100 key RETURN\n1200 key ESCAPE\n",
          Stored("neu"), nullptr, "old right: replaced" },
        { "600 char alt\n700 key RETURN\n800 key ESCAPE\n", std::string(""), nullptr,
          "old right, new fields empty: no password afterwards" },
        { "600 char xyz\n700 key TAB\n800 char neu\n900 key TAB\n1000 char anders\n1100 key RETURN\n1200 key RETURN\n"
          "1300 key ESCAPE\n1400 key ESCAPE\n",
          Stored("alt"), "Das alte Kennwort", "old wrong and new different: only the old-password message" },
        { "600 char alt\n700 key TAB\n800 char eins\n900 key TAB\n1000 char zwei\n1100 key RETURN\n1200 key RETURN\n"
          "1300 key ESCAPE\n1400 key ESCAPE\n",
          Stored("alt"), "Das neue Kennwort", "old right, new different" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RunResult r = RunChange(line, c.input);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_EQ(StoredAfter(r), c.stored);
        std::vector<std::string> boxes = r.calls("MessageBox");
        if (c.message) {
            // Stops the test before boxes[0] is read from an empty list.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find(c.message), std::string::npos) << boxes[0];
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

// After a wrong old password the dialog is as it opened: all three fields empty, the two new
// ones disabled again, the focus in the old one.
TEST(ChangePassword, AWrongOldPasswordEmptiesAllThreeFields)
{
    // The pictures are timed between the steps: 500 is after the dialog opens at 400 and before
    // typing at 600, 1050 is after the last field is filled and before Return at 1100, and 1300 is
    // after the message is dismissed at 1200 and before Escape at 1400. Moving a script time means
    // checking these too.
    RunResult r = RunChange("Password=" + Stored("alt") + "\n",
                            "600 char xyz\n700 key TAB\n800 char neu\n900 key TAB\n1000 char anders\n"
                            "1100 key RETURN\n1200 key RETURN\n1400 key ESCAPE\n1500 key ESCAPE\n",
                            { { 500, "opened.png" }, { 1050, "typed.png" }, { 1300, "after.png" } });
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(r.count("MessageBox", "Das alte Kennwort"), 1u);
    const std::optional<module_test::Picture> opened = r.snapshot("opened.png");
    const std::optional<module_test::Picture> typed = r.snapshot("typed.png");
    const std::optional<module_test::Picture> after = r.snapshot("after.png");
    ASSERT_TRUE(opened && typed && after);
    // This makes the next comparison meaningful: if typing did not change the picture, equal
    // pictures before and after would prove nothing.
    EXPECT_NE(typed->pixels, opened->pixels) << "the typed fields show their stars";
    EXPECT_EQ(after->pixels, opened->pixels);
}

TEST(ChangePassword, AltF4EndsTheActiveDialogOnly)
{
    // The boxes value also selects the expected end of the dialog below: 0 means Alt+F4 closed the
    // dialog itself, 1 means it closed only the message.
    struct Case { const char* input; size_t boxes; std::optional<std::string> stored; const char* why; };
    const Case cases[] = {
        { "600 char neu\n700 key ALT+F4\n800 key ESCAPE\n", 0, std::nullopt, "the dialog: as Cancel" },
        { "600 char abc\n700 key TAB\n800 char abd\n900 key RETURN\n1000 key ALT+F4\n1100 char neu\n1200 key TAB\n"
          "1300 char neu\n1400 key RETURN\n1500 key ESCAPE\n",
          1, Stored("neu"), "the message box: as its OK; the dialog's fields are still there" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RunResult r = RunChange("", c.input);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_EQ(StoredAfter(r), c.stored);
        std::vector<std::string> boxes = r.calls("MessageBox");
        ASSERT_EQ(boxes.size(), c.boxes);
        if (c.boxes) {
            EXPECT_TRUE(boxes[0].ends_with(" = 1")) << boxes[0];   // IDOK
        }
        std::vector<std::string> ends = r.calls("EndDialog");
        // The change dialog ends first and the settings dialog second, so ends[0] is the one under
        // test.
        ASSERT_EQ(ends.size(), 2u);
        // A trace line starts with its time, which stol reads. Cancelled by Alt+F4, the dialog
        // ends at 700 with 0. In the other row Alt+F4 comes at 1000 but the dialog lives on until
        // Return at 1400 and ends with 1.
        EXPECT_EQ(std::stol(ends[0]), c.boxes ? 1400 : 700);
        EXPECT_TRUE(ends[0].ends_with(c.boxes ? ", 1)" : ", 0)")) << ends[0];
    }
}

TEST(ChangePassword, F1AsksForHelpAndSaysSoWhenThereIsNone)
{
    // Return at 700 dismisses the box, then one Escape closes each of the two dialogs.
    RunResult r = RunChange("", "600 key F1\n700 key RETURN\n800 key ESCAPE\n900 key ESCAPE\n");
    EXPECT_EQ(r.status, 1) << r.output;
    // This platform has no help viewer: the request fails, the box with the saver's title says
    // so, and with no help shown no HELP_QUIT follows.
    std::vector<std::string> help = r.calls("WinHelp");
    ASSERT_EQ(help.size(), 1u);
    const std::vector<long> args = module_test::call_numbers(help[0]);
    // WinHelp takes four arguments, but the help file name is not a number, so the command is at
    // index 1 and the context at index 2.
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[1], 1);   // HELP_CONTEXT
    EXPECT_EQ(args[2], 9000);
    EXPECT_TRUE(help[0].ends_with(" = 0")) << help[0];
    EXPECT_EQ(r.count("MessageBox", "KORVANE: TESSARING"), 1u);
    EXPECT_EQ(r.count("DialogBoxParam"), 0u);   // the About box is the settings dialog's answer, not this one's
}
