// Reading input files with failures reported at the line that named them.
#include "diagnostics.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace rc {

std::string read_file(const std::string& path, const std::string& asked_in, int asked_at)
{
    // Scripts, definitions and icons are files of kilobytes; a device or a pipe could make the
    // build wait or read forever, a pipe already at its open: so look before opening.
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        throw Error(asked_in, asked_at, "cannot open '" + path + "': " + std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        throw Error(asked_in, asked_at, "'" + path + "' is not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw Error(asked_in, asked_at, "cannot open '" + path + "': " + std::strerror(errno));
    std::string text;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxInputBytes)
            throw Error(asked_in, asked_at, "'" + path + "' is larger than " + std::to_string(kMaxInputBytes >> 20) + " MiB");
    }
    if (in.bad())
        throw Error(asked_in, asked_at, "cannot read '" + path + "'");
    return text;
}

}  // namespace rc
