// A profile file held as its exact bytes: lookups by section and key, and edits that touch only
// the line they change.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kernel {

// Reading rules: a section starts at a line whose first non-blank is '[' and that has a ']';
// its name is the trimmed text between them. In a section, a line with '=' is a key line: the
// key is the trimmed text before the first '=', the value every byte after it up to the line
// end (a CR before the LF is not part of it; the value is cut at a NUL byte). Other lines
// (comments, junk, lines without '=') are kept and ignored. Names compare without case
// (Windows-1252). Duplicates: sections of the same name are searched in file order and the
// first key found wins, for reading and for replacing.
class IniDocument {
public:
    explicit IniDocument(std::string bytes = {});

    const std::string& bytes() const { return m_bytes; }

    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    std::vector<std::string> keys(std::string_view section) const;   // first spelling of each, file order
    std::vector<std::string> sections() const;

    // Each returns true when the bytes changed.
    bool set(std::string_view section, std::string_view key, std::string_view value);
    bool remove_key(std::string_view section, std::string_view key);
    bool remove_section(std::string_view section);

private:
    struct Line {
        size_t begin;   // first byte of the line
        size_t end;     // end of its text (before CR LF / LF)
        size_t next;    // first byte of the next line
        enum class Kind { Other, Section, Key } kind;
        std::string name;   // section name or key, trimmed
        size_t value_begin; // for keys: first byte after '='
    };
    struct KeyHit {
        size_t line;
    };

    void parse();
    std::string eol() const;
    std::string missing_line_end() const;
    // Lines [first, last) of each section with this name: the header's index and the end.
    std::vector<std::pair<size_t, size_t>> section_ranges(std::string_view section) const;
    std::optional<size_t> find_key(std::string_view section, std::string_view key) const;

    std::string m_bytes;
    std::vector<Line> m_lines;
};

}  // namespace kernel
