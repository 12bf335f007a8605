// ASCII letter case, for names that are ASCII by definition (window classes, font faces, key
// names, file extensions, resource keywords); Windows-1252 text folds with ansi.h instead.
#pragma once

#include <string>
#include <string_view>

namespace base {

std::string ascii_upper(std::string_view text);
std::string ascii_lower(std::string_view text);
bool ascii_equal_nocase(std::string_view a, std::string_view b);

}  // namespace base
