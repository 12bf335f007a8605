// Profile-file parsing and byte-preserving edits.
#include "ini_document.h"

#include "platform/base/ansi.h"

namespace kernel {

namespace {

std::string_view trim(std::string_view s)
{
    size_t a = s.find_first_not_of(" \t");
    if (a == std::string_view::npos)
        return {};
    size_t b = s.find_last_not_of(" \t");
    return s.substr(a, b - a + 1);
}

bool blank(std::string_view s) { return trim(s).empty(); }

}  // namespace

IniDocument::IniDocument(std::string bytes) : m_bytes(std::move(bytes)) { parse(); }

void IniDocument::parse()
{
    m_lines.clear();
    size_t pos = 0;
    // A UTF-8 byte-order mark is kept in the bytes but is not part of the first line's text.
    if (m_bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        pos = 3;
    while (pos < m_bytes.size()) {
        size_t lf = m_bytes.find('\n', pos);
        size_t next = lf == std::string::npos ? m_bytes.size() : lf + 1;
        size_t end = lf == std::string::npos ? m_bytes.size() : lf;
        if (end > pos && m_bytes[end - 1] == '\r')
            --end;
        Line line{pos, end, next, Line::Kind::Other, {}, 0};
        std::string_view text(m_bytes.data() + pos, end - pos);
        std::string_view t = trim(text);
        if (!t.empty() && t[0] == '[') {
            size_t close = t.find(']');
            if (close != std::string_view::npos) {
                line.kind = Line::Kind::Section;
                line.name = std::string(trim(t.substr(1, close - 1)));
            }
        } else if (!t.empty() && t[0] != ';') {
            size_t eq = text.find('=');
            if (eq != std::string_view::npos) {
                line.kind = Line::Kind::Key;
                line.name = std::string(trim(text.substr(0, eq)));
                line.value_begin = pos + eq + 1;
            }
        }
        m_lines.push_back(std::move(line));
        pos = next;
    }
}

// A written line ends like the file's first line that ends in LF: CRLF or LF. A lone CR is no
// line end of its own (the reader only ends lines at LF), and a file without LF gets LF.
std::string IniDocument::eol() const
{
    for (const Line& l : m_lines)
        if (l.next > l.end && m_bytes[l.next - 1] == '\n')
            return l.next - l.end == 2 ? "\r\n" : "\n";
    return "\n";
}

// What the last line lacks before text can follow it. A trailing CR only needs its LF: a
// full line end after it would leave the CR inside that line's value.
std::string IniDocument::missing_line_end() const
{
    if (m_bytes.empty() || m_bytes.back() == '\n')
        return {};
    return m_bytes.back() == '\r' ? "\n" : eol();
}

std::vector<std::pair<size_t, size_t>> IniDocument::section_ranges(std::string_view section) const
{
    std::vector<std::pair<size_t, size_t>> ranges;
    std::string_view wanted = trim(section);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind != Line::Kind::Section || !base::ansi_equal_nocase(m_lines[i].name, wanted))
            continue;
        size_t j = i + 1;
        while (j < m_lines.size() && m_lines[j].kind != Line::Kind::Section)
            ++j;
        ranges.emplace_back(i, j);
    }
    return ranges;
}

std::optional<size_t> IniDocument::find_key(std::string_view section, std::string_view key) const
{
    std::string_view wanted = trim(key);
    for (auto [first, last] : section_ranges(section))
        for (size_t i = first + 1; i < last; ++i)
            if (m_lines[i].kind == Line::Kind::Key && base::ansi_equal_nocase(m_lines[i].name, wanted))
                return i;
    return std::nullopt;
}

std::optional<std::string> IniDocument::get(std::string_view section, std::string_view key) const
{
    auto hit = find_key(section, key);
    if (!hit)
        return std::nullopt;
    const Line& l = m_lines[*hit];
    std::string value(m_bytes, l.value_begin, l.end - l.value_begin);
    if (size_t nul = value.find('\0'); nul != std::string::npos)
        value.resize(nul);
    return value;
}

std::vector<std::string> IniDocument::keys(std::string_view section) const
{
    std::vector<std::string> out;
    for (auto [first, last] : section_ranges(section))
        for (size_t i = first + 1; i < last; ++i) {
            if (m_lines[i].kind != Line::Kind::Key)
                continue;
            bool seen = false;
            for (const auto& k : out)
                seen |= base::ansi_equal_nocase(k, m_lines[i].name);
            if (!seen)
                out.push_back(m_lines[i].name);
        }
    return out;
}

std::vector<std::string> IniDocument::sections() const
{
    std::vector<std::string> out;
    for (const Line& l : m_lines) {
        if (l.kind != Line::Kind::Section)
            continue;
        bool seen = false;
        for (const auto& s : out)
            seen |= base::ansi_equal_nocase(s, l.name);
        if (!seen)
            out.push_back(l.name);
    }
    return out;
}

bool IniDocument::set(std::string_view section, std::string_view key, std::string_view value)
{
    if (auto hit = find_key(section, key)) {
        const Line& l = m_lines[*hit];
        if (std::string_view(m_bytes).substr(l.value_begin, l.end - l.value_begin) == value)
            return false;
        m_bytes.replace(l.value_begin, l.end - l.value_begin, value);
        parse();
        return true;
    }
    const std::string nl = eol();
    std::string entry = std::string(trim(key)) + "=" + std::string(value) + nl;
    auto ranges = section_ranges(section);
    if (!ranges.empty()) {
        // At the end of the first such section, before the blank lines that separate it from
        // whatever follows.
        auto [first, last] = ranges.front();
        size_t after = first;
        for (size_t i = first + 1; i < last; ++i)
            if (!blank(std::string_view(m_bytes).substr(m_lines[i].begin, m_lines[i].end - m_lines[i].begin)))
                after = i;
        const Line& l = m_lines[after];
        if (l.next == m_bytes.size())
            entry = missing_line_end() + entry;
        m_bytes.insert(l.next, entry);
        parse();
        return true;
    }
    std::string block = missing_line_end();
    if (!m_lines.empty()) {
        const Line& last = m_lines.back();
        if (!blank(std::string_view(m_bytes).substr(last.begin, last.end - last.begin)))
            block += nl;   // one blank line between the old text and the new section
    }
    block += "[" + std::string(trim(section)) + "]" + nl + entry;
    m_bytes += block;
    parse();
    return true;
}

bool IniDocument::remove_key(std::string_view section, std::string_view key)
{
    bool changed = false;
    // Every occurrence goes, so that no duplicate shows through afterwards.
    while (auto hit = find_key(section, key)) {
        const Line& l = m_lines[*hit];
        m_bytes.erase(l.begin, l.next - l.begin);
        parse();
        changed = true;
    }
    return changed;
}

bool IniDocument::remove_section(std::string_view section)
{
    bool changed = false;
    while (true) {
        auto ranges = section_ranges(section);
        if (ranges.empty())
            return changed;
        auto [first, last] = ranges.front();
        size_t from = m_lines[first].begin;
        size_t to = last < m_lines.size() ? m_lines[last].begin : m_bytes.size();
        m_bytes.erase(from, to - from);
        parse();
        changed = true;
    }
}

}  // namespace kernel
