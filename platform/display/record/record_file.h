// The recording's file: a temporary file beside the name asked for, made when the recording
// starts (so an unwritable place is known before the run), renamed onto that name only once
// every byte is on disk. A failed or abandoned recording leaves nothing under the name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "platform/base/error.h"
#include "platform/base/file_replacement.h"

namespace display {

class RecordFile {
public:
    // The temporary file for path, or why there can be none. It goes with the object unless
    // committed.
    static base::Result<RecordFile> make(std::string path);

    const std::string& path() const { return m_path; }

    // Writes the bytes, flushes them to disk and renames the file into place; an error when
    // any step fails (a full disk, a size limit, an I/O error).
    base::Result<void> commit(const uint8_t* data, size_t size);

private:
    RecordFile(std::string path, base::FileReplacement next) : m_path(std::move(path)), m_next(std::move(next)) {}

    std::string m_path;
    std::optional<base::FileReplacement> m_next;   // nullopt once committed
};

}  // namespace display
