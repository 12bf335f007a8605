// A page's address as the launcher's command line: each query parameter NAME=VALUE is the
// option --NAME=VALUE, for the options that mean something in a page, and args= is the command
// tail (default /s).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace launcher {

struct QueryArgs {
    std::vector<std::string> args;   // for parse_options
    std::string error;               // non-empty: a bad or unknown parameter
};

// query: the address's search part, with or without its leading '?'.
QueryArgs args_from_query(std::string_view query);

}  // namespace launcher
