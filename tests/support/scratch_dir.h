// A private temporary directory, removed with all it holds when its owner goes. Header-only and
// free of the test framework, so benchmarks and fuzz targets take it too.
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace test_support {

class ScratchDir {
public:
    // "PREFIX-XXXXXX" in the system's temporary directory. Throws when it cannot be made: a
    // fallback to a directory that is there already would be removed along with it.
    explicit ScratchDir(const std::string& prefix)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make a temporary directory: " + std::string(std::strerror(errno)));
        m_path = pattern;
    }
    ~ScratchDir()
    {
        if (m_kept)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

    // Leaves the directory in place when TESS_KEEP_RUNS is set, for a look after the test.
    void keep_when_asked() { m_kept = std::getenv("TESS_KEEP_RUNS") != nullptr; }

private:
    std::string m_path;
    bool m_kept = false;
};

}  // namespace test_support
