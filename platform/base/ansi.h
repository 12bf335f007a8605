// Windows-1252 letter case, shared by the text functions, the profile reader and USER's edit control.
#pragma once

#include <string_view>

namespace base {

unsigned char ansi_upper(unsigned char c);
unsigned char ansi_lower(unsigned char c);
// <0, 0, >0 comparing the upper-case forms byte by byte.
int ansi_compare_nocase(std::string_view a, std::string_view b);
bool ansi_equal_nocase(std::string_view a, std::string_view b);

}  // namespace base
