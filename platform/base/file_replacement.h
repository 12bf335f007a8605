// A new version of a file, written under a temporary name beside it and renamed over it only
// once every byte is on disk: a reader of the name sees the old file or the whole new one, and
// a crash leaves at worst the temporary file.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace base {

// The directory and the last name of a path: "." for a bare name, "/" for one in the root.
std::pair<std::string, std::string> split_path(const std::string& path);

class FileReplacement {
public:
    // Makes DIR/.BASE<tag>XXXXXX, mode 0600; ok() is false, and error() says why, when it
    // cannot be made.
    FileReplacement(const std::string& dir, const std::string& base, std::string_view tag);
    ~FileReplacement();   // removes the temporary file unless committed
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    bool ok() const { return m_fd >= 0; }
    int fd() const { return m_fd; }   // the temporary file, for its owner

    // Writes the bytes, flushes them to disk, gives the file its mode, renames it over
    // DIR/BASE and flushes the directory. On failure the temporary file is gone and
    // failed_step() and error() say where and why.
    bool commit(std::string_view bytes, mode_t mode);

    // "" (making or writing the file), "fsync", "chmod", "close" or "rename from TEMP".
    const std::string& failed_step() const { return m_step; }
    int error() const { return m_error; }   // errno of the failed step

private:
    // Whether the failed step's text ends in the temporary file's name.
    enum class Naming : uint8_t { StepOnly, WithTemp };
    bool fail(const char* step, Naming naming = Naming::StepOnly);

    std::string m_dir;
    std::string m_path;
    std::string m_temp;
    int m_fd = -1;
    std::string m_step;
    int m_error = 0;
};

}  // namespace base
