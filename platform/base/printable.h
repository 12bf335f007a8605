// Text from outside (file names, option values, script lines) made safe to quote in a message
// on a terminal.
#pragma once

#include <string>
#include <string_view>

namespace base {

// Printable ASCII and well-formed UTF-8 of printable characters stay as they are; tab, CR and
// LF read \t \r \n; every other byte (NUL, controls, DEL, the C1 range, malformed UTF-8) reads
// \xHH. So no input can move the cursor, recolour or retitle a terminal, or end a message's
// line early. Backslashes stay single: paths and our own texts read as they are written.
std::string printable(std::string_view text);

}  // namespace base
