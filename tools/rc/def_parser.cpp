// Module-definition statements, one per line and one handler each; EXPORTS takes the lines that
// follow it.
#include "def_parser.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <strings.h>

#include "diagnostics.h"

namespace rc {

namespace {

// Turns module-definition text into a ModuleDefinition, one line at a time. parse_def splits a
// line into words, looks the first one up in kStatements and calls its handler, which writes into
// the shared DefParser. While in_exports is set, a line that starts with no known keyword goes to
// add_export instead, and the next statement ends the list. Missing ordinals are filled in after
// the last line, since a later line may still claim a number. The first error throws and abandons
// the whole parse.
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
            // The text ends at the same kind of quote that opened it, so "it's" in double quotes
            // stays whole; there is no escape for the quote itself.
            size_t close = line.find(c, i + 1);
            if (close == std::string::npos)
                throw Error(file, line_no, "unterminated quoted text");
            w.text = line.substr(i + 1, close - i - 1);
            w.quoted = true;
            i = close + 1;
        } else if (c == '@' || c == '=') {
            // These two are words of their own even without spaces around them: Foo@3 splits into
            // Foo, @ and 3, which is what add_export expects.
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

// Quoted words match no keyword, so an export whose name is also a statement, such as Data, can
// still be listed by quoting it.
bool is(const Word& w, const char* keyword) { return !w.quoted && strcasecmp(w.text.c_str(), keyword) == 0; }

uint32_t number(const Word& w, const std::string& file, int line, uint32_t max, const char* what)
{
    const std::string& t = w.text;
    // A bare 0x is too short to count as hex, and is then refused because x is not a decimal
    // digit. A leading zero alone does not change the base: 010 is ten.
    bool hex = t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X');
    std::string digits = hex ? t.substr(2) : t;
    // The digits are checked first because stoul would accept signs and trailing text. Eight
    // digits at most keep the value within 32 bits, FFFFFFFF being the largest, so the range test
    // below sees the true number.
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

using Words = std::vector<Word>;

// The state of one file's parse: what has been read so far and where.
struct DefParser {
    // A reference, so the file name passed to parse_def must outlive the parser.
    const std::string& file;
    ModuleDefinition def;
    // Counted from 1 and raised before a line is split; fail() reports this line.
    int line = 0;
    bool in_exports = false;   // the lines after EXPORTS, up to the next statement
    int name_line = 0;         // 0 until NAME has been read

    [[noreturn]] void fail(const std::string& message) const { throw Error(file, line, message); }
    // At least count words after the statement's keyword.
    void want_values(const Words& words, size_t count) const
    {
        // words[0] is the keyword, hence the extra one. Handlers call this before they touch
        // words[1].
        if (words.size() < count + 1)
            fail(words[0].text + " needs a value");
    }
};

void on_name(DefParser& p, const Words& words)
{
    p.want_values(words, 1);
    // Lines count from 1, so a nonzero name_line also serves as the mark that NAME was seen.
    if (p.name_line)
        p.fail("NAME given twice");
    // WINDOWAPI / NOTWINDOWCOMPAT and the like may follow; they change nothing here.
    p.def.name = words[1].text;
    p.name_line = p.line;
}

void on_library(DefParser& p, const Words&) { p.fail("a library module cannot be run as a task"); }

void on_description(DefParser& p, const Words& words)
{
    p.want_values(words, 1);
    // An empty quoted text is accepted; a repeated DESCRIPTION replaces the earlier one.
    if (!words[1].quoted)
        p.fail("DESCRIPTION wants its text in quotes");
    p.def.description = words[1].text;
}

void on_exetype(DefParser& p, const Words& words)
{
    p.want_values(words, 1);
    if (!is(words[1], "WINDOWS"))
        p.fail("unsupported EXETYPE '" + words[1].text + "'");
    p.def.exe_type = "WINDOWS";
}

void on_heapsize(DefParser& p, const Words& words)
{
    p.want_values(words, 1);
    // The limit of 0xFFFF passed to number() is what makes the narrowing cast lossless; the same
    // holds for STACKSIZE and ordinals.
    p.def.heap_size = static_cast<uint16_t>(number(words[1], p.file, p.line, 0xFFFF, "HEAPSIZE"));
}

void on_stacksize(DefParser& p, const Words& words)
{
    p.want_values(words, 1);
    p.def.stack_size = static_cast<uint16_t>(number(words[1], p.file, p.line, 0xFFFF, "STACKSIZE"));
}

void on_exports(DefParser& p, const Words& words)
{
    if (words.size() > 1)
        p.fail("exports go on the lines after EXPORTS");
    // parse_def clears this flag just before it calls a handler, so setting it here lasts until
    // the next statement.
    p.in_exports = true;
}

void on_unsupported(DefParser& p, const Words& words) { p.fail(words[0].text + " is not supported"); }

// Statements that matter to a linker of the era but not to this platform.
void on_ignored(DefParser&, const Words&) {}

// PROFILESECRET section key: a profile entry whose value the platform keeps out of the trace
// and whose file it keeps private.
void on_profile_secret(DefParser& p, const Words& words)
{
    // Exactly two values, so a section or key containing spaces has to be quoted.
    if (words.size() != 3 || words[1].text.empty() || words[2].text.empty())
        p.fail("PROFILESECRET wants a section and a key");
    p.def.profile_secrets.push_back({words[1].text, words[2].text});
}

struct Statement {
    const char* keyword;
    void (*handle)(DefParser&, const Words&);
};

// Ignored statements need an entry too: without one they would be reported as unknown, or taken
// for an export name inside an EXPORTS list.
const Statement kStatements[] = {
    {"NAME", on_name},         {"LIBRARY", on_library},     {"DESCRIPTION", on_description},
    {"EXETYPE", on_exetype},   {"HEAPSIZE", on_heapsize},   {"STACKSIZE", on_stacksize},
    {"EXPORTS", on_exports},   {"IMPORTS", on_unsupported}, {"SEGMENTS", on_unsupported},
    {"CODE", on_ignored},      {"DATA", on_ignored},        {"STUB", on_ignored},
    {"PROTMODE", on_ignored},  {"REALMODE", on_ignored},    {"APPLOADER", on_ignored},
    {"PROFILESECRET", on_profile_secret},
};

// nullptr means the word is no keyword; parse_def then decides between an export line and an
// error.
const Statement* statement_of(const Word& head)
{
    for (const Statement& s : kStatements)
        if (is(head, s.keyword))
            return &s;
    return nullptr;
}

// These are accepted but not stored in the ExportDefinition.
const char* const kExportFlags[] = {"RESIDENTNAME", "NODATA", "PRIVATE", "NONAME"};

// A line after EXPORTS: NAME [@ordinal] [flags...] [word count].
void add_export(DefParser& p, const Words& words)
{
    ExportDefinition ex;
    ex.name = words[0].text;
    ex.line = p.line;
    if (!is_identifier(ex.name))
        p.fail("'" + ex.name + "' is not a valid export name");
    // i walks the optional parts in their fixed order: the ordinal must come directly after the
    // name, and whatever remains is read as flags or a word count.
    size_t i = 1;
    if (i < words.size() && words[i].text == "=")
        p.fail("internal names for exports are not supported");
    if (i < words.size() && words[i].text == "@") {
        if (i + 1 >= words.size())
            p.fail("'@' without an ordinal");
        ex.ordinal = static_cast<uint16_t>(number(words[i + 1], p.file, p.line, 0xFFFF, "ordinal"));
        // Zero is how ExportDefinition marks an ordinal not yet given, so it cannot be a real one.
        if (ex.ordinal == 0)
            p.fail("ordinal 0 is not allowed");
        i += 2;
    }
    for (; i < words.size(); ++i) {
        bool known = std::any_of(std::begin(kExportFlags), std::end(kExportFlags),
                                 [&](const char* f) { return is(words[i], f); });
        // An old-style parameter word count after the flags is accepted too.
        if (!known && words[i].text.find_first_not_of("0123456789") != std::string::npos)
            p.fail("unknown export option '" + words[i].text + "'");
    }
    // Names clash regardless of case. Ordinals are compared only when this line gives one, so
    // several exports may wait for a number.
    for (const auto& other : p.def.exports) {
        if (strcasecmp(other.name.c_str(), ex.name.c_str()) == 0)
            p.fail("export '" + ex.name + "' listed twice");
        if (ex.ordinal && other.ordinal == ex.ordinal)
            p.fail("ordinal " + std::to_string(ex.ordinal) + " already used by '" + other.name + "'");
    }
    p.def.exports.push_back(std::move(ex));
}

// Exports without an ordinal get the next free numbers, in file order.
void number_exports(std::vector<ExportDefinition>& exports)
{
    // Explicit ordinals are collected first so that automatic ones step around them: for A, B @1,
    // C the set starts as {1}, A gets 2 and C gets 3.
    uint16_t next = 1;
    std::set<uint16_t> used;
    for (const auto& ex : exports)
        if (ex.ordinal)
            used.insert(ex.ordinal);
    for (auto& ex : exports) {
        if (ex.ordinal)
            continue;
        while (used.count(next))
            ++next;
        ex.ordinal = next;
        used.insert(next);
    }
}

}  // namespace

ModuleDefinition parse_def(const std::string& text, const std::string& file)
{
    DefParser p{file, {}};
    size_t pos = 0;
    // The <= lets the text after the last newline be handled as a line, even when empty; pos then
    // becomes size + 1 and the loop ends. A carriage return before the newline is white space to
    // split().
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        ++p.line;
        // A UTF-8 byte order mark would otherwise stick to the first word and hide its keyword.
        if (p.line == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0)
            line.erase(0, 3);
        const Words words = split(line, file, p.line);
        if (words.empty())
            continue;
        const Statement* statement = statement_of(words[0]);
        if (p.in_exports && !statement) {
            add_export(p, words);
            continue;
        }
        // Must come before the handler runs, or it would undo what on_exports sets.
        p.in_exports = false;
        if (!statement)
            p.fail("unknown statement '" + words[0].text + "'");
        statement->handle(p, words);
    }
    if (!p.name_line)
        throw Error(file, 1, "no NAME statement");
    // on_name stores the name unchecked, so an empty quoted one is caught here and reported at the
    // NAME line.
    if (p.def.name.empty() || p.def.name.size() > 255)
        throw Error(file, p.name_line, "bad module name");
    number_exports(p.def.exports);
    return p.def;
}

ModuleDefinition parse_def_file(const std::string& path) { return parse_def(read_file(path, path, 0), path); }

}  // namespace rc
