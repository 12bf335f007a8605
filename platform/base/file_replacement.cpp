// Temporary file, write, fsync, mode, rename, the directory's fsync; dead writers' leftovers removed.
#include "file_replacement.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base {

namespace {

bool write_all(int fd, std::string_view bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

constexpr size_t kTempRandom = 6;   // mkstemp's XXXXXX

bool is_temp_of(std::string_view name, const std::string& prefix)
{
    if (name.size() != prefix.size() + kTempRandom || !name.starts_with(prefix))
        return false;
    for (char c : name.substr(prefix.size()))
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// A writer holds a lock on its temporary file for as long as it lives, which the system drops
// when it dies however it dies: one that can be locked has nobody left to rename it.
void remove_dead_temps(const std::string& dir, const std::string& prefix)
{
    DIR* d = opendir(dir.c_str());
    if (!d)
        return;
    const int dfd = dirfd(d);
    while (const dirent* e = readdir(d)) {
        struct stat st;
        if (!is_temp_of(e->d_name, prefix) || fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != geteuid())
            continue;
        const int fd = openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            unlinkat(dfd, e->d_name, 0);
        close(fd);
    }
    closedir(d);
}

}  // namespace

std::pair<std::string, std::string> split_path(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

Result<FileReplacement> FileReplacement::make(const std::string& dir, const std::string& base, std::string_view tag)
{
    FileReplacement next(dir, base);
    const std::string prefix = "." + base + std::string(tag);
    remove_dead_temps(dir, prefix);
    next.m_temp = (dir == "/" ? "" : dir) + "/" + prefix + "XXXXXX";
    next.m_fd = mkstemp(next.m_temp.data());
    if (next.m_fd < 0) {
        Error why{std::strerror(errno)};
        next.m_temp.clear();
        return why;
    }
    // A file no one else has opened yet: the lock is always ours. A second descriptor keeps it
    // from the close before the rename until the rename is done.
    flock(next.m_fd, LOCK_EX | LOCK_NB);
    next.m_hold = dup(next.m_fd);
    return next;
}

void FileReplacement::release()
{
    if (m_fd >= 0)
        close(std::exchange(m_fd, -1));
    if (!m_temp.empty())
        unlink(m_temp.c_str());
    m_temp.clear();
    if (m_hold >= 0)
        close(std::exchange(m_hold, -1));
}

FileReplacement::~FileReplacement() { release(); }

FileReplacement::FileReplacement(FileReplacement&& other) noexcept { *this = std::move(other); }

FileReplacement& FileReplacement::operator=(FileReplacement&& other) noexcept
{
    if (this != &other) {
        release();
        m_dir = std::move(other.m_dir);
        m_path = std::move(other.m_path);
        m_temp = std::exchange(other.m_temp, {});
        m_fd = std::exchange(other.m_fd, -1);
        m_hold = std::exchange(other.m_hold, -1);
        m_step = std::move(other.m_step);
    }
    return *this;
}

Error FileReplacement::fail(const char* step, Naming naming)
{
    Error why{std::strerror(errno)};   // before anything else can change errno
    m_step = step;
    if (naming == Naming::WithTemp)
        m_step += m_temp;
    release();
    return why;
}

Result<void> FileReplacement::commit(std::string_view bytes, mode_t mode)
{
    if (m_fd < 0)   // committed or failed already
        return Error{std::strerror(EBADF)};
    if (!write_all(m_fd, bytes))
        return fail("");
    if (fsync(m_fd) != 0)
        return fail("fsync");
    // Only now, complete, does the text get the file's own mode, right before it becomes the file.
    if (fchmod(m_fd, mode) != 0)
        return fail("chmod");
    const int fd = std::exchange(m_fd, -1);
    if (close(fd) != 0)
        return fail("close");
    if (rename(m_temp.c_str(), m_path.c_str()) != 0)
        return fail("rename from ", Naming::WithTemp);
    m_temp.clear();
    if (m_hold >= 0)
        close(std::exchange(m_hold, -1));
    const int dfd = open(m_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);   // the rename itself survives a crash
        close(dfd);
    }
    return {};
}

}  // namespace base
