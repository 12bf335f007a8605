// Module-definition statements, one per line; EXPORTS takes the lines that follow it.
#include "def_parser.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <strings.h>

#include "diagnostics.h"

namespace rc {

namespace {

struct Word {
    std::string text;
    bool quoted = false;
};

// Splits a line into words; 'quoted' and "quoted" texts are one word; ';' starts a comment.
std::vector<Word> split(const std::string& line, const std::string& file, int line_no)
{
    std::vector<Word> words;
    size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == ';')
            break;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        Word w;
        if (c == '\'' || c == '"') {
            size_t close = line.find(c, i + 1);
            if (close == std::string::npos)
                throw Error(file, line_no, "unterminated quoted text");
            w.text = line.substr(i + 1, close - i - 1);
            w.quoted = true;
            i = close + 1;
        } else if (c == '@' || c == '=') {
            w.text = std::string(1, c);
            ++i;
        } else {
            size_t start = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != ';' &&
                   line[i] != '@' && line[i] != '=')
                ++i;
            w.text = line.substr(start, i - start);
        }
        words.push_back(std::move(w));
    }
    return words;
}

bool is(const Word& w, const char* keyword) { return !w.quoted && strcasecmp(w.text.c_str(), keyword) == 0; }

uint32_t number(const Word& w, const std::string& file, int line, uint32_t max, const char* what)
{
    const std::string& t = w.text;
    bool hex = t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
    std::string digits = hex ? t.substr(2) : t;
    if (w.quoted || digits.empty() ||
        digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos ||
        digits.size() > 8)
        throw Error(file, line, std::string("expected a number for ") + what + ", found '" + t + "'");
    unsigned long v = std::stoul(digits, nullptr, hex ? 16 : 10);
    if (v > max)
        throw Error(file, line, std::string(what) + " " + t + " is out of range (at most " + std::to_string(max) + ")");
    return static_cast<uint32_t>(v);
}

bool is_identifier(const std::string& s)
{
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_'))
        return false;
    return std::all_of(s.begin(), s.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Statements that matter to a linker of the era but not to this platform.
const char* const kIgnoredStatements[] = {"CODE", "DATA", "STUB", "PROTMODE", "REALMODE", "APPLOADER"};
const char* const kExportFlags[] = {"RESIDENTNAME", "NODATA", "PRIVATE", "NONAME"};

}  // namespace

ModuleDefinition parse_def(const std::string& text, const std::string& file)
{
    ModuleDefinition def;
    bool in_exports = false;
    bool have_name = false;
    int line_no = 0;
    size_t pos = 0;
    int name_line = 0;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++line_no;
        if (line_no == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        std::vector<Word> words = split(line, file, line_no);
        if (words.empty())
            continue;
        const Word& head = words[0];
        bool is_keyword_line = false;
        for (const char* kw : {"NAME", "LIBRARY", "DESCRIPTION", "EXETYPE", "HEAPSIZE", "STACKSIZE", "EXPORTS",
                               "IMPORTS", "SEGMENTS", "CODE", "DATA", "STUB", "PROTMODE", "REALMODE", "APPLOADER"})
            if (is(head, kw))
                is_keyword_line = true;
        if (in_exports && !is_keyword_line) {
            ExportDefinition ex;
            ex.name = head.text;
            ex.line = line_no;
            if (!is_identifier(ex.name))
                throw Error(file, line_no, "'" + ex.name + "' is not a valid export name");
            size_t i = 1;
            if (i < words.size() && words[i].text == "=") {
                throw Error(file, line_no, "internal names for exports are not supported");
            }
            if (i < words.size() && words[i].text == "@") {
                if (i + 1 >= words.size())
                    throw Error(file, line_no, "'@' without an ordinal");
                ex.ordinal = static_cast<uint16_t>(number(words[i + 1], file, line_no, 0xFFFF, "ordinal"));
                if (ex.ordinal == 0)
                    throw Error(file, line_no, "ordinal 0 is not allowed");
                i += 2;
            }
            for (; i < words.size(); ++i) {
                bool known = std::any_of(std::begin(kExportFlags), std::end(kExportFlags),
                                         [&](const char* f) { return is(words[i], f); });
                // An old-style parameter word count after the flags is accepted too.
                if (!known && words[i].text.find_first_not_of("0123456789") != std::string::npos)
                    throw Error(file, line_no, "unknown export option '" + words[i].text + "'");
            }
            for (const auto& other : def.exports) {
                if (strcasecmp(other.name.c_str(), ex.name.c_str()) == 0)
                    throw Error(file, line_no, "export '" + ex.name + "' listed twice");
                if (ex.ordinal && other.ordinal == ex.ordinal)
                    throw Error(file, line_no,
                                "ordinal " + std::to_string(ex.ordinal) + " already used by '" + other.name + "'");
            }
            def.exports.push_back(std::move(ex));
            continue;
        }
        in_exports = false;
        auto want_args = [&](size_t n) {
            if (words.size() < n + 1)
                throw Error(file, line_no, head.text + " needs a value");
        };
        if (is(head, "NAME")) {
            want_args(1);
            if (have_name)
                throw Error(file, line_no, "NAME given twice");
            def.name = words[1].text;
            have_name = true;
            name_line = line_no;
            // WINDOWAPI / NOTWINDOWCOMPAT and the like may follow; they change nothing here.
        } else if (is(head, "LIBRARY")) {
            throw Error(file, line_no, "a library module cannot be run as a task");
        } else if (is(head, "DESCRIPTION")) {
            want_args(1);
            if (!words[1].quoted)
                throw Error(file, line_no, "DESCRIPTION wants its text in quotes");
            def.description = words[1].text;
        } else if (is(head, "EXETYPE")) {
            want_args(1);
            if (!is(words[1], "WINDOWS"))
                throw Error(file, line_no, "unsupported EXETYPE '" + words[1].text + "'");
            def.exe_type = "WINDOWS";
        } else if (is(head, "HEAPSIZE")) {
            want_args(1);
            def.heap_size = static_cast<uint16_t>(number(words[1], file, line_no, 0xFFFF, "HEAPSIZE"));
        } else if (is(head, "STACKSIZE")) {
            want_args(1);
            def.stack_size = static_cast<uint16_t>(number(words[1], file, line_no, 0xFFFF, "STACKSIZE"));
        } else if (is(head, "EXPORTS")) {
            in_exports = true;
            if (words.size() > 1)
                throw Error(file, line_no, "exports go on the lines after EXPORTS");
        } else if (is(head, "IMPORTS") || is(head, "SEGMENTS")) {
            throw Error(file, line_no, head.text + " is not supported");
        } else if (std::any_of(std::begin(kIgnoredStatements), std::end(kIgnoredStatements),
                               [&](const char* s) { return is(head, s); })) {
            // accepted as documentation
        } else {
            throw Error(file, line_no, "unknown statement '" + head.text + "'");
        }
    }
    if (!have_name)
        throw Error(file, 1, "no NAME statement");
    if (def.name.empty() || def.name.size() > 255)
        throw Error(file, name_line, "bad module name");
    // Exports without an ordinal get the next free numbers, in file order.
    uint16_t next = 1;
    std::set<uint16_t> used;
    for (const auto& ex : def.exports)
        if (ex.ordinal)
            used.insert(ex.ordinal);
    for (auto& ex : def.exports) {
        if (ex.ordinal)
            continue;
        while (used.count(next))
            ++next;
        ex.ordinal = next;
        used.insert(next);
    }
    return def;
}

ModuleDefinition parse_def_file(const std::string& path) { return parse_def(read_file(path, path, 0), path); }

}  // namespace rc
