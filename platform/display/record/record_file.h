// The recording's file: a temporary file beside the name asked for, made when the recording
// starts (so an unwritable place is known before the run), renamed onto that name only once
// every byte is on disk. A failed or abandoned recording leaves nothing under the name.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace display {

class RecordFile {
public:
    explicit RecordFile(std::string path);   // on failure error() says why
    ~RecordFile();                           // removes the temporary file unless committed
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    const std::string& path() const { return m_path; }
    const std::string& error() const { return m_error; }

    // Writes the bytes, flushes them to disk and renames the file into place. False with
    // error() set when any step fails (a full disk, a size limit, an I/O error).
    bool commit(const uint8_t* data, size_t size);

private:
    void discard();

    std::string m_path;
    std::string m_temp;
    int m_fd = -1;
    std::string m_error;
};

}  // namespace display
