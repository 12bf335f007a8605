// A private temporary Windows directory for module code run in process, so its profile and
// instance lock never touch the user's own and parallel tests stay apart.
#pragma once

#include <string>

#include "tests/support/scratch_dir.h"

namespace module_test {

class TempWindowsDir {
public:
    TempWindowsDir();     // makes the directory and points the kernel at it; throws when it cannot
    ~TempWindowsDir();    // restores the default; the directory goes with its member
    TempWindowsDir(const TempWindowsDir&) = delete;
    TempWindowsDir& operator=(const TempWindowsDir&) = delete;

    const std::string& path() const { return m_dir.path(); }

private:
    test_support::ScratchDir m_dir{"tess-windir"};
};

}  // namespace module_test
