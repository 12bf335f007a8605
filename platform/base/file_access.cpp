// Link checks on the way to a written file, kind checks before a read, and whole-file writes.
#include "file_access.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "file_replacement.h"

namespace base {

namespace {
std::string why_not(int error) { return std::strerror(error); }
}  // namespace

Result<std::string> write_target(const std::string& path)
{
    std::string at = path;
    for (int hops = 0;; ++hops) {
        struct stat lst;
        // A failed lstat ends the walk as well, so a file that does not exist yet is a valid
        // target, including one that a link points to.
        if (lstat(at.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode))
            return at;
        if (lst.st_uid != geteuid() && lst.st_uid != 0)
            return Error{"not writing " + path + ": " + at + " is a symbolic link owned by another user (uid " +
                         std::to_string(lst.st_uid) + ")"};
        char link[PATH_MAX];
        // Links that point at each other would never end, so after 40 hops the comma expression
        // sets ELOOP and yields -1, sharing the error return below. One byte less than the buffer
        // is offered, and since readlink adds no terminator, n gives the length.
        ssize_t n = hops < 40 ? readlink(at.c_str(), link, sizeof link - 1) : (errno = ELOOP, -1);
        if (n < 0)
            return Error{"cannot write " + path + ": " + why_not(errno)};
        std::string next(link, static_cast<size_t>(n));
        // A relative link counts from the directory that holds it: /a/b pointing to c leads to
        // /a/c.
        at = next.starts_with('/') ? next : split_path(at).first + "/" + next;
    }
}

// On success the caller owns the descriptor and must close it; on failure nothing is left open.
Result<int> open_regular(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return Error{why_not(errno)};
    struct stat st;
    // Asking the open descriptor, not the path, means the file checked is the one that will be
    // read, even if the name changes meanwhile.
    const bool known = fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        // The message is built before close, which may change errno.
        Error why{!known ? why_not(errno) : S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a regular file"};
        close(fd);
        return why;
    }
    return fd;
}

Result<std::string> read_regular(const std::string& path, size_t max_bytes)
{
    const Result<int> opened = open_regular(path);
    if (!opened)
        return opened.error();
    const int fd = *opened;
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            Error why{why_not(errno)};
            close(fd);
            return why;
        }
        if (n == 0)
            break;
        bytes.append(chunk, static_cast<size_t>(n));
        // Checked after each chunk, so the text can pass the limit by at most 64 KiB before the
        // read is given up; a file of exactly max_bytes is accepted.
        if (bytes.size() > max_bytes) {
            close(fd);
            return Error{"it is larger than " + std::to_string(max_bytes >> 20) + " MiB"};
        }
    }
    close(fd);
    return bytes;
}

Result<void> replace_file(const std::string& path, std::string_view bytes, mode_t mode)
{
    const Result<std::string> target = write_target(path);
    if (!target)
        return target.error();
    struct stat st;
    // A failed stat is let through, because a missing file is simply created.
    if (stat(target->c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return Error{"not writing " + path + ": it is not a regular file"};
    // Splits the resolved target rather than path, so the new file is made where the links end.
    const auto [dir, name] = split_path(*target);
    Result<FileReplacement> next = FileReplacement::make(dir, name, ".");
    if (!next)
        return Error{"cannot write " + path + ": " + next.error().message};
    if (const Result<void> committed = next->commit(bytes, mode); !committed) {
        const std::string& step = next->failed_step();
        return Error{"cannot write " + path + ": " + (step.empty() ? "" : step + ": ") + committed.error().message};
    }
    return {};
}

mode_t shared_file_mode()
{
    // umask can only be read by setting it, so the old mask is put back at once. A mask of 022
    // gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace base
