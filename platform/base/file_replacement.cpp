// Temporary file, write, fsync, mode, rename, and the directory's fsync.
#include "file_replacement.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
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

}  // namespace

std::pair<std::string, std::string> split_path(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

FileReplacement::FileReplacement(const std::string& dir, const std::string& base, std::string_view tag)
    : m_dir(dir), m_path((dir == "/" ? "" : dir) + "/" + base)
{
    m_temp = (dir == "/" ? "" : dir) + "/." + base + std::string(tag) + "XXXXXX";
    m_fd = mkstemp(m_temp.data());
    if (m_fd < 0) {
        m_error = errno;
        m_temp.clear();
    }
}

FileReplacement::~FileReplacement()
{
    if (m_fd >= 0)
        close(m_fd);
    if (!m_temp.empty())
        unlink(m_temp.c_str());
}

bool FileReplacement::fail(const char* step, Naming naming)
{
    m_error = errno;   // before anything else can change it
    m_step = step;
    if (naming == Naming::WithTemp)
        m_step += m_temp;
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_temp.empty())
        unlink(m_temp.c_str());
    m_temp.clear();
    return false;
}

bool FileReplacement::commit(std::string_view bytes, mode_t mode)
{
    if (m_fd < 0)
        return false;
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
    const int dfd = open(m_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);   // the rename itself survives a crash
        close(dfd);
    }
    return true;
}

}  // namespace base
