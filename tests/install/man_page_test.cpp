// The manual page: it documents every option of --help, and groff reads it without a warning.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/install/install_files.h"
#include "tests/support/launcher_run.h"

namespace {

TEST(ManPage, ListsEveryOptionOfHelp)
{
    launcher_test::LauncherRun run;
    const auto help = run.run({"--help"});
    ASSERT_EQ(help.status, 0);

    // roff writes the options' hyphens as minus signs.
    std::string page = install_test::read_text(install_test::source_file("tessaring.6"));
    for (size_t at = 0; (at = page.find("\\-", at)) != std::string::npos;)
        page.erase(at, 1);

    // The options are the lines of --help that start with one, indented by two blanks.
    std::istringstream lines(help.out);
    size_t options = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("  --"))
            continue;
        const std::string option = line.substr(2, line.find_first_of(" =", 2) - 2);
        ++options;
        SCOPED_TRACE(option);
        // As the tag of an entry: ".B --name", ".BI --name ..." or ".BR --name ...".
        bool tagged = false;
        for (const char* macro : {"\n.B ", "\n.BI ", "\n.BR "})
            for (const char* after : {" ", "\n"})
                tagged = tagged || page.find(macro + option + after) != std::string::npos;
        EXPECT_TRUE(tagged) << "not in the man page";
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
