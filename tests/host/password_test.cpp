// Password protection end to end: the unlock prompt and its notice in saver mode, and the
// change-password dialog reached from the settings dialog.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>

#include "password/scramble.h"
#include "tests/support/module_run.h"

using module_test::RunOptions;
using module_test::RunResult;

namespace {

// Gives the form a password has in the ini file. The buffer starts zeroed and at most
// PasswordMaxLength characters are copied, so the text stays terminated as long as
// PasswordBufferSize is larger. Scrambling happens in place, and the returned string ends at the
// first zero byte.
std::string Stored(const char* typed)
{
    char buffer[PasswordBufferSize] = {};
    std::strncpy(buffer, typed, PasswordMaxLength);
    ScramblePassword(buffer);
    return buffer;
}

// The [ScreenSaver] section comes last so that the appended line lands in it. The argument must
// bring its own newline; an empty one leaves the Password key out altogether.
std::string ProtectedIni(const char* password_line)
{
    return std::string("[Screen Saver.Korvane]\nintroType=-3\n[Screen Saver.Korvane Tsrg]\nPWProtected=1\n[ScreenSaver]\n")
         + password_line;
}

// Each input line starts with its time in milliseconds. A run that closes by itself ends with
// status 0, one still going at stop_at with status 3, so tests that expect the saver to survive
// pass a shorter bound than the default.
RunResult RunSaver(const std::string& ini, const std::string& input, long stop_at = 5000)
{
    RunOptions o;
    o.tail = "/s";
    o.control_ini = ini;
    o.input = input;
    o.stop_at_ms = stop_at;
    return module_test::run(o);
}

}  // namespace

TEST(UnlockPrompt, TheRightPasswordInAnyCaseUnlocks)
{
    const std::string ini = ProtectedIni(("Password=" + Stored("Geheim") + "\n").c_str());
    for (const char* typed : { "geheim", "GEHEIM", "gEhEiM" }) {
        SCOPED_TRACE(typed);
        // The A at 500 only brings up the prompt. The text typed at 700 has to match on its own,
        // which also shows that the waking key does not end up in the field.
        RunResult r = RunSaver(ini, std::string("500 key A\n700 char ") + typed + "\n900 key RETURN\n");
        EXPECT_EQ(r.status, 0) << r.output;
        // Dialog 2001 is the prompt and 2002 the wrong-password notice, so this is one attempt
        // without a complaint.
        EXPECT_EQ(r.count("DialogBox", "#2001"), 1u);
        EXPECT_EQ(r.count("DialogBox", "#2002"), 0u);
    }
}

TEST(UnlockPrompt, AWrongPasswordShowsTheNoticeAndTheSaverRunsOn)
{
    const std::string ini = ProtectedIni(("Password=" + Stored("geheim") + "\n").c_str());
    // The first RETURN submits the wrong text, the second at 1100 dismisses the notice. Nothing
    // after that ends the saver, so the run goes on to the bound at 3000.
    RunResult r = RunSaver(ini, "500 key A\n700 char falsch\n900 key RETURN\n1100 key RETURN\n", 3000);
    EXPECT_EQ(r.status, 3) << r.output;   // still running at the bound
    EXPECT_EQ(r.count("DialogBox", "#2001"), 1u);
    EXPECT_EQ(r.count("DialogBox", "#2002"), 1u);
    EXPECT_EQ(r.count("PostMessage", "WM_CLOSE"), 0u);
    // The animation went on behind the prompt and after it.
    EXPECT_GT(r.count("Ellipse"), 40u);

    // The next input opens a fresh prompt, which can unlock.
    RunResult again = RunSaver(ini, "500 key A\n700 char falsch\n900 key RETURN\n1100 key RETURN\n"
                                    "1500 key B\n1700 char geheim\n1900 key RETURN\n");
    EXPECT_EQ(again.status, 0) << again.output;
    // One prompt for the A at 500 and one for the B at 1500. The failed first attempt must leave
    // no state behind that blocks the second.
    EXPECT_EQ(again.count("DialogBox", "#2001"), 2u);
}

TEST(UnlockPrompt, WithoutAStoredPasswordOnlyTheEmptyTextUnlocks)
{
    // A missing key and a key with an empty value are two different ini states, and both have to
    // count as no password.
    for (const char* line : { "", "Password=\n" }) {
        SCOPED_TRACE(std::string("stored: \"") + line + "\"");
        RunResult empty = RunSaver(ProtectedIni(line), "500 key A\n900 key RETURN\n");
        EXPECT_EQ(empty.status, 0) << empty.output;
        // The single x is enough to be wrong. The RETURN at 1100 closes the notice, so the run
        // reaches its bound with no dialog open.
        RunResult typed = RunSaver(ProtectedIni(line), "500 key A\n700 char x\n900 key RETURN\n1100 key RETURN\n", 3000);
        EXPECT_EQ(typed.status, 3) << typed.output;
        EXPECT_EQ(typed.count("DialogBox", "#2002"), 1u);
    }
}

TEST(UnlockPrompt, CancelKeepsTheSaverAndTheOriginRulesApply)
{
    const std::string ini = ProtectedIni(("Password=" + Stored("geheim") + "\n").c_str());
    struct Case { const char* input; size_t prompts; const char* why; };
    // In the mouse rows the move to 300 sets the origin and the move to 310, 10 away, opens the
    // prompt. After Escape, 320 becomes the new origin: 322 is only 2 away and stays quiet, while
    // 330 is 10 away and prompts again. In the key row the origin is still 300, so 304, 4 away, is
    // enough for a second prompt.
    const Case cases[] = {
        { "500 key A\n700 key ESCAPE\n", 1u, "Escape cancels" },
        // After a mouse-triggered attempt the next movement only records a new origin.
        { "400 move 300 300\n500 move 310 300\n700 key ESCAPE\n900 move 320 300\n1000 move 322 300\n", 1u,
          "mouse: new origin at 320" },
        { "400 move 300 300\n500 move 310 300\n700 key ESCAPE\n900 move 320 300\n1000 move 330 300\n1200 key ESCAPE\n", 2u,
          "mouse: beyond the new origin" },
        // After a key-triggered attempt the old origin holds.
        { "400 move 300 300\n500 key A\n700 key ESCAPE\n900 move 304 300\n1100 key ESCAPE\n", 2u, "key: old origin" },
        // Input while the prompt is up opens no second prompt.
        { "500 key A\n600 move 400 400\n650 click 10 10 left\n700 key ESCAPE\n", 1u, "input during the prompt" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RunResult r = RunSaver(ini, c.input, 3000);
        // Every row cancels each prompt it opens, so none may end the saver, however many prompts
        // there were.
        EXPECT_EQ(r.status, 3) << r.output;
        EXPECT_EQ(r.count("DialogBox", "#2001"), c.prompts);
        EXPECT_EQ(r.count("PostMessage", "WM_CLOSE"), 0u);
    }
}

TEST(UnlockPrompt, TheAreaItLeavesIsErasedBlack)
{
    // The first erase of the saver window is skipped; the one after the prompt fills black.
    const std::string ini = ProtectedIni(("Password=" + Stored("geheim") + "\n").c_str());
    RunOptions o;
    o.tail = "/s";
    o.control_ini = ini;
    o.input = "500 key A\n700 key ESCAPE\n";
    o.stop_at_ms = 900;
    // The first picture is taken before the key at 500, the second after Escape at 700 has removed
    // the prompt. The run stops at 900, once both exist.
    o.snapshots = { { 50, "start.png" }, { 800, "after.png" } };
    RunResult r = module_test::run(o);
    // Into the erase message's own DC, with the black stock brush fetched just before.
    EXPECT_EQ(r.count("FillRect"), 1u);
    std::vector<std::string> erases;
    size_t fill_at = 0;
    // One pass collects the entries into the window procedure for the erase message and remembers
    // where the fill stands in the trace. fill_at stays 0 if there is no fill.
    for (size_t i = 0; i < r.trace.size(); ++i) {
        const std::string& line = r.trace[i];
        if (line.find("> WndProc(") != std::string::npos && line.find("WM_ERASEBKGND") != std::string::npos)
            erases.push_back(line);
        if (line.find(" FillRect(") != std::string::npos)
            fill_at = i;
    }
    ASSERT_EQ(erases.size(), 2u);   // the skipped first one and the one after the prompt
    // Besides proving that a fill was found, this keeps the index fill_at - 1 used below from
    // wrapping round.
    ASSERT_GT(fill_at, 0u);
    const std::vector<long> fill = module_test::call_numbers(r.trace[fill_at]);   // the rectangle is a pointer
    // With the rectangle left out, the DC comes first and the brush second.
    ASSERT_EQ(fill.size(), 2u);
    // In the erase line the message appears by name, so the numbers are the window and then
    // wParam, which for WM_ERASEBKGND is the DC to paint into.
    EXPECT_EQ(module_test::call_numbers(erases[1])[1], fill[0]);
    char brush[16];
    // The handle is written the way the trace prints results, with at least four upper-case hex
    // digits, so that it can be compared as text.
    std::snprintf(brush, sizeof brush, "0x%04lX", static_cast<unsigned long>(fill[1]));
    // Stock object 4 is BLACK_BRUSH. Its result must be the very handle given to the fill, on the
    // trace line directly before it.
    EXPECT_TRUE(r.trace[fill_at - 1].ends_with(std::string(" GetStockObject(4) = ") + brush)) << r.trace[fill_at - 1];
    std::optional<module_test::Picture> start = r.snapshot("start.png");
    std::optional<module_test::Picture> after = r.snapshot("after.png");
    // Both pictures are dereferenced below, so a missing one has to stop the test here.
    ASSERT_TRUE(start && after);
    const module_test::Pixel black = { 0, 0, 0 };
    // Under the centred prompt the desktop has gone black.
    EXPECT_NE(start->at(320, 240), black);
    EXPECT_EQ(after->at(320, 240), black);
}

TEST(UnlockPrompt, IsCentredAndGreysItsClose)
{
    // No password is stored, so RETURN on the empty field unlocks and the run ends without a
    // bound.
    const std::string ini = ProtectedIni("");
    RunResult r = RunSaver(ini, "500 key A\n900 key RETURN\n");
    std::vector<std::string> moves = r.calls("MoveWindow");
    ASSERT_EQ(moves.size(), 1u);
    std::vector<long> m = module_test::call_numbers(moves[0]);
    // The numbers are the window, x, y, width, height and the repaint flag, so index 5 must exist
    // before it is read.
    ASSERT_GE(m.size(), 6u);
    // x = 320 - width / 2, y = 240 - height / 2, size unchanged, no repaint.
    EXPECT_EQ(m[1], 320 + (-m[3]) / 2);
    // Integer division truncates towards zero, so an odd size loses its half: a height of 101
    // gives 240 - 50 = 190, where (480 - 101) / 2 would give 189.
    EXPECT_EQ(m[2], 240 + (-m[4]) / 2);
    EXPECT_EQ(m[5], 0);
    std::vector<std::string> greyed = r.calls("EnableMenuItem");
    ASSERT_EQ(greyed.size(), 1u);
    std::vector<long> g = module_test::call_numbers(greyed[0]);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[1], 0xF060);   // SC_CLOSE
    EXPECT_EQ(g[2], 3);        // MF_DISABLED | MF_GRAYED
}

TEST(UnlockPrompt, FailuresNeverUnlock)
{
    const std::string ini = ProtectedIni(("Password=" + Stored("geheim") + "\n").c_str());
    struct Case { const char* fail; const char* why; };
    const Case cases[] = {
        { "MakeProcInstance:2+", "no procedure instance for the prompt" },
        { "DialogBox:1+", "the prompt cannot be made" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RunOptions o;
        o.tail = "/s";
        o.control_ini = ini;
        // Two keys make two attempts, so a failure on the first must not let the second one
        // through either.
        o.input = "500 key A\n700 key B\n";
        o.stop_at_ms = 2000;
        o.fails = { c.fail };
        RunResult r = module_test::run(o);
        EXPECT_EQ(r.status, 3) << r.output;
        EXPECT_EQ(r.count("PostMessage", "WM_CLOSE"), 0u);
    }
}

namespace {

// Settings dialog with protection on; ten tabs from the first field reach "&Setze Kennwort...".
std::string OpenChangePassword()
{
    std::string s;
    // The TAB keys come at 200, 210 and so on up to 290, and SPACE presses the button at 400.
    // Input that callers append must therefore be timed later than 400; theirs starts at 600 or
    // later.
    for (int i = 0; i < 10; ++i)
        s += std::to_string(200 + 10 * i) + " key TAB\n";
    return s + "400 key SPACE\n";
}

// No time bound is set, so the input has to close the change dialog and then the settings dialog
// as well. password_line follows the same rule as in ProtectedIni: its own newline, or empty for
// no key.
RunResult RunChange(const std::string& password_line, const std::string& input)
{
    RunOptions o;
    o.tail = "/c";
    o.control_ini = "[Screen Saver.Korvane Tsrg]\nPWProtected=1\n[ScreenSaver]\n" + password_line;
    o.input = OpenChangePassword() + input;
    return module_test::run(o);
}

// An absent key gives nullopt and a key with an empty value gives an empty string. The tests rely
// on the difference between never set and cleared.
std::optional<std::string> StoredAfter(const RunResult& r)
{
    return module_test::ini_value(r.ini(), "ScreenSaver", "Password");
}

}  // namespace

TEST(ChangePassword, SetsAFirstPasswordTypedTwice)
{
    struct Case { const char* input; std::optional<std::string> stored; size_t boxes; const char* why; };
    // With no old password to ask for, typing starts in the new field. In the mismatch row the
    // RETURN at 900 raises the message and the one at 1000 closes it, then one Escape leaves the
    // change dialog and the next the settings. In the first row RETURN already closes the change
    // dialog, so a single Escape is left.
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
        // The settings mode ends with 1 even when its dialog is cancelled.
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_EQ(r.count("DialogBox", "#2000"), 1u);
        EXPECT_EQ(StoredAfter(r), c.stored);
        EXPECT_EQ(r.count("MessageBox"), c.boxes);
        // The settings' Cancel does not undo a stored password, and OK got the focus back.
        EXPECT_EQ(r.count("SendMessage", "WM_NEXTDLGCTL"), 1u);
    }
}

TEST(ChangePassword, ChecksTheOldPasswordFirst)
{
    const std::string line = "Password=" + Stored("alt") + "\n";
    struct Case { const char* input; std::optional<std::string> stored; const char* message; const char* why; };
    // With a stored password the old one is typed first, then the new one twice. Clearing the
    // password expects an empty string, not nullopt: the key stays in the ini file with no value.
    // The two failing rows expect the old password unchanged, and need an extra RETURN for the
    // message and an extra Escape for the dialog that stays open.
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
            // Exactly one box is required, so a second complaint about the new password would fail
            // here, and boxes[0] is known to exist.
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].find(c.message), std::string::npos) << boxes[0];
        } else {
            EXPECT_TRUE(boxes.empty());
        }
    }
}

TEST(ChangePassword, F1AsksForHelpAndSaysSoWhenThereIsNone)
{
    // RETURN at 700 dismisses the box that F1 raised; the two Escapes then close the change dialog
    // and the settings.
    RunResult r = RunChange("", "600 key F1\n700 key RETURN\n800 key ESCAPE\n900 key ESCAPE\n");
    EXPECT_EQ(r.status, 1) << r.output;
    // This platform has no help viewer: the request fails, the box with the saver's title says
    // so, and with no help shown no HELP_QUIT follows.
    std::vector<std::string> help = r.calls("WinHelp");
    ASSERT_EQ(help.size(), 1u);
    const std::vector<long> args = module_test::call_numbers(help[0]);
    // WinHelp takes four arguments, but the help file's name is text, so the numbers are the
    // window, the command and the context.
    ASSERT_EQ(args.size(), 3u);
    EXPECT_EQ(args[1], 1);   // HELP_CONTEXT
    EXPECT_EQ(args[2], 9000);
    EXPECT_TRUE(help[0].ends_with(" = 0")) << help[0];
    EXPECT_EQ(r.count("MessageBox", "KORVANE: TESSARING"), 1u);
    EXPECT_EQ(r.count("DialogBoxParam"), 0u);   // the About box is the settings dialog's answer, not this one's
}

TEST(PasswordTrace, NeitherTheTypedNorTheStoredPasswordReachesTheTrace)
{
    // Typed text and the stored form pass through the text functions; only they are masked.
    const std::string stored = Stored("Geheim");
    struct Case { const char* why; std::string ini; std::string input; const char* tail; };
    // The wrong password geheimnis contains geheim, so one search word covers all three rows. The
    // last row reaches the change dialog by its Alt keys instead of by tabbing.
    const Case cases[] = {
        { "unlocking", ProtectedIni(("Password=" + stored + "\n").c_str()),
          "500 key A\n700 char gEhEiM\n900 key RETURN\n", "/s" },
        { "a wrong password first", ProtectedIni(("Password=" + stored + "\n").c_str()),
          "500 key A\n700 char geheimnis\n900 key RETURN\n1000 key RETURN\n", "/s" },
        { "setting the first password", "", "100 key ALT+K\n200 key ALT+S\n300 char Geheim\n400 key TAB\n"
                                             "500 char Geheim\n600 key RETURN\n700 key RETURN\n", "c" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RunOptions o;
        o.tail = c.tail;
        o.control_ini = c.ini;
        o.input = c.input;
        o.stop_at_ms = 3000;
        RunResult r = module_test::run(o);
        // With an empty trace the loop below would check nothing and still pass.
        ASSERT_FALSE(r.trace.empty());
        for (const std::string& line : r.trace) {
            // Typed text may show up in any case, so it is searched for in a lower-case copy. The
            // stored form is compared byte for byte and needs the untouched line.
            std::string lower = line;
            for (char& ch : lower)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_EQ(lower.find("geheim"), std::string::npos) << line;
            EXPECT_EQ(line.find(stored), std::string::npos) << line;
            // A call that saw a secret shows no result or out-value: a length or a comparison's
            // sign gives a password away too.
            if (line.find("\"***\"") == std::string::npos)
                continue;
            const size_t result = line.find(") = ");
            if (result != std::string::npos) {
                // The offset 4 skips the characters of ") = ", so the comparison starts at the
                // result itself.
                EXPECT_EQ(line.compare(result + 4, 3, "***"), 0) << line;
            }
            // Out-values follow " ; " and are separated by ", ". From " ; a=***, b=\"***\"" the
            // first round takes the value of a, the second that of b. A line without " ; " skips
            // the loop.
            for (size_t at = line.find(" ; "); at != std::string::npos; at = line.find(", ", at + 1)) {
                const size_t eq = line.find('=', at);
                ASSERT_NE(eq, std::string::npos) << line;
                // For the last value no further ", " is found. The length then becomes huge and
                // substr cuts it at the end of the line.
                const std::string value = line.substr(eq + 1, line.find(", ", eq) - eq - 1);
                EXPECT_TRUE(value == "***" || value == "\"***\"") << line;
            }
        }
        // Proves that the run really handled a secret and masked it; without this, a trace that
        // never touched the password would pass.
        EXPECT_GE(r.count("lstrlen", "(\"***\") = ***"), 1u);
        // Masking is not blanket: the tail's comparisons still show what they compared.
        const std::string tail = std::string("\"") + c.tail + "\"";
        EXPECT_EQ(r.count("lstrcmpi", "(" + tail + ", " + tail + ") = 0"), 1u);
    }
}
