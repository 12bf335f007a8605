// Starting and stopping the private sway as its test user, with the test client and wtype's
// keyboard beside it, and the headless weston; the tools run as clients of them.
#include "sway_desktop.h"

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/display/png.h"

namespace wl_test {

namespace {

using Clock = std::chrono::steady_clock;
using test_support::on_path;
using test_support::read_all;
using test_support::spawn;
using test_support::SpawnOptions;
using test_support::stop;
using test_support::wait_for;

constexpr const char* kUser = "tessaring-wl";

// The test user, made when missing (other tests may be making it at the same moment).
std::optional<std::pair<uid_t, gid_t>> test_user(std::string& why)
{
    // The user is looked up before each useradd, and useradd's exit status is not used: it also
    // fails when another test has just made the user, and the next lookup settles it.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (const passwd* pw = getpwnam(kUser))
            return std::pair{pw->pw_uid, pw->pw_gid};
        const pid_t pid = spawn({"useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", kUser}, {},
                                "", "");
        wait_for(pid, 10000);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    why = std::string("cannot make the test user ") + kUser;
    return std::nullopt;
}

// The mask drops the top byte, so six digits always suffice and the buffer holds exactly '#', the
// digits and the terminator: 0x203040 gives "#203040", 0xFF gives "#0000ff".
std::string hex_colour(uint32_t rgb)
{
    char s[8];
    std::snprintf(s, sizeof s, "#%06x", rgb & 0xFFFFFF);
    return s;
}

}  // namespace

// Goes from the installed programs to the user, the runtime directory, sway itself and then its
// input devices. A failure leaves its reason in m_problem and returns, so the destructor still
// runs and stops what had started.
SwayDesktop::SwayDesktop(SwayOptions options) : m_options(std::move(options))
{
    for (const char* program : {"sway", "grim", "swaymsg", "wtype"})
        if (!on_path(program)) {
            m_sway_missing = true;
            m_problem = std::string(program) + " is not installed (scripts/setup.sh installs it)";
            return;
        }
    SpawnOptions as;
    // Only root has to change user; anyone else runs sway as themselves.
    if (getuid() == 0) {
        const auto user = test_user(m_problem);
        if (!user)
            return;
        as.uid = user->first;
        as.gid = user->second;
    }
    // The runtime directory is the compositor user's; ours (the root of it) lets it through.
    chmod(m_dir.path().c_str(), 0711);
    m_runtime = m_dir.file("run");
    // Open to its owner alone, as a runtime directory has to be. We make it, so when sway runs as
    // another user it must be handed over below, before sway starts.
    mkdir(m_runtime.c_str(), 0700);
    const std::string config = m_runtime + "/config";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before sway reads it. The default options give "output HEADLESS-1 mode 640x480 position 0 0
    // scale 1".
    std::ofstream(config) << "xwayland disable\n"
                          << "output * bg " << hex_colour(m_options.background) << " solid_color\n"
                          << "output HEADLESS-1 mode " << m_options.mode << " position 0 0 scale " << m_options.scale
                          << "\n"
                          << "default_border none\ngaps inner 40\n";
    if (as.uid && (chown(m_runtime.c_str(), as.uid, as.gid) != 0 || chown(config.c_str(), as.uid, as.gid) != 0)) {
        m_problem = "cannot hand the runtime directory to the test user";
        return;
    }
    // sway gets only the variables listed here and nothing from the session the tests run in, so
    // PATH has to be among them. The headless backend and the pixman renderer let it run without a
    // screen or a GPU.
    as.clear_env = true;
    m_sway = spawn({"sway", "-c", config},
                   {{"PATH", "/usr/local/bin:/usr/bin:/bin"}, {"HOME", m_runtime}, {"XDG_RUNTIME_DIR", m_runtime},
                    {"WLR_BACKENDS", "headless"}, {"WLR_LIBINPUT_NO_DEVICES", "1"}, {"WLR_RENDERER", "pixman"}},
                   "", m_dir.file("sway.log"), as);
    // Ready once its sockets are there and it answers on them.
    const bool ready = eventually([&] {
        // With an error code, a directory that cannot be opened gives an empty loop instead of an
        // exception.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(m_runtime, ec)) {
            const std::string name = entry.path().filename().string();
            // The compositor puts a lock file beside its socket: "wayland-1" is taken,
            // "wayland-1.lock" is not.
            if (name.starts_with("wayland-") && !name.ends_with(".lock"))
                m_socket = name;
            if (name.starts_with("sway-ipc."))
                m_ipc = entry.path().string();
        }
        // The order counts: swaymsg finds sway through client_env(), which is built from these two
        // names, so it runs only once both are known.
        return !m_socket.empty() && !m_ipc.empty() && swaymsg({"-t", "get_version"});
    });
    if (!ready) {
        m_problem = "sway did not start: " + read_all(m_dir.file("sway.log"));
        return;
    }
    // Needs the sockets found above. The result is not looked at, because a failure has already
    // set m_problem.
    if (m_options.input)
        add_input();
}

// Starts the keyboard and the test client, then waits until both are really there: the client by
// its first answer, the keyboard by sway's own list.
bool SwayDesktop::add_input()
{
    // A keyboard that stays (wtype's, sleeping), so that the saver has a keyboard from its start
    // and each wtype later only types on it.
    m_keyboard = spawn({"wtype", "-s", "600000"}, client_env(), "", m_dir.file("keyboard.log"));
    int to_client[2], from_client[2];
    // Close-on-exec keeps our ends out of the programs spawned later. A copy of the write end held
    // by one of them would keep the client from seeing its input end.
    if (pipe2(to_client, O_CLOEXEC) != 0 || pipe2(from_client, O_CLOEXEC) != 0) {
        m_problem = "no pipe";
        return false;
    }
    SpawnOptions piped;
    piped.in = to_client[0];
    piped.out = from_client[1];
    m_client = spawn({TESSARING_WAYLAND_TEST_CLIENT}, client_env(), "", m_dir.file("client.log"), piped);
    // The client has its own copies of these two. With ours closed, reading its answers gives end
    // of file if it dies.
    close(to_client[0]);
    close(from_client[1]);
    m_client_in = to_client[1];
    m_client_out = from_client[0];
    // An empty command sends nothing and just waits for the "ok" that the client gives once it is
    // up.
    if (!client("")) {
        m_problem = "the test client did not start: " + read_all(m_dir.file("client.log"));
        return false;
    }
    std::string inputs;
    if (!eventually([&] {
            return tool({"swaymsg", "-t", "get_inputs"}, &inputs) && inputs.find("virtual_keyboard") != std::string::npos;
        })) {
        m_problem = "wtype's keyboard did not come: " + read_all(m_dir.file("keyboard.log"));
        return false;
    }
    return true;
}

// Closing the pipes first ends the client's input. Then the clients stop before the compositor
// they are connected to.
SwayDesktop::~SwayDesktop()
{
    if (m_client_in >= 0)
        close(m_client_in);
    if (m_client_out >= 0)
        close(m_client_out);
    stop(m_client);
    stop(m_keyboard);
    stop(m_sway);
    m_dir.keep_when_asked();
}

// Complete only once the constructor has found the sockets; until then the socket names in it are
// empty.
Env SwayDesktop::client_env() const
{
    return {{"XDG_RUNTIME_DIR", m_runtime}, {"WAYLAND_DISPLAY", m_socket}, {"SWAYSOCK", m_ipc}, {"DISPLAY", ""},
            {"XSCREENSAVER_WINDOW", ""}, {"SDL_VIDEODRIVER", ""}};
}

std::vector<std::string> SwayDesktop::with(const std::string& program, const std::vector<std::string>& args)
{
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

// The output goes to a file, so a long one cannot fill a pipe and block the tool while we wait for
// it. out is filled even when the tool fails, but left alone on a timeout. The file names are the
// same for each call, so calls must not overlap.
bool SwayDesktop::tool(const std::vector<std::string>& argv, std::string* out)
{
    const std::string out_file = m_dir.file("tool.out");
    const pid_t pid = spawn(argv, client_env(), out_file, m_dir.file("tool.err"));
    const std::optional<int> status = wait_for(pid, 10000);
    if (!status) {
        kill(pid, SIGKILL);
        wait_for(pid, 1000);
        return false;
    }
    if (out)
        *out = read_all(out_file);
    return *status == 0;
}

std::optional<surface::Surface> SwayDesktop::screenshot(const std::string& output)
{
    const std::string file = m_dir.file("shot.png");
    std::vector<std::string> argv{"grim"};
    if (!output.empty())
        argv.insert(argv.end(), {"-o", output});
    // grim takes the file as its last argument, after any options: {"grim", "-o", "HEADLESS-1",
    // file}.
    argv.push_back(file);
    if (!tool(argv))
        return std::nullopt;
    auto picture = display::read_png(file);
    if (!picture)
        return std::nullopt;
    return std::move(*picture);
}

// command comes without its newline. One answer is read for each call, so commands and answers
// stay in step.
bool SwayDesktop::client(const std::string& command)
{
    if (m_client_in < 0)
        return false;
    if (!command.empty()) {
        const std::string line = command + "\n";
        if (write(m_client_in, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return false;
    }
    // Each line is answered with "ok" once the compositor has handled it.
    std::string answer;
    pollfd p{m_client_out, POLLIN, 0};
    const auto end = Clock::now() + std::chrono::seconds(10);
    // Read one character at a time, so nothing after the newline is taken from the pipe. The 100
    // ms polls keep the deadline checked; when it passes, the answer is incomplete and the
    // comparison below fails.
    while (answer.find('\n') == std::string::npos && Clock::now() < end) {
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c = 0;
        // End of file here means that the client has gone.
        if (read(m_client_out, &c, 1) != 1)
            return false;
        answer += c;
    }
    return answer == "ok\n";
}

// Searches the JSON as text: first seat0's name, then the first focus after it, so another seat
// listed earlier is not mistaken for it. "focus": 0, matches and "focus": 12, does not. If seat0
// is not listed, npos is carried through and the poll goes on.
bool SwayDesktop::saver_shown()
{
    return eventually([&] {
        std::string seats;
        if (!tool({"swaymsg", "-t", "get_seats"}, &seats))
            return false;
        const std::string key = "\"focus\": ";
        const size_t seat = seats.find("\"name\": \"seat0\"");
        const size_t focus = seat == std::string::npos ? seat : seats.find(key, seat);
        return focus != std::string::npos && seats.compare(focus + key.size(), 2, "0,") == 0;
    });
}

// SIGKILL leaves sway no chance to tidy up or take leave of its clients. Once it has been waited
// for, its pid may be given to another process, so m_sway goes back to -1 for the destructor; a
// second call does nothing. client_env() still names the dead compositor's socket.
void SwayDesktop::kill_compositor()
{
    if (m_sway > 0) {
        kill(m_sway, SIGKILL);
        wait_for(m_sway, 3000);
        m_sway = -1;
    }
}

// The socket name can be fixed because it lies in this object's own scratch directory, which
// serves as the runtime directory.
WestonDesktop::WestonDesktop()
{
    if (!on_path("weston")) {
        m_weston_missing = true;
        m_problem = "weston is not installed (scripts/setup.sh installs it)";
        return;
    }
    m_weston = spawn({"weston", "--backend=headless-backend.so", "--socket=wayland-test", "--width=640",
                      "--height=480", "--use-pixman", "--idle-time=0"},
                     {{"XDG_RUNTIME_DIR", m_dir.path()}, {"WAYLAND_DISPLAY", ""}, {"DISPLAY", ""}}, "",
                     m_dir.file("weston.log"));
    // Clients that connect once the socket is there wait in its backlog until weston listens.
    if (!eventually([&] { return std::filesystem::exists(m_dir.file("wayland-test")); }))
        m_problem = "weston did not start: " + read_all(m_dir.file("weston.log"));
}

WestonDesktop::~WestonDesktop()
{
    stop(m_weston);
    m_dir.keep_when_asked();
}

// The socket name must stay the same as the one given to weston with --socket.
Env WestonDesktop::client_env() const
{
    return {{"XDG_RUNTIME_DIR", m_dir.path()}, {"WAYLAND_DISPLAY", "wayland-test"}, {"DISPLAY", ""},
            {"XSCREENSAVER_WINDOW", ""}, {"SDL_VIDEODRIVER", ""}};
}

}  // namespace wl_test
