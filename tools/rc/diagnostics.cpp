// Reading input files with failures reported at the line that named them.
#include "diagnostics.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

namespace rc {

std::string read_file(const std::string& path, const std::string& asked_in, int asked_at)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error(asked_in, asked_at, "cannot open '" + path + "': " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw Error(asked_in, asked_at, "cannot read '" + path + "'");
    return text.str();
}

}  // namespace rc
