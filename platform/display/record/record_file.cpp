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

base::Result<RecordFile> RecordFile::make(std::string path)
{
    // Past a file-size limit the kernel would kill the process mid-write; as a failed write
    // the run ends with a message and the temporary file goes away.
    std::signal(SIGXFSZ, SIG_IGN);

    // Through the user's own links only, as every file named from outside is written.
    const base::Result<std::string> target = base::write_target(path);
    if (!target)
        return target.error();
    struct stat st;
    if (stat(target->c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            return base::Error{path + " is a directory"};
        if (access(target->c_str(), W_OK) != 0)
            return base::Error{path + " cannot be replaced: " + why(errno)};
    }
    const auto [dir, name] = base::split_path(*target);
    base::Result<base::FileReplacement> next = base::FileReplacement::make(dir, name, ".");
    if (!next)
        return base::Error{"cannot write in " + dir + ": " + next.error().message};
    return RecordFile(std::move(path), std::move(*next));
}

base::Result<void> RecordFile::commit(const uint8_t* data, size_t size)
{
    if (!m_next)
        return base::Error{m_path + ": the recording was already written"};
    // A recording is made to be shared: it gets the usual mode of a new file.
    const base::Result<void> written =
        m_next->commit(std::string_view(reinterpret_cast<const char*>(data), size), base::shared_file_mode());
    const std::string step = m_next->failed_step();
    m_next.reset();
    if (written)
        return {};
    return base::Error{"cannot write " + m_path + ": " + (step.empty() ? "" : step + ": ") + written.error().message};
}

}  // namespace display
