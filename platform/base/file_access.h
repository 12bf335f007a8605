// Files named from outside (options, profile names): written only through links their user
// could have made, read only when they are regular files, and never waited on at the open.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "error.h"

namespace base {

// Where a write to path lands: the target of each symbolic link on the way, as long as the
// link is the user's own (or root's); a link someone else planted (in /tmp, say) could point
// the write at any file the user may write. An error, "not writing PATH: ..." or "cannot write
// PATH: ...", when there is no such place.
Result<std::string> write_target(const std::string& path);

// A regular file opened for reading (O_NONBLOCK: a FIFO is refused at once instead of waiting
// for a writer). Its error says why alone, for the caller's line: "it is a directory", "it is
// not a regular file", or the system's reason.
Result<int> open_regular(const std::string& path);

// The bytes of a regular file of at most max_bytes; an error saying why alone, as open_regular's
// (also "it is larger than 16 MiB").
Result<std::string> read_regular(const std::string& path, size_t max_bytes);

// Writes bytes as the whole new file at path (through write_target, then a replacement beside
// the target).
Result<void> replace_file(const std::string& path, std::string_view bytes, mode_t mode);

// The mode a new file of the user's gets (0666 less the umask): for files made to be shared.
mode_t shared_file_mode();

}  // namespace base
