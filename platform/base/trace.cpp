// The trace file's lines: kept in memory until every line before them is complete, then written.
#include "trace.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "clock.h"
#include "file_access.h"
#include "file_replacement.h"
#include "state.h"

namespace base::trace {

namespace detail {
bool g_open = false;
}

namespace {

TraceState& trace_state() { return base::state().trace; }

void write_line(const std::string& line)
{
    auto& t = trace_state();
    if (t.error)
        return;   // the trace is broken already: the run goes on, and its end says so
    errno = 0;
    if (std::fputs(line.c_str(), t.file) == EOF || std::fputc('\n', t.file) == EOF)
        t.error = errno ? errno : EIO;
}

void flush_ready()
{
    auto& t = trace_state();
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

namespace {

// A terminal is written as it is; anything else the path names must be a regular file or
// nothing yet: a FIFO without a reader would block the open. A file is made new, private (it
// may hold what a user typed) and put in place at once, so the trace can be read as it grows;
// a link someone else planted must not lead the trace over another file.
Result<void> open_file(const std::string& path, TraceState& t)
{
    const Result<std::string> target = write_target(path);
    if (!target)
        return target.error();
    struct stat st;
    if (stat(target->c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        return Error{"cannot write " + path + ": " + std::strerror(EISDIR)};
    if (stat(target->c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        const int fd = S_ISCHR(st.st_mode) ? ::open(target->c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) : -1;
        if (fd >= 0 && isatty(fd) && (t.file = fdopen(fd, "w")))
            return {};
        if (fd >= 0)
            ::close(fd);
        return Error{"not writing " + path + ": it is neither a regular file nor a terminal"};
    }
    // Past a file-size limit a write fails, and the end of the run says so, instead of the
    // kernel killing the run in the middle.
    std::signal(SIGXFSZ, SIG_IGN);
    const auto [dir, name] = split_path(*target);
    Result<FileReplacement> next = FileReplacement::make(dir, name, ".");
    if (!next)
        return Error{"cannot write " + path + ": " + next.error().message};
    const int fd = dup(next->fd());
    FILE* file = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (!file) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        return Error{"cannot write " + path + ": " + std::strerror(error)};
    }
    if (const Result<void> committed = next->commit({}, 0600); !committed) {
        std::fclose(file);
        return Error{"cannot write " + path + ": " + committed.error().message};
    }
    t.file = file;
    return {};
}

}  // namespace

Result<void> open(const std::string& path)
{
    (void)close();
    TraceState& t = trace_state();
    t.path = path;
    t.error = 0;
    Result<void> opened = open_file(path, t);
    t.said_hidden = false;
    detail::g_open = t.file != nullptr && t.hidden == 0;
    return opened;
}

Result<void> close()
{
    auto& t = trace_state();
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
    return Error{"cannot write the trace " + t.path + ": " + std::strerror(t.error)};
}

Hidden::Hidden(bool hide, std::string_view why) : m_hid(hide)
{
    if (!m_hid)
        return;
    TraceState& t = trace_state();
    if (t.file && !t.said_hidden && t.hidden == 0) {
        t.said_hidden = true;
        note(std::string(why) + " are left out of this trace");
    }
    ++t.hidden;
    detail::g_open = false;
}

Hidden::~Hidden()
{
    if (m_hid && --trace_state().hidden == 0)
        detail::g_open = trace_state().file != nullptr;
}

void note(std::string_view text)
{
    if (!trace_state().file)
        return;
    std::string line = line_start();
    line += "# ";
    line += text;
    append(std::move(line));
}

void nest() { ++trace_state().depth; }
void unnest() { --trace_state().depth; }

std::string line_start()
{
    std::string text = std::to_string(clock().now_ms());
    text += ' ';
    text.append(static_cast<size_t>(trace_state().depth) * 2, ' ');
    return text;
}

size_t reserve()
{
    TraceState& t = trace_state();
    t.lines.emplace_back(std::nullopt);
    return t.flushed + t.lines.size() - 1;
}

void fill(size_t line, std::string text)
{
    TraceState& t = trace_state();
    t.lines[line - t.flushed] = std::move(text);
    flush_ready();
}

void append(std::string text)
{
    trace_state().lines.emplace_back(std::move(text));
    flush_ready();
}

}  // namespace base::trace
