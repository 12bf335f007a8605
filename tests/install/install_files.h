// The install folder's files in the source tree, and running the tools that check them.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace install_test {

inline std::string source_file(const std::string& name) { return std::string(TESSARING_SOURCE_DIR) + "/install/" + name; }
// A file of the install folder as the build configures it (the man page).
inline std::string built_file(const std::string& name) { return std::string(TESSARING_BUILD_DIR) + "/install/" + name; }

inline std::string read_text(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Command {
    int status = -1;      // the exit status; -1 when it did not run or exit
    std::string output;   // stdout and stderr together
};

// Runs a shell command line; its parts must be quoted by the caller.
inline Command run_command(const std::string& command)
{
    Command c;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return c;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        c.output.append(buffer, n);
    const int status = pclose(pipe);
    if (status >= 0 && WIFEXITED(status))
        c.status = WEXITSTATUS(status);
    return c;
}

// True when the tool is on PATH.
inline bool have_tool(const std::string& name) { return run_command("command -v " + name).status == 0; }

}  // namespace install_test
