// Scripted input that arrives all at once is routed one event at a time, as a user's would be.
#include <gtest/gtest.h>

#include "tests/support/launcher_run.h"

namespace {

using launcher_test::LauncherRun;

TEST(InputRouting, KeysOfOneInstantSeeTheStateTheirPredecessorsLeft)
{
    struct Case {
        const char* script;
        const char* expected;   // a line control.ini must hold after "&OK"
    };
    const Case cases[] = {
        // SHIFT, TAB, TAB up, SHIFT up share one time: Shift+Tab goes back from the first field
        // to the check box (the disabled button before it is skipped), and Space checks it.
        {"100 key SHIFT+TAB\n100 key SPACE\n100 key RETURN\n", "PWProtected=1"},
        // Tab moves on before the digits that follow at the same time are typed.
        {"100 key TAB\n100 char 77\n100 key RETURN\n", "xPosition=77"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        LauncherRun run;
        auto result = run.run({"--stop-at", "5000", "c"}, c.script);
        EXPECT_EQ(result.status, 1) << result.err;
        auto ini = run.read_file("windir/control.ini");
        ASSERT_TRUE(ini);
        EXPECT_NE(ini->find(c.expected), std::string::npos) << *ini;
    }
}

}  // namespace
