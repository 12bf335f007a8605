// A new version of a file, written under a temporary name beside it and renamed over it only
// once every byte is on disk: a reader of the name sees the old file or the whole new one, and
// a crash leaves at worst the temporary file, which the next replacement of the file removes.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "error.h"

namespace base {

// The directory and the last name of a path: "." for a bare name, "/" for one in the root.
std::pair<std::string, std::string> split_path(const std::string& path);

class FileReplacement {
public:
    // Makes DIR/.BASE<tag>XXXXXX, mode 0600, after removing the user's ones of writers that
    // died before their rename. The error, when it cannot be made, is the system's reason alone.
    static Result<FileReplacement> make(const std::string& dir, const std::string& base, std::string_view tag);
    ~FileReplacement();   // removes the temporary file unless committed
    FileReplacement(FileReplacement&& other) noexcept;
    FileReplacement& operator=(FileReplacement&& other) noexcept;

    int fd() const { return m_fd; }   // the temporary file, for its owner

    // Writes the bytes, flushes them to disk, gives the file its mode, renames it over
    // DIR/BASE and flushes the directory. On failure the temporary file is gone, the error is
    // the system's reason alone and failed_step() says where.
    Result<void> commit(std::string_view bytes, mode_t mode);

    // "" (making or writing the file), "fsync", "chmod", "close" or "rename from TEMP".
    const std::string& failed_step() const { return m_step; }

private:
    FileReplacement(const std::string& dir, const std::string& base)
        : m_dir(dir), m_path((dir == "/" ? "" : dir) + "/" + base)
    {
    }
    void release();

    // Whether the failed step's text ends in the temporary file's name.
    enum class Naming : uint8_t { StepOnly, WithTemp };
    Error fail(const char* step, Naming naming = Naming::StepOnly);

    std::string m_dir;
    std::string m_path;
    std::string m_temp;
    int m_fd = -1;
    int m_hold = -1;   // the temporary file's lock, which says its writer lives
    std::string m_step;
};

}  // namespace base
