// Turns a module test's run options into a program run and reads back what the run left.
#include "tests/support/module_run.h"

#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <sstream>

namespace module_test {

namespace {

// Builds the program's argument list from a RunOptions, has a LauncherRun start it, and gathers
// the exit status, output and trace into a RunResult. The result shares ownership of the run's
// directory, so ini() and snapshot() read files from it on demand after the program has ended.
// BackgroundRun keeps one program alive in such a directory while run_beside() starts another
// there; differing trace names keep the two apart. The remaining functions pick values out of
// trace lines and profile text.
std::string lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string trim(const std::string& text)
{
    // For blank or empty text both searches give npos, and the test on b returns "" before substr
    // could throw.
    size_t b = text.find_first_not_of(" \t\r");
    size_t e = text.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : text.substr(b, e - b + 1);
}

// Everything but --display, --windir and --input, which the launcher run adds itself.
std::vector<std::string> program_args(const RunOptions& options, const launcher_test::LauncherRun& files,
                                      const std::string& trace_name)
{
    std::vector<std::string> args = { "--screen", options.screen, "--clock", std::to_string(options.clock_seconds) };
    for (const auto& [ms, name] : options.snapshots)
        args.insert(args.end(), { "--snapshot", std::to_string(ms) + ":" + files.path(name) });
    // A bound of 0 or less selects --realtime, which is what BackgroundRun relies on when it sets
    // the field to 0.
    if (options.stop_at_ms > 0)
        args.insert(args.end(), { "--stop-at", std::to_string(options.stop_at_ms) });
    else
        args.push_back("--realtime");
    if (options.trace)
        args.insert(args.end(), { "--trace", files.path(trace_name) });
    for (const std::string& fail : options.fails)
        args.insert(args.end(), { "--fail", fail });
    // Extra options have to come before "--", since what follows it is the command tail. The tail
    // is passed as one argument, blanks included.
    args.insert(args.end(), options.extra_args.begin(), options.extra_args.end());
    args.push_back("--");
    if (!options.tail.empty())
        args.push_back(options.tail);
    return args;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

RunResult run_in(std::shared_ptr<launcher_test::LauncherRun> files, const RunOptions& options, const std::string& tag)
{
    const std::string trace_name = tag + "trace.txt";
    const launcher_test::RunResult run = files->run(program_args(options, *files, trace_name), options.input);
    RunResult result;
    // A signal takes precedence over the exit status: signal 11 gives 139.
    result.status = run.signal ? 128 + run.signal : run.status;
    result.output = run.out + run.err;
    if (run.timed_out)
        result.output += "\n(killed after the time limit)";
    // A trace that was switched off or never written reads as "", which lines_of() turns into no
    // lines at all.
    result.trace = lines_of(files->read_file(trace_name).value_or(""));
    // The move comes last because the reads above still go through files.
    result.files = std::move(files);
    return result;
}

}  // namespace

int Picture::count(Pixel p) const
{
    int n = 0;
    for (const Pixel& q : pixels)
        n += q == p;
    return n;
}

std::string RunResult::ini() const
{
    return files ? files->read_file("windir/control.ini").value_or("") : std::string();
}

std::vector<std::string> RunResult::calls(std::string_view function) const
{
    std::vector<std::string> found;
    // The leading blank and the "(" make the whole name match: "Ellipse" finds "12 Ellipse(" but
    // not "12 FillEllipse(".
    const std::string needle = " " + std::string(function) + "(";
    for (const std::string& line : trace)
        if (line.find(needle) != std::string::npos)
            found.push_back(line);
    return found;
}

size_t RunResult::count(std::string_view function, std::string_view text) const
{
    size_t n = 0;
    for (const std::string& line : calls(function))
        n += line.find(text) != std::string::npos;
    return n;
}

std::optional<Picture> RunResult::snapshot(const std::string& name) const
{
    if (!files)
        return std::nullopt;
    const std::optional<surface::Surface> surface = files->snapshot(name);
    if (!surface)
        return std::nullopt;
    Picture picture;
    picture.width = surface->width();
    picture.height = surface->height();
    picture.pixels.reserve(surface->pixels().size());
    // The casts keep the low byte of each shift, so 0x00336699 becomes r 0x33, g 0x66, b 0x99 and
    // the top byte is dropped.
    for (uint32_t p : surface->pixels())
        picture.pixels.push_back({ static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p) });
    return picture;
}

RunResult run(const RunOptions& options)
{
    auto files = std::make_shared<launcher_test::LauncherRun>();
    if (!options.control_ini.empty())
        files->write_file("windir/control.ini", options.control_ini);
    return run_in(std::move(files), options, "");
}

BackgroundRun::BackgroundRun(const RunOptions& options) : m_files(std::make_shared<launcher_test::LauncherRun>())
{
    if (!options.control_ini.empty())
        m_files->write_file("windir/control.ini", options.control_ini);
    // The copy loses its stop time so that the program does not end by itself; the destructor has
    // to stop it.
    RunOptions realtime = options;
    realtime.stop_at_ms = 0;
    m_started = m_files->start_background(program_args(realtime, *m_files, "background-trace.txt"), options.input);
}

BackgroundRun::~BackgroundRun()
{
    m_files->stop_background();
}

bool BackgroundRun::wait_until_running(int timeout_ms) const
{
    if (!m_started)
        return false;
    // Only the sleeps are counted, so the real wait can run a little over. A timeout of 0 returns
    // false without looking.
    for (int waited = 0; waited < timeout_ms; waited += 10) {
        if (m_files->instance_running())
            return true;
        usleep(10 * 1000);
    }
    return false;
}

RunResult BackgroundRun::run_beside(const RunOptions& options) const
{
    // options.control_ini is not written here: the second program meets the control.ini already in
    // the shared directory.
    return run_in(m_files, options, "beside-");
}

std::vector<long> call_numbers(const std::string& line)
{
    std::vector<long> numbers;
    size_t open = line.find('(');
    size_t close = line.rfind(") =");
    if (open == std::string::npos)
        return numbers;
    if (close == std::string::npos)
        close = line.rfind(')');
    // "5 Ellipse(0x10, 7, abc) = 1" gives 16 and 7. Base 0 accepts hex, and an argument that is
    // not a number throughout is left out, so positions in the result can differ from argument
    // positions.
    std::istringstream args(line.substr(open + 1, close - open - 1));
    for (std::string arg; std::getline(args, arg, ',');) {
        arg = trim(arg);
        char* end = nullptr;
        long v = std::strtol(arg.c_str(), &end, 0);
        if (end && end != arg.c_str() && *end == 0)
            numbers.push_back(v);
    }
    return numbers;
}

std::optional<std::string> ini_value(const std::string& ini, const std::string& section, const std::string& key)
{
    std::istringstream lines(ini);
    bool in_section = false;
    for (std::string line; std::getline(lines, line);) {
        line = trim(line);
        if (line.starts_with("[")) {
            in_section = lower(trim(line.substr(1, line.find(']') - 1))) == lower(section);
            continue;
        }
        size_t eq = line.find('=');
        // The first match in the section wins. A key with nothing after "=" gives "", which
        // differs from nullopt for a missing key.
        if (in_section && eq != std::string::npos && lower(trim(line.substr(0, eq))) == lower(key))
            return line.substr(eq + 1);
    }
    return std::nullopt;
}

}  // namespace module_test
