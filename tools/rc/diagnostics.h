// The compiler's one kind of failure: a message tied to a file and line, printed as FILE:LINE: what.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/base/printable.h"

namespace rc {

// The message quotes the script's own bytes, escaped so that they cannot upset the terminal.
class Error : public std::runtime_error {
public:
    Error(const std::string& file, int line, const std::string& message)
        : std::runtime_error(base::printable(file + ":" + std::to_string(line) + ": " + message)), m_file(file),
          m_line(line), m_message(message)
    {
    }
    const std::string& file() const { return m_file; }
    int line() const { return m_line; }
    const std::string& message() const { return m_message; }

private:
    std::string m_file;
    int m_line;
    std::string m_message;
};

constexpr size_t kMaxInputBytes = size_t{16} << 20;

// Reads a whole file; throws Error naming where the file was asked for when it cannot be read
// or is larger than kMaxInputBytes.
std::string read_file(const std::string& path, const std::string& asked_in, int asked_at);

}  // namespace rc
