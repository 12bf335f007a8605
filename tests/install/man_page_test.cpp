// The manual page: it documents every option of --help, and groff reads it without a warning.
#include <gtest/gtest.h>

#include <regex>

#include "tests/install/install_files.h"
#include "tests/support/launcher_run.h"

namespace {

TEST(ManPage, ListsEveryOptionOfHelp)
{
    if (launcher_test::launcher_binary().empty())
        GTEST_SKIP() << "no tessaring program in this build";
    launcher_test::LauncherRun run;
    const auto help = run.run({"--help"});
    ASSERT_EQ(help.status, 0);

    std::string page = install_test::read_text(install_test::source_file("tessaring.6"));
    page = std::regex_replace(page, std::regex(R"(\\-)"), "-");   // roff's minus signs as plain hyphens

    // The options are the lines of --help that start with one, indented by two blanks.
    const std::regex option_line(R"((^|\n)  (--[a-z][a-z-]*))");
    size_t options = 0;
    for (auto it = std::sregex_iterator(help.out.begin(), help.out.end(), option_line); it != std::sregex_iterator(); ++it) {
        const std::string option = (*it)[2];
        ++options;
        SCOPED_TRACE(option);
        // As the tag of an entry: ".B --name", ".BI --name ..." or ".BR --name ...".
        EXPECT_TRUE(std::regex_search(page, std::regex("\n\\.B[IR]? " + option + "( |\n)"))) << "not in the man page";
    }
    EXPECT_GE(options, 20u);
}

TEST(ManPage, GroffReadsItWithoutWarnings)
{
    if (!install_test::have_tool("groff"))
        GTEST_SKIP() << "groff is not installed";
    const auto r = install_test::run_command("groff -man -ww -z '" + install_test::source_file("tessaring.6") + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "");
}

}  // namespace
