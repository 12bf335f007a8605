// Profile files on disk: bounded reads of regular files only, and the checked, locked, atomic
// replace that every write ends in.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

#include "platform/base/error.h"

namespace kernel {

// Settings files are a few hundred bytes; anything beyond this is no profile (or /dev/zero).
constexpr size_t kMaxProfileBytes = size_t(1) << 20;

// The bytes of a profile file for reading. A missing file reads as empty; so does one that is
// not a regular file, is larger than kMaxProfileBytes or cannot be read, and that is said once
// on stderr. Never blocks (a FIFO is refused, not opened for a writer to come).
std::string read_profile_file(const std::string& path);

// Where a write to path lands: the target of a symbolic link the user owns (a link of anyone
// else is refused), as a canonical path, so that every name of one file finds one pending copy.
// Its lock lives beside the name given (lock_dir, canonical, and lock_base): a link must not
// make us create files wherever it points.
struct ProfileTarget {
    std::string path;
    std::string dir;
    std::string base;
    std::string lock_dir;
    std::string lock_base;
};
base::Result<ProfileTarget> profile_target(const std::string& path);

// Whether a directory may hold settings: fine when only the user (its owner, or a group of the
// user alone) can write to it, or it is root's. Otherwise others could plant links or lock
// files in it, and the error says why alone ("can be written by other users (mode 1777)",
// "belongs to another user (uid 1001)").
base::Result<void> check_private_directory(const std::string& dir);

// A profile file held for writing: its lock taken (a bounded wait), its place checked, stale
// temporary files of earlier crashed writers removed, its bytes read. The lock is held until
// the object goes, so one replace can carry any number of changes.
class LockedProfile {
public:
    // An error, the line saying why, when the file cannot be written.
    static base::Result<LockedProfile> open(const ProfileTarget& target);
    LockedProfile(LockedProfile&& other) noexcept;
    LockedProfile& operator=(LockedProfile&& other) noexcept;
    ~LockedProfile();

    const std::string& path() const { return m_target.path; }
    std::string take_bytes() { return std::move(m_bytes); }

    // Writes a temporary file (mode 0600 while it holds the text), flushes it and renames it
    // over the file. The file keeps its owner and mode; when it holds the stored password,
    // group and others lose all access. When that fails the old file is untouched.
    base::Result<void> replace(const std::string& bytes, bool holds_password);

private:
    LockedProfile() = default;

    ProfileTarget m_target;
    int m_lock_fd = -1;
    bool m_exists = false;
    mode_t m_mode = 0600;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
    std::string m_bytes;
};

}  // namespace kernel
