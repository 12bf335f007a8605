// Runs of the program with password protection: the stored form of a typed password, a
// protected control.ini and a saver run over it.
#pragma once

#include <cstring>
#include <string>

#include "module/password/scramble.h"
#include "tests/support/module_run.h"

namespace password_test {

inline std::string Stored(const char* typed)
{
    char buffer[PasswordBufferSize] = {};
    std::strncpy(buffer, typed, PasswordMaxLength);
    ScramblePassword(buffer);
    return buffer;
}

// Protection on, no intro, and the [ScreenSaver] section ending in password_line.
inline std::string ProtectedIni(const std::string& password_line)
{
    return "[Screen Saver.Korvane]\nintroType=-3\n[Screen Saver.Korvane Tsrg]\nPWProtected=1\n[ScreenSaver]\n"
         + password_line;
}

inline module_test::RunResult RunSaver(const std::string& ini, const std::string& input, long stop_at = 5000)
{
    module_test::RunOptions o;
    o.tail = "/s";
    o.control_ini = ini;
    o.input = input;
    o.stop_at_ms = stop_at;
    return module_test::run(o);
}

}  // namespace password_test
