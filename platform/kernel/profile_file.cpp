// Profile files on disk: what may be read, where a write may land, and the atomic replace.
#include "profile_file.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "platform/base/diagnostics.h"
#include "platform/base/file_access.h"
#include "platform/base/file_lock.h"
#include "platform/base/file_replacement.h"

namespace kernel {

namespace {

constexpr char kTempTag[] = ".tmp-";

std::string why(int error) { return std::strerror(error); }

// The bytes of an open file, if it is a regular file within the cap; else an error saying why
// alone.
base::Result<std::string> read_regular(int fd, struct stat& st)
{
    if (fstat(fd, &st) != 0)
        return base::Error{why(errno)};
    if (!S_ISREG(st.st_mode))
        return base::Error{"it is not a regular file"};
    const base::Error too_big{"it is larger than " + std::to_string(kMaxProfileBytes >> 20) + " MiB"};
    if (static_cast<uint64_t>(st.st_size) > kMaxProfileBytes)
        return too_big;
    std::string bytes;
    char chunk[65536];
    while (true) {
        ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return base::Error{why(errno)};
        if (n == 0)
            return bytes;
        bytes.append(chunk, static_cast<size_t>(n));
        if (bytes.size() > kMaxProfileBytes)   // it grew while we read
            return too_big;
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
    base::Result<std::string> bytes = read_regular(fd, st);
    close(fd);
    if (!bytes)
        base::report_once("not reading " + path + ": " + bytes.error().message + "; its settings read as the defaults");
    return bytes ? std::move(*bytes) : std::string();
}

base::Result<ProfileTarget> profile_target(const std::string& path)
{
    const base::Result<std::string> at = base::write_target(path);
    if (!at)
        return at.error();
    auto [dir, name] = base::split_path(*at);
    auto [lock_dir, lock_name] = base::split_path(path);
    if (name.empty() || name == "." || name == ".." || lock_name.empty() || lock_name == "." || lock_name == "..")
        return base::Error{"not writing " + path + ": it names no file"};
    char canonical[PATH_MAX];
    char canonical_lock[PATH_MAX];
    if (!realpath(dir.c_str(), canonical) || !realpath(lock_dir.c_str(), canonical_lock))
        return base::Error{"cannot write " + path + ": " + why(errno)};
    dir = canonical;
    return ProfileTarget{(dir == "/" ? "" : dir) + "/" + name, dir, name, canonical_lock, lock_name};
}

base::Result<void> check_private_directory(const std::string& dir)
{
    struct stat st;
    if (stat(dir.c_str(), &st) != 0)
        return {};
    // Its owner can write to it whatever its mode says, or make it so.
    if (st.st_uid != geteuid() && st.st_uid != 0)
        return base::Error{"belongs to another user (uid " + std::to_string(st.st_uid) + ")"};
    const bool others = (st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && !only_the_user_in(st.st_gid));
    if (!others)
        return {};
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return base::Error{std::string("can be written by other users (mode ") + mode + ")"};
}

namespace {

// Where the lock file would go and where the file is are checked before anything is made: a
// link to /dev/zero must not leave a lock file in /dev.
base::Result<void> check_place(const ProfileTarget& target)
{
    const std::string& path = target.path;
    for (const std::string* dir : {&target.lock_dir, &target.dir})
        if (const base::Result<void> private_dir = check_private_directory(*dir); !private_dir)
            return base::Error{"not writing " + path + ": its directory " + *dir + " " + private_dir.error().message};
    struct stat st;
    if (stat(target.dir.c_str(), &st) != 0 || !writable(target.dir, st))
        return base::Error{"cannot write " + path + ": " + why(errno)};
    if (lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return base::Error{"not writing " + path + ": it is not a regular file"};
    return {};
}

}  // namespace

base::Result<LockedProfile> LockedProfile::open(const ProfileTarget& target)
{
    const std::string& path = target.path;
    if (base::Result<void> place = check_place(target); !place)
        return place.error();

    LockedProfile file;
    file.m_target = target;
    const std::string lock_path = (target.lock_dir == "/" ? "" : target.lock_dir) + "/." + target.lock_base + ".lock";
    file.m_lock_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (file.m_lock_fd < 0)
        return base::Error{"cannot write " + path + ": its lock file " + lock_path + ": " + why(errno)};
    switch (const base::LockWait wait = base::lock_within_limit(file.m_lock_fd, LOCK_EX)) {
    case base::LockWait::Taken:
        break;
    case base::LockWait::TimedOut:
    case base::LockWait::TooLong:
        return base::Error{"gave up writing " + path + ": another process has held its lock " + lock_path + " for " +
                           base::lock_wait_text(wait)};
    case base::LockWait::Stopped:
        return base::Error{"not writing " + path + ": stopped while waiting for its lock " + lock_path};
    case base::LockWait::Failed:
        return base::Error{"cannot write " + path + ": cannot lock " + lock_path + ": " + why(errno)};
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return file;
        return base::Error{"cannot write " + path + ": " + why(errno)};
    }
    struct stat st;
    base::Result<std::string> bytes = read_regular(fd, st);
    close(fd);
    if (!bytes)
        return base::Error{"not writing " + path + ": " + bytes.error().message};
    if (!writable(path, st))
        return base::Error{"cannot write " + path + ": " + why(errno)};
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
base::Result<void> LockedProfile::replace(const std::string& bytes, bool holds_password)
{
    base::Result<base::FileReplacement> next = base::FileReplacement::make(m_target.dir, m_target.base, kTempTag);
    if (!next)
        return base::Error{"cannot write " + m_target.path + ": " + next.error().message};
    // The new file keeps the old one's owner where the system allows it (root writing a
    // user's file), so the user is not locked out of their own settings. Where it does not,
    // the file becomes the writer's, as any replacement by rename does.
    if (m_exists && (m_uid != geteuid() || m_gid != getegid()))
        (void)!fchown(next->fd(), m_uid, m_gid);
    mode_t mode = m_exists ? m_mode : 0600;
    if (holds_password)
        mode &= 0700;
    if (const base::Result<void> committed = next->commit(bytes, mode); !committed)
        return base::Error{"cannot write " + m_target.path + ": " + committed.error().message};
    return {};
}

}  // namespace kernel
