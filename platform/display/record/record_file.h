// The recording's file: a temporary file beside the name asked for, made when the recording
// starts (so an unwritable place is known before the run), renamed onto that name only once
// every byte is on disk. A failed or abandoned recording leaves nothing under the name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/base/file_replacement.h"

namespace display {

class RecordFile {
public:
    // On failure error() says why. The temporary file goes with the object unless committed.
    explicit RecordFile(std::string path);
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    const std::string& path() const { return m_path; }
    const std::string& error() const { return m_error; }

    // Writes the bytes, flushes them to disk and renames the file into place. False with
    // error() set when any step fails (a full disk, a size limit, an I/O error).
    bool commit(const uint8_t* data, size_t size);

private:
    std::string m_path;
    std::optional<base::FileReplacement> m_next;
    std::string m_error;
};

}  // namespace display
