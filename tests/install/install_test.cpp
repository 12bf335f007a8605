// `cmake --install` into a fresh prefix puts every file where it belongs, and the desktop entry
// is valid and opens the settings.
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/install/install_files.h"
#include "tests/support/launcher_run.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

TEST(Install, PutsEveryFileInPlace)
{
    const test_support::ScratchDir scratch("tess-install");
    const fs::path prefix = scratch.path();
    const auto r = install_test::run_command("'" CMAKE_COMMAND "' --install '" TESSARING_BUILD_DIR "' --prefix '" +
                                             prefix.string() + "'");
    ASSERT_EQ(r.status, 0) << r.output;

    const fs::path binary = prefix / "bin/tessaring";
    EXPECT_EQ(access(binary.c_str(), X_OK), 0);
    EXPECT_EQ(install_test::run_command("'" + binary.string() + "' --help").status, 0);
    const std::pair<const char*, std::string> files[] = {
        {"share/man/man6/tessaring.6", install_test::built_file("tessaring.6")},
        {"share/xscreensaver/config/tessaring.xml", install_test::source_file("tessaring.xml")},
        {"share/applications/tessaring.desktop", install_test::source_file("tessaring.desktop")},
        {"share/doc/tessaring/README.md", TESSARING_SOURCE_DIR "/README.md"},
        {"share/doc/tessaring/LICENSE", TESSARING_SOURCE_DIR "/LICENSE"},
    };
    for (const auto& [installed, source] : files) {
        SCOPED_TRACE(installed);
        ASSERT_TRUE(fs::exists(prefix / installed));
        EXPECT_EQ(install_test::read_text(prefix / installed), install_test::read_text(source));
    }
}

// The package's version is its changelog's first entry; it must be the one CMake gives the
// program, its --version and its man page.
TEST(Install, TheDebianChangelogHasTheProgramsVersion)
{
    const std::string changelog = install_test::read_text(TESSARING_SOURCE_DIR "/debian/changelog");
    EXPECT_TRUE(changelog.starts_with("tessaring (" TESSARING_VERSION ") ")) << changelog.substr(0, changelog.find('\n'));
}

TEST(DesktopEntry, IsValidAndItsCommandOpensTheSettings)
{
    const std::string entry = install_test::read_text(install_test::source_file("tessaring.desktop"));
    if (install_test::have_tool("desktop-file-validate")) {
        const auto v = install_test::run_command("desktop-file-validate '" + install_test::source_file("tessaring.desktop") + "'");
        EXPECT_EQ(v.status, 0);
        // run_command merges stderr into the output, so a mere warning fails here even when the
        // tool exits with 0.
        EXPECT_EQ(v.output, "");
    }
    // The newline in front ties the match to the start of a line, and the blank at its end demands
    // an argument after the program name.
    const size_t exec = entry.find("\nExec=tessaring ");
    ASSERT_NE(exec, std::string::npos);
    const size_t tail = exec + std::string("\nExec=tessaring ").size();
    launcher_test::LauncherRun run;
    // The rest of the Exec line goes in as one argument, so blanks inside or after it would reach
    // the launcher unchanged.
    const auto r = run.run({"--stop-at", "500", "--trace", run.path("trace.txt"), entry.substr(tail, entry.find('\n', tail) - tail)});
    EXPECT_EQ(r.status, 4) << r.err;   // the settings dialog waits for a user who never comes
    EXPECT_NE(run.read_file("trace.txt").value_or("").find("DialogBox(0xB001, #2003"), std::string::npos);
}

}  // namespace
