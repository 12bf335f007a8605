// The manual page: it documents every option of --help and every function --fail takes, its
// header carries the program's version, and groff reads it without a warning.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "platform/kernel/api_call_failable.h"
#include "tests/install/install_files.h"
#include "tests/support/launcher_run.h"

namespace {

// The configured page with roff's minus signs written as the hyphens they show.
std::string man_page()
{
    std::string page = install_test::read_text(install_test::built_file("tessaring.6"));
    for (size_t at = 0; (at = page.find("\\-", at)) != std::string::npos;)
        page.erase(at, 1);
    return page;
}

TEST(ManPage, ListsEveryOptionOfHelp)
{
    launcher_test::LauncherRun run;
    const auto help = run.run({"--help"});
    ASSERT_EQ(help.status, 0);
    const std::string page = man_page();

    // The options are the lines of --help that start with one, indented by two blanks: "--name"
    // or "-h, --name".
    std::istringstream lines(help.out);
    size_t options = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("  -"))
            continue;
        std::string option = line.substr(2, line.find_first_of(" =", 2) - 2);
        std::string tag = option;
        if (option.ends_with(",")) {   // "-h, --help": one entry for both, ".BR -h ", " --help"
            option.pop_back();
            const size_t second = line.find("--");
            tag = option + " \", \" " + line.substr(second, line.find(' ', second) - second);
        }
        ++options;
        SCOPED_TRACE(option);
        // As the tag of an entry: ".B --name", ".BI --name ..." or ".BR --name ...".
        bool tagged = false;
        for (const char* macro : {"\n.B ", "\n.BI ", "\n.BR "})
            for (const char* after : {" ", "\n"})
                tagged = tagged || page.find(macro + tag + after) != std::string::npos;
        EXPECT_TRUE(tagged) << "not in the man page";
    }
    EXPECT_GE(options, 20u);
}

TEST(ManPage, NamesEveryFunctionThatFailCanMakeFail)
{
    const std::string page = man_page();
    const size_t section = page.find("\n.SH FUNCTIONS THAT CAN FAIL\n");
    ASSERT_NE(section, std::string::npos);
    std::istringstream words(page.substr(section, page.find("\n.SH ", section + 1) - section));
    std::set<std::string> listed;
    for (std::string w; words >> w;)
        listed.insert(w.ends_with(".") ? w.substr(0, w.size() - 1) : w);
    for (std::string_view name : kernel::faults::failable())
        EXPECT_TRUE(listed.count(std::string(name))) << name;
}

TEST(ManPage, HeaderCarriesTheVersion)
{
    const std::string page = man_page();
    EXPECT_NE(page.find("\n.TH TESSARING 6 \"\" \"tessaring " TESSARING_VERSION "\""), std::string::npos);
}

TEST(ManPage, GroffReadsItWithoutWarnings)
{
    if (!install_test::have_tool("groff"))
        GTEST_SKIP() << "groff is not installed";
    const auto r = install_test::run_command("groff -man -ww -z '" + install_test::built_file("tessaring.6") + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.output, "");
}

}  // namespace
