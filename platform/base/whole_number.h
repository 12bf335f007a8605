// A number as the user types it in an option, a rule or a script: decimal digits and nothing
// else.
#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace base {

// The whole text as plain decimal digits (no sign, no blanks, no "0x"); nullopt for anything
// else and for a value T cannot hold.
template <class T>
std::optional<T> whole_number(std::string_view text)
{
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

}  // namespace base
