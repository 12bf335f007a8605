// The trace file's lines: kept in memory until every line before them is complete, then written.
#include "trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "clock.h"

namespace base::trace {

namespace detail {
bool g_open = false;
}

namespace {

// Lines are kept until every event that started before them has ended, so each event's line
// stands where it began, with what it caused below it.
struct TraceState {
    FILE* file = nullptr;
    std::string path;
    int error = 0;                                   // errno of the first failed write
    std::vector<std::optional<std::string>> lines;   // nullopt: an event still running
    size_t flushed = 0;                              // lines[0..flushed) already written
    int depth = 0;                                   // nesting, for indentation
};
TraceState g_trace;

void write_line(const std::string& line)
{
    auto& t = g_trace;
    if (t.error)
        return;   // the trace is broken already: the run goes on, and its end says so
    errno = 0;
    if (std::fputs(line.c_str(), t.file) == EOF || std::fputc('\n', t.file) == EOF)
        t.error = errno ? errno : EIO;
}

void flush_ready()
{
    auto& t = g_trace;
    if (!t.file)
        return;
    size_t i = 0;
    while (i < t.lines.size() && t.lines[i]) {
        write_line(*t.lines[i]);
        ++i;
    }
    if (i > 0) {
        t.lines.erase(t.lines.begin(), t.lines.begin() + static_cast<std::ptrdiff_t>(i));
        t.flushed += i;
    }
}

}  // namespace

bool open(const std::string& path)
{
    (void)close();
    g_trace.file = std::fopen(path.c_str(), "w");
    detail::g_open = g_trace.file != nullptr;
    g_trace.path = path;
    g_trace.error = 0;
    return g_trace.file != nullptr;
}

std::string close()
{
    auto& t = g_trace;
    if (!t.file)
        return {};
    for (auto& line : t.lines)
        if (line)
            write_line(*line);
    t.lines.clear();
    errno = 0;
    if (std::fflush(t.file) != 0 && !t.error)
        t.error = errno ? errno : EIO;
    if (std::fclose(t.file) != 0 && !t.error)
        t.error = errno ? errno : EIO;
    t.file = nullptr;
    detail::g_open = false;
    if (!t.error)
        return {};
    return "cannot write the trace " + t.path + ": " + std::strerror(t.error);
}

void note(std::string_view text)
{
    if (!g_trace.file)
        return;
    std::string line = line_start();
    line += "# ";
    line += text;
    append(std::move(line));
}

void nest() { ++g_trace.depth; }
void unnest() { --g_trace.depth; }

std::string line_start()
{
    std::string text = std::to_string(clock().now_ms());
    text += ' ';
    text.append(static_cast<size_t>(g_trace.depth) * 2, ' ');
    return text;
}

size_t reserve()
{
    g_trace.lines.emplace_back(std::nullopt);
    return g_trace.flushed + g_trace.lines.size() - 1;
}

void fill(size_t line, std::string text)
{
    g_trace.lines[line - g_trace.flushed] = std::move(text);
    flush_ready();
}

void append(std::string text)
{
    g_trace.lines.emplace_back(std::move(text));
    flush_ready();
}

}  // namespace base::trace
