// The page's parameters: percent-decoding, the options a page may pass, and the tail last.
#include "web_query.h"

#include <optional>

#include "setting_options.h"

namespace launcher {

namespace {

// What a page can use: no files but the dropped picture, no trace, no recording.
constexpr std::string_view kPageOptions[] = {"screen", "scale", "clock", "stop-at", "realtime", "desktop"};

// Returns 0 to 15, or -1 for a character that is no hex digit, so callers test the sign. Either
// case is accepted: 'a' and 'A' both give 10.
int hex_digit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// application/x-www-form-urlencoded: '+' is a blank, %XX a byte.
std::optional<std::string> decoded(std::string_view s)
{
    // Works byte by byte and fails as a whole: one bad escape gives nullopt, not a partly decoded
    // text. "%4a+b" becomes "J b", since 4 * 16 + 10 = 74.
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            out += ' ';
        } else if (s[i] == '%') {
            // The bound keeps both digits inside the view: "%4" at the end fails here, while "%41"
            // of length 3 passes with i = 0. The second digit is read only after the first proved
            // valid.
            const int hi = i + 2 < s.size() ? hex_digit(s[i + 1]) : -1;
            const int lo = hi >= 0 ? hex_digit(s[i + 2]) : -1;
            if (lo < 0)
                return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Takes the bare, decoded name and compares it exactly, case included. Names outside the fixed
// list are looked up among the setting options, with the dashes put back for the lookup.
bool page_option(const std::string& name)
{
    for (std::string_view o : kPageOptions)
        if (name == o)
            return true;
    return find_setting_option("--" + name) != nullptr;
}

}  // namespace

// On success args ends with "--" and the tail, so "?scale=2&args=%2Fc" gives "--scale=2", "--",
// "/c" and an empty query gives "--", "/s". On an error args may already hold earlier options but
// lacks that ending, so test error first.
QueryArgs args_from_query(std::string_view query)
{
    QueryArgs out;
    if (query.starts_with('?'))
        query.remove_prefix(1);
    std::string tail = "/s";
    while (!query.empty()) {
        // Splitting comes before decoding, so an escaped %26 or %3D stays part of a name or value.
        const size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (part.empty())
            continue;
        // Only the first '=' separates: a value may contain more of them.
        const size_t eq = part.find('=');
        const std::optional<std::string> name = decoded(part.substr(0, eq));
        // No '=' leaves value empty as an optional, whereas "NAME=" holds an empty string; the
        // first becomes --NAME, the second --NAME=.
        const std::optional<std::string> value =
            eq == std::string_view::npos ? std::optional<std::string>() : decoded(part.substr(eq + 1));
        if (!name || (eq != std::string_view::npos && !value)) {
            out.error = "the parameter '" + std::string(part) + "' is not well-formed (a % must begin two hex digits)";
            return out;
        }
        // A repeated args= replaces the earlier tail, and args without a value makes the tail
        // empty instead of /s.
        if (*name == "args") {
            tail = value.value_or("");
        } else if (page_option(*name)) {
            out.args.push_back("--" + *name + (value ? "=" + *value : ""));
        } else {
            out.error = "unknown parameter '" + *name + "' (see docs/web.md for those a page takes)";
            return out;
        }
    }
    out.args.push_back("--");
    out.args.push_back(tail);
    return out;
}

}  // namespace launcher
