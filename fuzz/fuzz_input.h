// Reading a fuzzer's bytes as a sequence of small decisions, and a private scratch directory.
#pragma once


#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tests/support/scratch_dir.h"

namespace fuzz {

class Input {
public:
    Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_pos >= m_size; }
    uint8_t byte() { return empty() ? 0 : m_data[m_pos++]; }
    // One of n choices (n > 0).
    size_t pick(size_t n) { return byte() % n; }
    // Up to max bytes, length first; NUL bytes become 'x' so the text is a C string.
    std::string text(size_t max)
    {
        size_t n = pick(max + 1);
        std::string s;
        while (n-- > 0 && !empty()) {
            const char c = static_cast<char>(byte());
            s += c ? c : 'x';
        }
        return s;
    }
    std::string_view rest()
    {
        std::string_view r(reinterpret_cast<const char*>(m_data) + m_pos, m_size - m_pos);
        m_pos = m_size;
        return r;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// A directory of this process's own, made once and removed at exit.
inline const std::string& scratch_dir()
{
    static const test_support::ScratchDir dir("tess-fuzz");
    return dir.path();
}

// A finding: libFuzzer keeps the input that got here.
[[noreturn]] inline void fail(const char* what)
{
    fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
