// Installs and removes the temporary Windows directory of an in-process module test.
#include "tests/support/module_windir.h"

#include "platform/kernel/profile.h"

namespace module_test {

TempWindowsDir::TempWindowsDir() { kernel::set_windows_directory(m_dir.path()); }

TempWindowsDir::~TempWindowsDir() { kernel::set_windows_directory(""); }

}  // namespace module_test
