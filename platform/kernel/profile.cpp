// Profile files: GetPrivateProfileInt/String, WritePrivateProfileString, their win.ini forms and
// GetWindowsDirectory. Writes replace the file atomically under an advisory lock.
#include "profile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ansi.h"
#include "api_call.h"
#include "ini_document.h"
#include "platform/api/winkernel.h"

namespace kernel {

namespace {

std::string g_windir;   // empty: the default

std::string default_windows_directory()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/tessaring";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* pw = getpwuid(getuid());
        home = pw && pw->pw_dir ? pw->pw_dir : "/tmp";
    }
    return std::string(home) + "/.config/tessaring";
}

bool make_directories(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0 && !make_directories(path.substr(0, slash)))
        return false;
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

// The stored password must not reach the trace, whichever way it is read or written.
bool is_password_entry(LPCSTR section, LPCSTR key)
{
    return section && key && ansi_equal_nocase(section, "ScreenSaver") && ansi_equal_nocase(key, "Password");
}

std::string shown(LPCSTR text, bool secret)
{
    std::string out;
    if (secret && text)
        append_arg(out, Secret{});
    else
        append_arg(out, Str{text});
    return out;
}

std::optional<std::string> read_whole(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    char chunk[65536];
    while (true) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    close(fd);
    return bytes;
}

// A missing or unreadable file reads as an empty one: every lookup gives its default.
IniDocument load(const char* file)
{
    auto path = resolve_profile_path(file);
    if (!path)
        return IniDocument();
    auto bytes = read_whole(*path);
    return IniDocument(bytes ? std::move(*bytes) : std::string());
}

bool write_all(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

class FileLock {
public:
    explicit FileLock(const std::string& path) : m_fd(open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600))
    {
        if (m_fd < 0)
            return;
        while (flock(m_fd, LOCK_EX) != 0) {
            if (errno != EINTR) {
                close(m_fd);
                m_fd = -1;
                return;
            }
        }
    }
    ~FileLock()
    {
        if (m_fd >= 0)
            close(m_fd);   // closing releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Read, change, write to a temporary file in the same directory, flush, rename over the old
// file: readers see the old or the new file, never a mix, and a crash leaves the old one. The
// lock beside the file serialises writers, so none loses another's change.
bool update_profile(const char* file, const std::function<bool(IniDocument&)>& change)
{
    auto resolved = resolve_profile_path(file);
    if (!resolved)
        return false;
    std::string path = *resolved;
    if (std::strchr(file, '/') == nullptr && !ensure_windows_directory())
        return false;
    // A symbolic link is followed, so the link stays and its target gets the new text.
    char real[PATH_MAX];
    struct stat lst;
    if (lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode) && realpath(path.c_str(), real))
        path = real;
    size_t slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);

    FileLock lock(dir + "/." + base + ".lock");
    if (!lock.held())
        return false;

    struct stat st;
    bool exists = stat(path.c_str(), &st) == 0;
    std::string bytes;
    mode_t mode = 0600;
    if (exists) {
        // Read-only means read-only here even for a user whom the system would let write.
        if (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0 || access(path.c_str(), W_OK) != 0)
            return false;
        auto old = read_whole(path);
        if (!old)
            return false;
        bytes = std::move(*old);
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return false;
    }
    IniDocument doc(std::move(bytes));
    if (!change(doc))
        return true;   // nothing to change: the file is left alone

    std::string temp = dir + "/." + base + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0)
        return false;
    // The new file keeps the old one's owner where the system allows it (root writing a
    // user's file), so the user is not locked out of their own settings. Where it does not,
    // the file becomes the writer's, as any replacement by rename does.
    if (exists && (st.st_uid != geteuid() || st.st_gid != getegid()))
        (void)!fchown(fd, st.st_uid, st.st_gid);
    bool ok = fchmod(fd, mode) == 0 && write_all(fd, doc.bytes()) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);   // the rename itself survives a crash
        close(dfd);
    }
    return true;
}

bool has_any(LPCSTR text, const char* bad) { return text && std::strpbrk(text, bad) != nullptr; }

std::string_view trimmed(LPCSTR text)
{
    std::string_view s(text);
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string_view::npos)
        return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// Copies a list of names as "one\0two\0\0", cut to fit like Windows does (size - 2 returned).
int copy_list(const std::vector<std::string>& names, LPSTR buffer, int size)
{
    std::string list;
    for (const auto& n : names) {
        list += n;
        list += '\0';
    }
    size_t cap = static_cast<size_t>(size);
    if (list.size() + 1 <= cap) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<int>(list.size());
    }
    if (cap < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), cap - 2);
    buffer[cap - 2] = '\0';
    buffer[cap - 1] = '\0';
    return static_cast<int>(cap - 2);
}

// unreadable: read as a file that is not there (an injected failure).
int get_string(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer, int size, LPCSTR file, bool unreadable)
{
    if (!buffer || size <= 0)
        return 0;
    IniDocument doc = unreadable ? IniDocument() : load(file);
    if (!section)
        return copy_list(doc.sections(), buffer, size);
    if (!key)
        return copy_list(doc.keys(section), buffer, size);
    auto value = doc.get(section, key);
    std::string_view text = value ? std::string_view(*value) : std::string_view(default_value ? default_value : "");
    size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

}  // namespace

void set_windows_directory(const std::string& path)
{
    g_windir = path;
    while (g_windir.size() > 1 && g_windir.back() == '/')
        g_windir.pop_back();
}

const std::string& windows_directory()
{
    static std::string fallback;
    if (!g_windir.empty())
        return g_windir;
    fallback = default_windows_directory();
    return fallback;
}

bool ensure_windows_directory() { return make_directories(windows_directory()); }

std::optional<std::string> resolve_profile_path(const char* file)
{
    if (!file || !*file)
        return std::nullopt;
    if (std::strchr(file, '/'))
        return std::string(file);
    // "." and ".." are not file names; a bare name never leaves the Windows directory.
    if (std::strcmp(file, ".") == 0 || std::strcmp(file, "..") == 0)
        return std::nullopt;
    return windows_directory() + "/" + file;
}

// Integer values: optional blanks, an optional sign, decimal digits up to the first other
// character. No digits at all gives the default. The number is taken modulo 2^16, as a Win16
// UINT holds it, so "-25536" reads as 40000 and "70000" as 4464.
std::optional<uint16_t> parse_profile_int(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    uint32_t value = 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
        value = value * 10 + static_cast<uint32_t>(text[i] - '0');   // wraps mod 2^32; the low 16 bits stay exact
    if (digits == 0)
        return std::nullopt;
    return static_cast<uint16_t>(negative ? 0u - value : value);
}

}  // namespace kernel

UINT WINAPI GetPrivateProfileInt(LPCSTR section, LPCSTR key, int default_value, LPCSTR file)
{
    kernel::ApiCall call("GetPrivateProfileInt", kernel::Str{section}, kernel::Str{key}, default_value,
                         kernel::Str{file});
    auto fallback = static_cast<UINT>(default_value);
    if (!section || !key || call.fail())
        return call.ret(fallback);
    auto value = kernel::load(file).get(section, key);
    if (!value)
        return call.ret(fallback);
    return call.ret(kernel::parse_profile_int(*value).value_or(fallback));
}

int WINAPI GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer, int size,
                                   LPCSTR file)
{
    bool secret = kernel::is_password_entry(section, key);
    kernel::ApiCall call("GetPrivateProfileString", kernel::Str{section}, kernel::Str{key},
                         kernel::shown(default_value, secret), kernel::Ptr{buffer}, size, kernel::Str{file});
    int n = kernel::get_string(section, key, default_value, buffer, size, file, call.fail());
    if (secret && buffer && size > 0)
        kernel::trace::mark_secret(buffer, static_cast<size_t>(size));
    if (buffer && size > 0 && section && key)
        call.out("buffer", kernel::shown(buffer, secret));
    return call.ret(n);
}

BOOL WINAPI WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file)
{
    bool secret = kernel::is_password_entry(section, key);
    kernel::ApiCall call("WritePrivateProfileString", kernel::Str{section}, kernel::Str{key},
                         kernel::shown(value, secret), kernel::Str{file});
    if (call.fail())
        return call.ret(FALSE);
    if (!section)
        return call.ret(static_cast<BOOL>(!key && !value));   // the "flush the cache" form: nothing is cached
    // Texts that would break the file's lines, or read back as something else, are refused.
    if (kernel::has_any(section, "\r\n]") || kernel::trimmed(section).empty())
        return call.ret(FALSE);
    if (key && (kernel::has_any(key, "\r\n=") || kernel::trimmed(key).empty() || kernel::trimmed(key)[0] == '[' ||
                kernel::trimmed(key)[0] == ';'))
        return call.ret(FALSE);
    if (kernel::has_any(value, "\r\n"))
        return call.ret(FALSE);
    bool ok = kernel::update_profile(file, [&](kernel::IniDocument& doc) {
        if (!key)
            return doc.remove_section(section);
        if (!value)
            return doc.remove_key(section, key);
        return doc.set(section, key, value);
    });
    return call.ret(static_cast<BOOL>(ok ? TRUE : FALSE));
}

UINT WINAPI GetProfileInt(LPCSTR section, LPCSTR key, int default_value)
{
    kernel::ApiCall call("GetProfileInt", kernel::Str{section}, kernel::Str{key}, default_value);
    return call.ret(GetPrivateProfileInt(section, key, default_value, "win.ini"));
}

int WINAPI GetProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer, int size)
{
    bool secret = kernel::is_password_entry(section, key);
    kernel::ApiCall call("GetProfileString", kernel::Str{section}, kernel::Str{key},
                         kernel::shown(default_value, secret), kernel::Ptr{buffer}, size);
    int n = GetPrivateProfileString(section, key, default_value, buffer, size, "win.ini");
    if (buffer && size > 0 && section && key)
        call.out("buffer", kernel::shown(buffer, secret));
    return call.ret(n);
}

BOOL WINAPI WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value)
{
    kernel::ApiCall call("WriteProfileString", kernel::Str{section}, kernel::Str{key},
                         kernel::shown(value, kernel::is_password_entry(section, key)));
    if (call.fail())
        return call.ret(FALSE);
    return call.ret(WritePrivateProfileString(section, key, value, "win.ini"));
}

UINT WINAPI GetWindowsDirectory(LPSTR buffer, UINT size)
{
    kernel::ApiCall call("GetWindowsDirectory", kernel::Ptr{buffer}, size);
    const std::string& dir = kernel::windows_directory();
    if (dir.size() > 0xFFFE)
        return call.ret(static_cast<UINT>(0));
    // Too small a buffer: nothing is copied and the size it needs (with the zero) is returned.
    if (!buffer || dir.size() + 1 > size)
        return call.ret(static_cast<UINT>(dir.size() + 1));
    std::memcpy(buffer, dir.c_str(), dir.size() + 1);
    call.out("buffer", kernel::Str{buffer});
    return call.ret(static_cast<UINT>(dir.size()));
}
