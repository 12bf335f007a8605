// The trace file: one line per event, in the order the events began, each stamped with the
// run's clock and indented by how deeply it is nested.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace base::trace {

namespace detail {
extern bool g_open;   // inline reads keep an untraced run's checks to one test
}

// Opens the trace file; every later line is written to it. Returns false when the file cannot
// be created.
bool open(const std::string& path);
// Writes what is pending and closes the file. Returns an error message when any of the trace
// could not be written (a full disk), empty when all of it is in the file.
std::string close();
inline bool enabled() { return detail::g_open; }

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
