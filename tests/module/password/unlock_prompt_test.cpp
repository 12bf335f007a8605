// The unlock prompt and its wrong-password notice in saver mode, end to end.
#include <gtest/gtest.h>

#include <cstdio>

#include "tests/module/password/password_runs.h"

using module_test::RunOptions;
using module_test::RunResult;
using password_test::ProtectedIni;
using password_test::RunSaver;
using password_test::Stored;

TEST(UnlockPrompt, TheRightPasswordInAnyCaseUnlocks)
{
    const std::string ini = ProtectedIni("Password=" + Stored("Geheim") + "\n");
    for (const char* typed : { "geheim", "GEHEIM", "gEhEiM" }) {
        SCOPED_TRACE(typed);
        RunResult r = RunSaver(ini, std::string("500 key A\n700 char ") + typed + "\n900 key RETURN\n");
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.count("DialogBox", "#2001"), 1u);
        EXPECT_EQ(r.count("DialogBox", "#2002"), 0u);
    }
}

TEST(UnlockPrompt, AWrongPasswordShowsTheNoticeAndTheSaverRunsOn)
{
    const std::string ini = ProtectedIni("Password=" + Stored("geheim") + "\n");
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
    EXPECT_EQ(again.count("DialogBox", "#2001"), 2u);
}

TEST(UnlockPrompt, WithoutAStoredPasswordOnlyTheEmptyTextUnlocks)
{
    for (const char* line : { "", "Password=\n" }) {
        SCOPED_TRACE(std::string("stored: \"") + line + "\"");
        RunResult empty = RunSaver(ProtectedIni(line), "500 key A\n900 key RETURN\n");
        EXPECT_EQ(empty.status, 0) << empty.output;
        RunResult typed = RunSaver(ProtectedIni(line), "500 key A\n700 char x\n900 key RETURN\n1100 key RETURN\n", 3000);
        EXPECT_EQ(typed.status, 3) << typed.output;
        EXPECT_EQ(typed.count("DialogBox", "#2002"), 1u);
    }
}

TEST(UnlockPrompt, CancelKeepsTheSaverAndTheOriginRulesApply)
{
    const std::string ini = ProtectedIni("Password=" + Stored("geheim") + "\n");
    struct Case { const char* input; size_t prompts; const char* why; };
    const Case cases[] = {
        { "500 key A\n700 key ESCAPE\n", 1u, "Escape cancels" },
        // The origin is where the cursor rests at the start, 320, 240. After a mouse-triggered
        // attempt the saver hears where the cursor rests as soon as the prompt goes, and that
        // becomes the new origin.
        { "500 move 330 240\n700 key ESCAPE\n900 move 333 240\n", 1u, "mouse: new origin at 330" },
        { "500 move 330 240\n700 key ESCAPE\n900 move 334 240\n1100 key ESCAPE\n", 2u,
          "mouse: beyond the new origin" },
        // After a key-triggered attempt the old origin holds.
        { "500 key A\n700 key ESCAPE\n900 move 324 240\n1100 key ESCAPE\n", 2u, "key: old origin" },
        // Input while the prompt is up opens no second prompt.
        { "500 key A\n600 move 400 400\n650 click 10 10 left\n700 key ESCAPE\n", 1u, "input during the prompt" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RunResult r = RunSaver(ini, c.input, 3000);
        EXPECT_EQ(r.status, 3) << r.output;
        EXPECT_EQ(r.count("DialogBox", "#2001"), c.prompts);
        EXPECT_EQ(r.count("PostMessage", "WM_CLOSE"), 0u);
    }
}

TEST(UnlockPrompt, TheAreaItLeavesIsErasedBlack)
{
    // The first erase of the saver window is skipped; the one after the prompt fills black.
    const std::string ini = ProtectedIni("Password=" + Stored("geheim") + "\n");
    RunOptions o;
    o.tail = "/s";
    o.control_ini = ini;
    o.input = "500 key A\n700 key ESCAPE\n";
    o.stop_at_ms = 900;
    o.snapshots = { { 50, "start.png" }, { 800, "after.png" } };
    RunResult r = module_test::run(o);
    // Into the erase message's own DC, with the black stock brush fetched just before.
    EXPECT_EQ(r.count("FillRect"), 1u);
    std::vector<std::string> erases;
    size_t fill_at = 0;
    for (size_t i = 0; i < r.trace.size(); ++i) {
        const std::string& line = r.trace[i];
        if (line.find("> WndProc(") != std::string::npos && line.find("WM_ERASEBKGND") != std::string::npos)
            erases.push_back(line);
        if (line.find(" FillRect(") != std::string::npos)
            fill_at = i;
    }
    ASSERT_EQ(erases.size(), 2u);   // the skipped first one and the one after the prompt
    ASSERT_GT(fill_at, 0u);
    const std::vector<long> fill = module_test::call_numbers(r.trace[fill_at]);   // the rectangle is a pointer
    ASSERT_EQ(fill.size(), 2u);
    EXPECT_EQ(module_test::call_numbers(erases[1])[1], fill[0]);
    char brush[16];
    std::snprintf(brush, sizeof brush, "0x%04lX", static_cast<unsigned long>(fill[1]));
    EXPECT_TRUE(r.trace[fill_at - 1].ends_with(std::string(" GetStockObject(4) = ") + brush)) << r.trace[fill_at - 1];
    std::optional<module_test::Picture> start = r.snapshot("start.png");
    std::optional<module_test::Picture> after = r.snapshot("after.png");
    ASSERT_TRUE(start && after);
    const module_test::Pixel black = { 0, 0, 0 };
    // Under the centred prompt the desktop has gone black.
    EXPECT_NE(start->at(320, 240), black);
    EXPECT_EQ(after->at(320, 240), black);
}

TEST(UnlockPrompt, IsCentredAndGreysItsClose)
{
    const std::string ini = ProtectedIni("");
    RunResult r = RunSaver(ini, "500 key A\n900 key RETURN\n");
    std::vector<std::string> moves = r.calls("MoveWindow");
    ASSERT_EQ(moves.size(), 1u);
    std::vector<long> m = module_test::call_numbers(moves[0]);
    ASSERT_GE(m.size(), 6u);
    // x = 320 - width / 2, y = 240 - height / 2, size unchanged, no repaint.
    EXPECT_EQ(m[1], 320 + (-m[3]) / 2);
    EXPECT_EQ(m[2], 240 + (-m[4]) / 2);
    EXPECT_EQ(m[5], 0);
    std::vector<std::string> greyed = r.calls("EnableMenuItem");
    ASSERT_EQ(greyed.size(), 1u);
    std::vector<long> g = module_test::call_numbers(greyed[0]);
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[1], 0xF060);   // SC_CLOSE
    EXPECT_EQ(g[2], 3);        // MF_DISABLED | MF_GRAYED
}

// Ending refused, the prompt undoes its greyed Close (GetSystemMenu with TRUE) first, while it
// still exists, and ends right after.
TEST(UnlockPrompt, RestoresItsSystemMenuJustBeforeItEndsRefused)
{
    const std::string ini = ProtectedIni("Password=" + Stored("geheim") + "\n");
    struct Case { const char* input; const char* why; };
    const Case cases[] = {
        { "500 key A\n700 key ESCAPE\n", "Escape" },
        { "500 key A\n700 char falsch\n900 key RETURN\n1100 key RETURN\n", "a wrong password, after the notice" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RunResult r = RunSaver(ini, c.input, 3000);
        std::vector<std::vector<long>> menus;   // handle and revert flag of each GetSystemMenu
        for (const std::string& line : r.calls("GetSystemMenu"))
            menus.push_back(module_test::call_numbers(line));
        ASSERT_EQ(menus.size(), 2u);
        const long prompt = menus[0][0];
        EXPECT_EQ(menus[0][1], 0) << "the greying at the start";
        EXPECT_EQ(menus[1], (std::vector<long>{ prompt, 1 }));
        size_t revert = 0;
        for (size_t i = 0; i < r.trace.size(); ++i)
            if (r.trace[i].find(" GetSystemMenu(") != std::string::npos)
                revert = i;
        ASSERT_LT(revert + 1, r.trace.size());
        const std::string& next = r.trace[revert + 1];
        EXPECT_NE(next.find(" EndDialog("), std::string::npos) << next;
        EXPECT_EQ(module_test::call_numbers(next), (std::vector<long>{ prompt, 0 }));
    }
}

namespace {

long TimeOf(const std::string& trace_line) { return std::stol(trace_line); }

// What a dialog procedure's trace line shows of a system command.
std::string Command(WPARAM command) { return "WM_SYSCOMMAND, " + std::to_string(command) + ","; }

}  // namespace

TEST(UnlockPrompt, SwallowsCloseAndTheSwitchKeysAndKeepsItsField)
{
    const std::string ini = ProtectedIni("Password=" + Stored("geheim") + "\n");
    struct Case { const char* keys; WPARAM command; const char* why; };
    const Case cases[] = {
        { "500 key ALT+F4\n", SC_CLOSE, "the saver's Alt opens the prompt, its F4 reaches the prompt" },
        { "500 key A\n600 key ALT+F4\n", SC_CLOSE, "Alt+F4" },
        { "500 key A\n600 key ALT+TAB\n", SC_NEXTWINDOW, "Alt+Tab" },
        { "500 key A\n600 key ALT+SHIFT+TAB\n", SC_PREVWINDOW, "Alt+Shift+Tab" },
        { "500 key A\n600 key ALT+ESCAPE\n", SC_NEXTWINDOW, "Alt+Esc" },
        { "500 key A\n600 key ALT+SHIFT+ESCAPE\n", SC_PREVWINDOW, "Alt+Shift+Esc" },
        { "500 key A\n600 key CONTROL+ESCAPE\n", SC_TASKLIST, "Ctrl+Esc is no Escape" },
        { "500 key A\n600 key ALT+SPACE\n610 key S\n620 key DOWN\n630 key RETURN\n640 key ESCAPE\n", SC_KEYMENU,
          "the menu's Close is greyed: neither its letter nor Enter chooses it" },
        { "500 key A\n600 key ALT+SPACE\n610 key V\n620 key RIGHT\n630 key RETURN\n", SC_MOVE,
          "the menu's Move gets the default: moved by the keys" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        RunResult r = RunSaver(ini, std::string(c.keys) + "700 char geheim\n900 key RETURN\n");
        EXPECT_EQ(r.status, 0) << r.output;   // the field was still there to take the password
        EXPECT_EQ(r.count("DialogBox", "#2001"), 1u);
        EXPECT_EQ(r.count("DialogBox", "#2002"), 0u);
        EXPECT_EQ(r.count("DlgProc", Command(c.command)), 1u);
        EXPECT_EQ(r.count("DlgProc", Command(SC_CLOSE)), c.command == SC_CLOSE ? 1u : 0u);
    }
}

TEST(WrongPasswordNotice, SwallowsTheSwitchKeysAndCloseEndsItWithOne)
{
    // The notice is the active window: the keys ask it, not the prompt behind it.
    const std::string ini = ProtectedIni("Password=" + Stored("geheim") + "\n");
    struct Case { const char* keys; WPARAM command; long ended_at; const char* why; };
    const Case cases[] = {
        { "700 key ALT+TAB\n", SC_NEXTWINDOW, 900, "Alt+Tab" },
        { "700 key ALT+SHIFT+TAB\n", SC_PREVWINDOW, 900, "Alt+Shift+Tab" },
        { "700 key ALT+ESCAPE\n", SC_NEXTWINDOW, 900, "Alt+Esc" },
        { "700 key ALT+SHIFT+ESCAPE\n", SC_PREVWINDOW, 900, "Alt+Shift+Esc" },
        { "700 key CONTROL+ESCAPE\n", SC_TASKLIST, 900, "Ctrl+Esc" },
        { "700 key ALT+F4\n", SC_CLOSE, 700, "Close gets the default, which ends the notice" },
        { "700 key ALT+SPACE\n710 key S\n", SC_CLOSE, 710, "its system menu's Close" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string wrong = "500 key A\n550 char falsch\n600 key RETURN\n";
        RunResult r = RunSaver(ini, wrong + c.keys + "900 key RETURN\n", 3000);
        EXPECT_EQ(r.status, 3) << r.output;
        EXPECT_EQ(r.count("DialogBox", "#2002"), 1u);
        EXPECT_EQ(r.count("PostMessage", "WM_CLOSE"), 0u);
        EXPECT_EQ(r.count("DlgProc", Command(c.command)), 1u);
        std::vector<std::string> ends = r.calls("EndDialog");
        ASSERT_EQ(ends.size(), 2u);
        EXPECT_EQ(TimeOf(ends[0]), c.ended_at);
        EXPECT_TRUE(ends[0].ends_with(", 1)")) << ends[0];   // the notice
        EXPECT_TRUE(ends[1].ends_with(", 0)")) << ends[1];   // then the prompt, refused
    }
}

TEST(UnlockPrompt, FailuresNeverUnlock)
{
    const std::string ini = ProtectedIni("Password=" + Stored("geheim") + "\n");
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
        o.input = "500 key A\n700 key B\n";
        o.stop_at_ms = 2000;
        o.fails = { c.fail };
        RunResult r = module_test::run(o);
        EXPECT_EQ(r.status, 3) << r.output;
        EXPECT_EQ(r.count("PostMessage", "WM_CLOSE"), 0u);
    }
}
