// The recording's file: checked at the start, replaced at the end.
#include "record_file.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/file_access.h"

namespace display {

namespace {

std::string why(int error) { return std::strerror(error); }

}  // namespace

RecordFile::RecordFile(std::string path) : m_path(std::move(path))
{
    // Past a file-size limit the kernel would kill the process mid-write; as a failed write
    // the run ends with a message and the temporary file goes away.
    std::signal(SIGXFSZ, SIG_IGN);

    // Through the user's own links only, as every file named from outside is written.
    const base::Result<std::string> target = base::write_target(m_path);
    if (!target) {
        m_error = target.error().message;
        return;
    }
    struct stat st;
    if (stat(target->c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            m_error = m_path + " is a directory";
            return;
        }
        if (access(target->c_str(), W_OK) != 0) {
            m_error = m_path + " cannot be replaced: " + why(errno);
            return;
        }
    }
    const auto [dir, name] = base::split_path(*target);
    base::Result<base::FileReplacement> next = base::FileReplacement::make(dir, name, ".");
    if (next)
        m_next = std::move(*next);
    else
        m_error = "cannot write in " + dir + ": " + next.error().message;
}

bool RecordFile::commit(const uint8_t* data, size_t size)
{
    if (!m_next) {
        if (m_error.empty())
            m_error = m_path + ": the recording was already written";
        return false;
    }
    // A recording is made to be shared: it gets the usual mode of a new file.
    const base::Result<void> written =
        m_next->commit(std::string_view(reinterpret_cast<const char*>(data), size), base::shared_file_mode());
    if (!written) {
        const std::string& step = m_next->failed_step();
        m_error = "cannot write " + m_path + ": " + (step.empty() ? "" : step + ": ") + written.error().message;
    }
    m_next.reset();
    return bool(written);
}

}  // namespace display
