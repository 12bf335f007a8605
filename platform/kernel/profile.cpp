// Profile files: GetPrivateProfileInt/String, WritePrivateProfileString, their win.ini forms and
// GetWindowsDirectory.
#include "profile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "api_call.h"
#include "ini_document.h"
#include "module.h"
#include "module_image.h"
#include "platform/api/winkernel.h"
#include "platform/base/diagnostics.h"
#include "profile_file.h"
#include "profile_overlay.h"
#include "profile_transaction.h"
#include "state.h"
#include "task.h"

namespace kernel {

namespace {


std::string default_windows_directory()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative or empty XDG_CONFIG_HOME is passed over and HOME decides instead, so this
    // variable cannot make the result depend on the current directory.
    if (xdg && xdg[0] == '/')
        return std::string(xdg) + "/tessaring";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        // The passwd entry lives in storage that the next getpwuid call may overwrite, so its path
        // is copied into a string before this function returns.
        const passwd* pw = getpwuid(getuid());
        home = pw && pw->pw_dir ? pw->pw_dir : "/tmp";
    }
    return std::string(home) + "/.config/tessaring";
}

bool make_directories(const std::string& path)
{
    struct stat st;
    if (stat(path.c_str(), &st) == 0) {
        // A successful stat sets no errno, yet update_profile prints strerror(errno) when this
        // returns false.
        errno = ENOTDIR;   // says why, should it be no directory
        return S_ISDIR(st.st_mode);
    }
    size_t slash = path.find_last_of('/');
    // Parents are made first: "/a/b/c" recurses to "/a/b" and then "/a", where the slash is at 0
    // and the recursion ends.
    if (slash != std::string::npos && slash > 0 && !make_directories(path.substr(0, slash)))
        return false;
    // EEXIST counts as success because another process may make the directory between the stat and
    // this mkdir.
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string shown(LPCSTR text, bool secret)
{
    std::string out;
    // A null text gives nothing away, so it is shown as null even for a secret entry; in a write
    // that is what tells a removal from a new value.
    if (secret && text)
        append_arg(out, Secret{});
    else
        append_arg(out, Str{text});
    return out;
}

// Every read goes through here: the task's own pending writes first, else the file on disk.
// A missing or unreadable file reads as an empty one: every lookup gives its default.
IniDocument load(const char* file)
{
    auto path = resolve_profile_path(file);
    if (!path)
        return IniDocument();
    const IniDocument* pending = pending_profile(*path);
    // The pending document is copied, so the overrides applied next reach this reader's view but
    // not the writes waiting to be committed. They come last in order to win over both pending and
    // stored values.
    IniDocument doc = pending ? *pending : IniDocument(read_profile_file(*path));
    apply_profile_overrides(*path, doc);
    return doc;
}

bool update_profile(const char* file, const std::function<bool(IniDocument&)>& change)
{
    auto path = resolve_profile_path(file);
    if (!path)
        return false;
    if (std::strchr(file, '/') == nullptr && !ensure_windows_directory()) {
        base::report_once("cannot write " + *path + ": cannot make the Windows directory " + windows_directory() + ": " +
                    std::strerror(errno));
        return false;
    }
    return update_profile_file(*path, change);
}

// A null text holds nothing bad, which lets the null value of a removal through.
bool has_any(LPCSTR text, const char* bad) { return text && std::strpbrk(text, bad) != nullptr; }

std::string_view trimmed(LPCSTR text)
{
    std::string_view s(text);
    size_t a = s.find_first_not_of(" \t");
    // Without this return an all-blank text would reach substr with npos, which throws.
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
    // The extra byte is the list's closing zero. "ab" and "c" make 5 bytes and need a buffer of 6,
    // and 5 is returned; an empty list writes a single zero and returns 0.
    if (list.size() + 1 <= cap) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<int>(list.size());
    }
    // With one byte of room cap - 2 would wrap to a huge length. get_string has already refused
    // sizes below 1, so buffer[0] exists.
    if (cap < 2) {
        buffer[0] = '\0';
        return 0;
    }
    // The cut may fall inside a name. With "ab" and "c" in a buffer of 5, three bytes are copied,
    // two zeros follow, and 3 is returned.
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
    // The section is tested before the key, so a null section lists the sections whatever the key
    // is.
    if (!section)
        return copy_list(doc.sections(), buffer, size);
    if (!key)
        return copy_list(doc.keys(section), buffer, size);
    auto value = doc.get(section, key);
    // A key that is present with nothing after its '=' gives an empty text, not the default; the
    // default is for a missing key.
    std::string_view text = value ? std::string_view(*value) : std::string_view(default_value ? default_value : "");
    size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

}  // namespace

// The file then holds a secret: the replace keeps it from group and others.
bool holds_profile_secret(const IniDocument& doc)
{
    const ModuleImage* image = current_module_image();
    // An entry that is present but empty does not count, so clearing a stored password also ends
    // the file's secret status.
    return image && std::any_of(image->profile_secrets.begin(), image->profile_secrets.end(),
                                [&](const ProfileSecret& s) {
                                    const auto value = doc.get(s.section, s.key);
                                    return value && !value->empty();
                                });
}

void set_windows_directory(const std::string& path)
{
    std::string& windir = state().profile.windir;
    windir = path;
    while (windir.size() > 1 && windir.back() == '/')
        windir.pop_back();
}

const std::string& windows_directory()
{
    ProfileState& p = state().profile;
    if (!p.windir.empty())
        return p.windir;
    p.default_windir = default_windows_directory();
    return p.default_windir;
}

bool ensure_windows_directory() { return make_directories(windows_directory()); }

base::Result<void> check_windows_directory()
{
    const base::Result<void> private_dir = check_private_directory(windows_directory());
    if (private_dir)
        return {};
    const std::string& dir = windows_directory();
    const std::string& shared = private_dir.error().message;
    const std::string fix = shared.starts_with("belongs") ? "give --windir a directory of your own"
                                                          : "make it private with chmod go-w " + dir;
    return base::Error{"refusing the Windows directory " + dir + ": it " + shared + "; " + fix};
}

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
    // One sign is consumed at most, so "--5" stops at the second '-' with no digits and gives
    // nullopt.
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    uint32_t value = 0;
    size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
        value = value * 10 + static_cast<uint32_t>(text[i] - '0');   // wraps mod 2^32; the low 16 bits stay exact
    if (digits == 0)
        return std::nullopt;
    // Negating in unsigned arithmetic wraps in a defined way: "-1" gives 65535.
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
    // A value without digits falls back just as a missing key does. The default is not reduced to
    // 16 bits by parse_profile_int; only a text that was read is.
    return call.ret(kernel::parse_profile_int(*value).value_or(fallback));
}

int WINAPI GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer, int size,
                                   LPCSTR file)
{
    // Must be known before the ApiCall is built, because the default value is among the arguments
    // it records.
    bool secret = kernel::is_profile_secret(section, key);
    kernel::ApiCall call("GetPrivateProfileString", kernel::Str{section}, kernel::Str{key},
                         kernel::shown(default_value, secret), kernel::Ptr{buffer}, size, kernel::Str{file});
    // An injected failure is handed on as an unreadable file, so the caller still gets its default
    // and a terminated buffer.
    int n = kernel::get_string(section, key, default_value, buffer, size, file, call.fail());
    // Marks the full size of the buffer, not just the n bytes written, and does so before the
    // buffer is traced below.
    if (secret && buffer && size > 0)
        kernel::trace::mark_secret(buffer, static_cast<size_t>(size));
    if (buffer && size > 0 && section && key)
        call.out("buffer", kernel::shown(buffer, secret));
    return call.ret(n);
}

BOOL WINAPI WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file)
{
    bool secret = kernel::is_profile_secret(section, key);
    kernel::ApiCall call("WritePrivateProfileString", kernel::Str{section}, kernel::Str{key},
                         kernel::shown(value, secret), kernel::Str{file});
    if (call.fail())
        return call.ret(FALSE);
    // Commits only when key and value are null too; a null section with either of them returns
    // FALSE and writes nothing.
    if (!section)   // the "flush the cache" form: the task's pending writes go to disk now
        return call.ret(static_cast<BOOL>(!key && !value && kernel::commit_profile_writes()));
    // Texts that would break the file's lines, or read back as something else, are refused.
    if (kernel::has_any(section, "\r\n]") || kernel::trimmed(section).empty())
        return call.ret(FALSE);
    // A key "a=b" with value "c" would read back as key "a" with value "b=c". The emptiness test
    // stands before the [0] tests because an empty view has no first character.
    if (key && (kernel::has_any(key, "\r\n=") || kernel::trimmed(key).empty() || kernel::trimmed(key)[0] == '[' ||
                kernel::trimmed(key)[0] == ';'))
        return call.ret(FALSE);
    if (kernel::has_any(value, "\r\n"))
        return call.ret(FALSE);
    // The key is tested before the value, so a null key removes the whole section even if a value
    // was given. The lambda holds the arguments by reference and must run before this call
    // returns.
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
    // "win.ini" has no slash, so it resolves inside the Windows directory.
    return call.ret(GetPrivateProfileInt(section, key, default_value, "win.ini"));
}

int WINAPI GetProfileString(LPCSTR section, LPCSTR key, LPCSTR default_value, LPSTR buffer, int size)
{
    // This call records its own arguments and buffer besides those of the inner call, so it has to
    // hide a secret itself.
    bool secret = kernel::is_profile_secret(section, key);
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
                         kernel::shown(value, kernel::is_profile_secret(section, key)));
    // Returning here means an injected failure never reaches the inner call, and nothing is
    // written.
    if (call.fail())
        return call.ret(FALSE);
    return call.ret(WritePrivateProfileString(section, key, value, "win.ini"));
}

UINT WINAPI GetWindowsDirectory(LPSTR buffer, UINT size)
{
    kernel::ApiCall call("GetWindowsDirectory", kernel::Ptr{buffer}, size);
    const std::string& dir = kernel::windows_directory();
    // The largest length let through is 65534, so that the size with its zero, 65535, still fits
    // in 16 bits.
    if (dir.size() > 0xFFFE)
        return call.ret(static_cast<UINT>(0));
    // Too small a buffer: nothing is copied and the size it needs (with the zero) is returned.
    if (!buffer || dir.size() + 1 > size)
        return call.ret(static_cast<UINT>(dir.size() + 1));
    // Success returns the length without the zero, so a result below size means the path was
    // copied: for "/home/u", size 8 returns 7, while size 7 copies nothing and returns 8.
    std::memcpy(buffer, dir.c_str(), dir.size() + 1);
    call.out("buffer", kernel::Str{buffer});
    return call.ret(static_cast<UINT>(dir.size()));
}
