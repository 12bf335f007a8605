// Profile files on disk: what may be read, where a write may land, and the atomic replace.
#include "profile_file.h"

#include <cerrno>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/base/diagnostics.h"
#include "platform/base/file_lock.h"
#include "platform/base/file_replacement.h"

namespace kernel {

namespace {

constexpr char kTempTag[] = ".tmp-";
constexpr size_t kTempRandom = 6;   // mkstemp's XXXXXX

std::string why(int error) { return std::strerror(error); }

// The bytes of an open file, if it is a regular file within the cap; else the reason.
std::optional<std::string> read_regular(int fd, struct stat& st, std::string& problem)
{
    if (fstat(fd, &st) != 0) {
        problem = why(errno);
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        problem = "it is not a regular file";
        return std::nullopt;
    }
    const std::string too_big = "it is larger than " + std::to_string(kMaxProfileBytes >> 20) + " MiB";
    if (static_cast<uint64_t>(st.st_size) > kMaxProfileBytes) {
        problem = too_big;
        return std::nullopt;
    }
    std::string bytes;
    char chunk[65536];
    while (true) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            problem = why(errno);
            return std::nullopt;
        }
        if (n == 0)
            return bytes;
        bytes.append(chunk, static_cast<size_t>(n));
        if (bytes.size() > kMaxProfileBytes) {   // it grew while we read
            problem = too_big;
            return std::nullopt;
        }
    }
}

// Writable as its mode says, even for root, whom the system would let write anything: a file
// or directory its owner made read-only stays unwritten. errno says why not.
bool writable(const std::string& path, const struct stat& st)
{
    if ((st.st_mode & S_IWUSR) == 0) {
        errno = EACCES;
        return false;
    }
    return access(path.c_str(), W_OK) == 0;
}

bool is_stale_temp(std::string_view name, const std::string& base)
{
    const std::string prefix = "." + base + kTempTag;
    if (name.size() != prefix.size() + kTempRandom || !name.starts_with(prefix))
        return false;
    for (char c : name.substr(prefix.size()))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Temporary files are only alive while their writer holds the lock, which we now hold: any
// that are there were left by a writer that died before its rename.
void remove_stale_temps(const std::string& dir, const std::string& base)
{
    DIR* d = opendir(dir.c_str());
    if (!d)
        return;
    const int dfd = dirfd(d);
    while (const dirent* e = readdir(d)) {
        if (!is_stale_temp(e->d_name, base))
            continue;
        struct stat st;
        if (fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid())
            unlinkat(dfd, e->d_name, 0);
    }
    closedir(d);
}

// A group that holds nobody but the user: their own group (their primary group, of their name,
// no other member listed), as systems with a private group per user make for everyone. Its
// write bit lets no one else in.
bool only_the_user_in(gid_t gid)
{
    const passwd* pw = getpwuid(geteuid());
    const group* gr = getgrgid(gid);
    if (!pw || !gr || pw->pw_gid != gid || std::strcmp(gr->gr_name, pw->pw_name) != 0)
        return false;
    for (char** member = gr->gr_mem; *member; ++member)
        if (std::strcmp(*member, pw->pw_name) != 0)
            return false;
    return true;
}

}  // namespace

std::string read_profile_file(const std::string& path)
{
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR)
            base::report_once("cannot read " + path + ": " + why(errno) + "; its settings read as the defaults");
        return {};
    }
    struct stat st;
    std::string problem;
    std::optional<std::string> bytes = read_regular(fd, st, problem);
    close(fd);
    if (!bytes)
        base::report_once("not reading " + path + ": " + problem + "; its settings read as the defaults");
    return bytes ? std::move(*bytes) : std::string();
}

std::optional<ProfileTarget> profile_target(const std::string& path, std::string& problem)
{
    // Each link on the way must be the user's own: a link someone else planted could point
    // the write at any file the user may write.
    std::string at = path;
    for (int hops = 0;; ++hops) {
        struct stat lst;
        if (lstat(at.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode))
            break;
        if (lst.st_uid != geteuid()) {
            problem = "not writing " + path + ": " + at + " is a symbolic link owned by another user (uid " +
                      std::to_string(lst.st_uid) + ")";
            return std::nullopt;
        }
        char link[PATH_MAX];
        ssize_t n = hops < 40 ? readlink(at.c_str(), link, sizeof link - 1) : (errno = ELOOP, -1);
        if (n < 0) {
            problem = "cannot write " + path + ": " + why(errno);
            return std::nullopt;
        }
        std::string next(link, static_cast<size_t>(n));
        at = next.starts_with('/') ? next : base::split_path(at).first + "/" + next;
    }
    auto [dir, base] = base::split_path(at);
    if (base.empty() || base == "." || base == "..") {
        problem = "not writing " + path + ": it names no file";
        return std::nullopt;
    }
    char canonical[PATH_MAX];
    if (!realpath(dir.c_str(), canonical)) {
        problem = "cannot write " + path + ": " + why(errno);
        return std::nullopt;
    }
    dir = canonical;
    return ProfileTarget{(dir == "/" ? "" : dir) + "/" + base, dir, base};
}

std::optional<std::string> shared_directory_problem(const std::string& dir)
{
    struct stat st;
    if (stat(dir.c_str(), &st) != 0)
        return std::nullopt;
    const bool others = (st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && !only_the_user_in(st.st_gid));
    if (!others)
        return std::nullopt;
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return std::string("can be written by other users (mode ") + mode + ")";
}

std::optional<LockedProfile> LockedProfile::open(const ProfileTarget& target, std::string& problem)
{
    const std::string& path = target.path;
    if (auto shared = shared_directory_problem(target.dir)) {
        problem = "not writing " + path + ": its directory " + target.dir + " " + *shared;
        return std::nullopt;
    }
    struct stat st;
    if (stat(target.dir.c_str(), &st) != 0 || !writable(target.dir, st)) {
        problem = "cannot write " + path + ": " + why(errno);
        return std::nullopt;
    }

    LockedProfile file;
    file.m_target = target;
    const std::string lock_path = target.dir + "/." + target.base + ".lock";
    file.m_lock_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file.m_lock_fd < 0) {
        problem = "cannot write " + path + ": its lock file " + lock_path + ": " + why(errno);
        return std::nullopt;
    }
    switch (base::lock_within_limit(file.m_lock_fd, LOCK_EX)) {
    case base::LockWait::Taken:
        break;
    case base::LockWait::TimedOut:
        problem = "gave up writing " + path + ": another process has held its lock " + lock_path + " for " +
                  base::lock_wait_limit_text();
        return std::nullopt;
    case base::LockWait::Failed:
        problem = "cannot write " + path + ": cannot lock " + lock_path + ": " + why(errno);
        return std::nullopt;
    }
    remove_stale_temps(target.dir, target.base);

    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return file;
        problem = "cannot write " + path + ": " + why(errno);
        return std::nullopt;
    }
    std::string reason;
    std::optional<std::string> bytes = read_regular(fd, st, reason);
    close(fd);
    if (!bytes) {
        problem = "not writing " + path + ": " + reason;
        return std::nullopt;
    }
    if (!writable(path, st)) {
        problem = "cannot write " + path + ": " + why(errno);
        return std::nullopt;
    }
    file.m_exists = true;
    file.m_mode = st.st_mode & 07777;
    file.m_uid = st.st_uid;
    file.m_gid = st.st_gid;
    file.m_bytes = std::move(*bytes);
    return file;
}

LockedProfile::LockedProfile(LockedProfile&& other) noexcept { *this = std::move(other); }

LockedProfile& LockedProfile::operator=(LockedProfile&& other) noexcept
{
    if (this != &other) {
        if (m_lock_fd >= 0)
            close(m_lock_fd);
        m_target = std::move(other.m_target);
        m_lock_fd = std::exchange(other.m_lock_fd, -1);
        m_exists = other.m_exists;
        m_mode = other.m_mode;
        m_uid = other.m_uid;
        m_gid = other.m_gid;
        m_bytes = std::move(other.m_bytes);
    }
    return *this;
}

LockedProfile::~LockedProfile()
{
    if (m_lock_fd >= 0)
        close(m_lock_fd);   // closing releases the lock
}

// Readers see the old or the new file, never a mix, and a crash at any point leaves the old
// one (and at worst a temporary file, which the next writer removes).
bool LockedProfile::replace(const std::string& bytes, bool holds_password, std::string& problem)
{
    base::FileReplacement next(m_target.dir, m_target.base, kTempTag);
    if (!next.ok()) {
        problem = "cannot write " + m_target.path + ": " + why(next.error());
        return false;
    }
    // The new file keeps the old one's owner where the system allows it (root writing a
    // user's file), so the user is not locked out of their own settings. Where it does not,
    // the file becomes the writer's, as any replacement by rename does.
    if (m_exists && (m_uid != geteuid() || m_gid != getegid()))
        (void)!fchown(next.fd(), m_uid, m_gid);
    mode_t mode = m_exists ? m_mode : 0600;
    if (holds_password)
        mode &= 0700;
    if (!next.commit(bytes, mode)) {
        problem = "cannot write " + m_target.path + ": " + why(next.error());
        return false;
    }
    return true;
}

}  // namespace kernel
