// The trace file: one line per event, in the order the events began, each stamped with the
// run's clock and indented by how deeply it is nested.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "error.h"

namespace base::trace {

namespace detail {
extern bool g_open;   // inline reads keep an untraced run's checks to one test: open, not hidden
}

// Opens the trace file; every later line is written to it. A file is made anew (mode 0600) and
// renamed over what the path named, a link of the user's own followed; a terminal is written
// as it is.
Result<void> open(const std::string& path);
// Writes what is pending and closes the file. An error when any of the trace could not be
// written (a full disk).
Result<void> close();
inline bool enabled() { return detail::g_open; }

// Held while the platform handles what must leave no line at all, not even one a count could be
// taken of (the keys of a password as it is typed): nothing is written meanwhile. The first
// scope that hides something says so once, with why ("the keys typed into a password field").
class Hidden {
public:
    Hidden(bool hide, std::string_view why);
    ~Hidden();
    Hidden(const Hidden&) = delete;
    Hidden& operator=(const Hidden&) = delete;

private:
    bool m_hid;
};

// A line of the platform's own (a run's end, a snapshot), in event order: "<ms> <indent># text".
void note(std::string_view text);

// Work done on behalf of another line stands indented below it.
void nest();
void unnest();
std::string line_start();   // the clock's milliseconds, a blank and the indentation

// A line whose text is known only when its event ends (a call that waits for its result) keeps
// its place: later lines wait in memory until every line before them is filled.
size_t reserve();
void fill(size_t line, std::string text);
void append(std::string text);

}  // namespace base::trace
