// With a pen extension installed, the entry registers the module with it and withdraws the
// registration at the end, in both run modes.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/kernel/api_call.h"
#include "platform/kernel/module_image.h"
#include "platform/kernel/pen_extension.h"
#include "platform/kernel/task.h"
#include "tests/support/module_windir.h"
#include "tests/support/user_env.h"

namespace {

std::vector<std::pair<WORD, BOOL>> g_pen_calls;
void WINAPI StandInRegisterPenApp(WORD flags, BOOL register_app) { g_pen_calls.emplace_back(flags, register_app); }

TEST(PenExtension, TheEntryRegistersAndWithdrawsInBothModes)
{
    const module_test::TempWindowsDir windir;
    // The saver fails at its class and the settings fail at their procedure instance, so
    // both runs go straight from the set-up to the teardown.
    struct Case { const char* tail; const char* failing; int status; };
    const Case cases[] = {
        { "/s", "RegisterClass", 0 },
        { "c", "MakeProcInstance:2", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tail);
        user_test::UserEnv env;
        g_pen_calls.clear();
        kernel::install_pen_extension(StandInRegisterPenApp);
        kernel::faults::clear();
        ASSERT_TRUE(kernel::faults::arm_from_text(c.failing));
        const int status = kernel::run_task(tessaring_module_image(), c.tail, SW_SHOWNORMAL);
        kernel::faults::clear();
        kernel::remove_pen_extension();
        EXPECT_EQ(status, c.status);
        const std::vector<std::pair<WORD, BOOL>> expected{ { RPA_DEFAULT, TRUE }, { RPA_DEFAULT, FALSE } };
        EXPECT_EQ(g_pen_calls, expected);
    }
}

}  // namespace
