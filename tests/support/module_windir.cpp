// Makes, installs and removes the temporary Windows directory of an in-process module test.
#include "tests/support/module_windir.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "platform/kernel/profile.h"

namespace module_test {

TempWindowsDir::TempWindowsDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "tess-windir-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary Windows directory: " + std::string(std::strerror(errno)));
    m_path = pattern;
    kernel::set_windows_directory(m_path);
}

TempWindowsDir::~TempWindowsDir()
{
    kernel::set_windows_directory("");
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

}  // namespace module_test
