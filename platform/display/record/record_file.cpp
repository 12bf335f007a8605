// Temporary file, write, fsync, rename: a reader of the name sees the old file or the whole
// new one, never a part.
#include "record_file.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace display {

namespace {

std::string directory_of(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string why() { return std::strerror(errno); }

}  // namespace

RecordFile::RecordFile(std::string path) : m_path(std::move(path))
{
    // Past a file-size limit the kernel would kill the process mid-write; as a failed write
    // the run ends with a message and the temporary file goes away.
    std::signal(SIGXFSZ, SIG_IGN);

    struct stat st;
    if (stat(m_path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            m_error = m_path + " is a directory";
            return;
        }
        if (access(m_path.c_str(), W_OK) != 0) {
            m_error = m_path + " cannot be replaced: " + why();
            return;
        }
    }
    const std::string dir = directory_of(m_path);
    const size_t slash = m_path.find_last_of('/');
    m_temp = dir + "/." + (slash == std::string::npos ? m_path : m_path.substr(slash + 1)) + ".XXXXXX";
    m_fd = mkstemp(m_temp.data());
    if (m_fd < 0) {
        m_error = "cannot write in " + dir + ": " + why();
        m_temp.clear();
        return;
    }
    // mkstemp makes the file private; a recording is made to be shared, so it gets the usual
    // mode of a new file.
    const mode_t mask = umask(0);
    umask(mask);
    (void)!fchmod(m_fd, 0666 & ~mask);
}

RecordFile::~RecordFile() { discard(); }

void RecordFile::discard()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    if (!m_temp.empty())
        unlink(m_temp.c_str());
    m_temp.clear();
}

bool RecordFile::commit(const uint8_t* data, size_t size)
{
    if (m_fd < 0) {
        if (m_error.empty())
            m_error = m_path + ": the recording was already written";
        return false;
    }
    auto failed = [&](const std::string& step) {
        m_error = "cannot write " + m_path + ": " + (step.empty() ? "" : step + ": ") + why();
        discard();
        return false;
    };
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(m_fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return failed("");
        }
        done += static_cast<size_t>(n);
    }
    if (fsync(m_fd) != 0)
        return failed("fsync");
    const int fd = m_fd;
    m_fd = -1;
    if (close(fd) != 0)
        return failed("close");
    if (rename(m_temp.c_str(), m_path.c_str()) != 0)
        return failed("rename from " + m_temp);
    m_temp.clear();
    const int dfd = open(directory_of(m_path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);   // the rename itself survives a crash
        close(dfd);
    }
    return true;
}

}  // namespace display
