// A private temporary Windows directory for module code run in process, so its profile and
// instance lock never touch the user's own and parallel tests stay apart.
#pragma once

#include <string>

namespace module_test {

class TempWindowsDir {
public:
    TempWindowsDir();     // makes the directory and points the kernel at it; throws when it cannot
    ~TempWindowsDir();    // restores the default and removes the directory
    TempWindowsDir(const TempWindowsDir&) = delete;
    TempWindowsDir& operator=(const TempWindowsDir&) = delete;

    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace module_test
