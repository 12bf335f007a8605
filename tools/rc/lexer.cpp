// Resource-script lexer with its preprocessor; text is turned into Windows-1252 as it is read.
#include "lexer.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <set>
#include <strings.h>

#include "diagnostics.h"
#include "platform/base/cp1252.h"

namespace rc {

// Turns script text into one flat token list, running the preprocessor in the same pass. One Lexer
// reads the top file, and lex_file is entered again through handle_directive for an #include, so
// macros and output are shared by the spliced files, while line numbers, open conditionals and the
// code page belong to one file. Identifiers go through emit, which replaces macros, and every
// script token ends up in push, which enforces the size limit. The first problem throws an Error
// with file and line, so callers get the full list closed by an End token or nothing.
bool Token::is_word(const char* word) const
{
    return kind == Kind::Ident && strcasecmp(text.c_str(), word) == 0;
}

namespace {

// Headers whose constants the compiler knows already: including them is accepted and skipped.
const std::set<std::string> kBuiltinHeaders = {"windows.h", "winuser.h", "windef.h", "winkernel.h", "wingdi.h"};

// Keeps the trailing slash so that a relative name can be appended directly: "res/app.rc" gives
// "res/", and a bare "app.rc" gives an empty string, which means the current directory.
std::string directory_of(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

class Lexer {
public:
    std::vector<Token> run(const std::string& text, const std::string& file, bool at_line_start = true)
    {
        lex_file(text, file, at_line_start);
        // The End token bypasses push, so it is added even when the list is exactly at kMaxTokens.
        // The parser stops on it instead of checking for the end of the vector.
        Token end;
        end.file = file;
        end.line = m_last_line;
        m_out.push_back(end);
        // m_out is a member, so without the explicit move the return would copy the whole list.
        return std::move(m_out);
    }

private:
    // One open #if, #ifdef or #ifndef. lex_file keeps them as a stack and asks only the innermost,
    // which is enough because a branch is never active inside a skipped one.
    struct Conditional {
        bool active;        // this branch's tokens are kept
        bool parent_active;
        // Makes a second #else in the same block an error instead of another flip.
        bool seen_else;
        int line;
    };

    // A file that includes itself ends here with an error instead of recursing until the stack
    // runs out. The top file is at depth 0, so 16 includes may be nested below it.
    static constexpr int kMaxIncludeDepth = 16;
    // Bodies are kept as written and expanded where used, so defines that double each other
    // cost nothing until used; a use that grows past these bounds is an error at its line.
    static constexpr size_t kMaxTokens = size_t{1} << 18;
    // Bounds the recursion of expand, which calls itself for each macro inside a macro.
    static constexpr size_t kMaxMacroDepth = 64;

    // Names are case-sensitive, and bodies are stored without an End token. The nodes of a
    // std::map do not move, so expand can hold references to keys and bodies while it recurses.
    std::map<std::string, std::vector<Token>, std::less<>> m_defines;
    // Views of keys in m_defines. They stay valid because no #define or #undef is handled during
    // an expansion.
    std::vector<std::string_view> m_expanding;   // macros being expanded, innermost last
    std::vector<Token> m_out;
    int m_last_line = 1;
    int m_include_depth = 0;

    void lex_file(const std::string& raw, const std::string& file, bool at_line_start = true)
    {
        std::string text = raw;
        if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
            text.erase(0, 3);
        int code_page = 1252;
        // Also local, so a conditional has to be closed in the file that opened it.
        std::vector<Conditional> conds;
        int line = 1;
        size_t i = 0;
        // Holds until the first token of a line, so a '#' starts a directive only if nothing but
        // blanks and comments stands before it.
        bool line_start = at_line_start;
        auto active = [&] { return conds.empty() || conds.back().active; };

        while (i < text.size()) {
            char c = text[i];
            if (c == '\n') {
                ++line;
                ++i;
                line_start = true;
                continue;
            }
            // '\r' counts as a blank, so CRLF files give the same tokens as LF files.
            if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
                ++i;
                continue;
            }
            // Stops on the newline, not after it, so that the newline branch above counts the
            // line.
            if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
                while (i < text.size() && text[i] != '\n')
                    ++i;
                continue;
            }
            if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
                int start = line;
                size_t close = text.find("*/", i + 2);
                if (close == std::string::npos)
                    throw Error(file, start, "unterminated comment");
                // i jumps over the comment, so its newlines are counted here; otherwise every
                // later token in the file would carry too small a line number.
                for (size_t k = i; k < close; ++k)
                    if (text[k] == '\n')
                        ++line;
                i = close + 2;
                continue;
            }
            if (c == '#' && line_start) {
                size_t end = text.find('\n', i);
                if (end == std::string::npos)
                    end = text.size();
                std::string directive = text.substr(i + 1, end - i - 1);
                if (!directive.empty() && directive.back() == '\r')
                    directive.pop_back();
                handle_directive(directive, file, line, code_page, conds);
                // Leaves i on the newline, so the line number goes up only after the directive has
                // been handled under its own.
                i = end;
                continue;
            }
            line_start = false;
            if (!active()) {
                // Nothing in a skipped branch is checked, but its strings are passed over whole,
                // so that "/*" or "//" inside one opens no comment.
                if (c == '"')
                    skip_string(text, i);
                else
                    ++i;
                continue;
            }
            Token tok;
            tok.file = file;
            tok.line = line;
            m_last_line = line;
            if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
                size_t start = i;
                while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
                    ++i;
                tok.kind = Token::Kind::Ident;
                tok.text = text.substr(start, i - start);
                emit(std::move(tok));
            } else if (std::isdigit(static_cast<unsigned char>(c))) {
                tok.kind = Token::Kind::Number;
                tok.number = lex_number(text, i, file, line);
                push(std::move(tok));
            } else if (c == '"') {
                tok.kind = Token::Kind::String;
                tok.text = lex_string(text, i, file, line, code_page);
                push(std::move(tok));
            } else if (std::string_view(",|{}()-+~&!").find(c) != std::string_view::npos) {
                tok.kind = Token::Kind::Punct;
                tok.text = std::string(1, c);
                ++i;
                push(std::move(tok));
            } else {
                char shown[32];
                // Control and non-ASCII bytes are shown in hexadecimal to keep the message
                // printable.
                if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                    std::snprintf(shown, sizeof shown, "byte 0x%02X", static_cast<unsigned char>(c));
                else
                    std::snprintf(shown, sizeof shown, "character '%c'", c);
                throw Error(file, line, std::string("unexpected ") + shown);
            }
        }
        if (!conds.empty())
            throw Error(file, conds.back().line, "#if without #endif");
    }

    // Object-like macros only, expanded where they are used: every token of an expansion
    // stands at the use's line. A macro that reaches itself is an error, not a loop.
    void emit(Token tok)
    {
        if (tok.kind == Token::Kind::Ident)
            if (auto it = m_defines.find(tok.text); it != m_defines.end()) {
                expand(tok, it->first, it->second);
                return;
            }
        push(std::move(tok));
    }

    void expand(const Token& use, std::string_view name, const std::vector<Token>& body)
    {
        // With A defined as B and B as A, a use of A stacks A, then B, and fails when the body of
        // B names A again.
        for (std::string_view outer : m_expanding)
            if (outer == name)
                throw Error(use.file, use.line, "macro '" + std::string(name) + "' expands into itself");
        if (m_expanding.size() >= kMaxMacroDepth)
            throw Error(use.file, use.line, "macros nested more than " + std::to_string(kMaxMacroDepth) + " deep");
        m_expanding.push_back(name);
        for (const Token& t : body) {
            // Inner names are looked up at the time of use, so a body may name a macro that is
            // defined after it, and a later redefinition takes effect.
            if (t.kind == Token::Kind::Ident)
                if (auto it = m_defines.find(t.text); it != m_defines.end()) {
                    // Passes the original use down, so that tokens and errors at any depth point
                    // to the script line and not to a #define.
                    expand(use, it->first, it->second);
                    continue;
                }
            Token copy = t;
            copy.file = use.file;
            copy.line = use.line;
            push(std::move(copy));
        }
        m_expanding.pop_back();
    }

    void push(Token tok)
    {
        // Tested before adding, so the list never holds more than 262144 script tokens. During an
        // expansion the message names the outermost macro, the one that stands in the script at
        // that line.
        if (m_out.size() >= kMaxTokens)
            throw Error(tok.file, tok.line,
                        m_expanding.empty() ? "the script has more than " + std::to_string(kMaxTokens) + " tokens"
                                            : "macro '" + std::string(m_expanding.front()) + "' grows the script past " +
                                                  std::to_string(kMaxTokens) + " tokens");
        m_out.push_back(std::move(tok));
    }

    // Reads an unsigned 32-bit value at i and leaves i behind its suffix. A leading zero does not
    // mean octal: 010 is 10. A minus sign is a separate token that the parser applies.
    static uint32_t lex_number(const std::string& text, size_t& i, const std::string& file, int line)
    {
        size_t start = i;
        uint64_t value = 0;
        bool hex = text[i] == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X');
        if (hex) {
            i += 2;
            size_t digits = i;
            while (i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i]))) {
                int d = std::isdigit(static_cast<unsigned char>(text[i])) ? text[i] - '0'
                                                                          : (std::tolower(text[i]) - 'a' + 10);
                value = value * 16 + static_cast<uint64_t>(d);
                // Tested at every digit, so the 64-bit value cannot overflow however long the
                // number is: it is at most 0xFFFFFFFF before a step and below 2^36 after it.
                if (value > 0xFFFFFFFFull)
                    throw Error(file, line, "number too large");
                ++i;
            }
            if (i == digits)
                throw Error(file, line, "hexadecimal number without digits");
        } else {
            while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
                value = value * 10 + static_cast<uint64_t>(text[i] - '0');
                if (value > 0xFFFFFFFFull)
                    throw Error(file, line, "number too large");
                ++i;
            }
        }
        // L and U suffixes are accepted in any number and order and change nothing, since every
        // value is 32 bits wide.
        while (i < text.size() && (text[i] == 'L' || text[i] == 'l' || text[i] == 'U' || text[i] == 'u'))
            ++i;
        // Without this test 12ab would become the number 12 and the identifier ab; it fails
        // instead with "malformed number '12a'".
        if (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
            throw Error(file, line, "malformed number '" + text.substr(start, i + 1 - start) + "'");
        return static_cast<uint32_t>(value);
    }

    static std::string lex_string(const std::string& text, size_t& i, const std::string& file, int& line,
                                  int code_page)
    {
        int start_line = line;
        std::string out;
        ++i;   // opening quote
        while (true) {
            if (i >= text.size() || text[i] == '\n')
                throw Error(file, start_line, "unterminated string");
            char c = text[i];
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {   // "" stands for one quote
                    out += '"';
                    i += 2;
                    continue;
                }
                ++i;
                return out;
            }
            if (c == '\\') {
                out += lex_escape(text, i, file, line);
                continue;
            }
            unsigned char byte = static_cast<unsigned char>(c);
            if (byte < 0x80 || code_page == 1252) {
                out += c;
                ++i;
                continue;
            }
            auto cp = base::decode_utf8_at(text, i);
            if (!cp)
                throw Error(file, line, "malformed UTF-8 in string");
            auto ansi = base::cp1252_from_unicode(*cp);
            if (!ansi) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "character U+%04X has no Windows-1252 form", unsigned(*cp));
                throw Error(file, line, buf);
            }
            out += static_cast<char>(*ansi);
        }
    }

    // Up to the closing quote or the end of the line, whichever comes first.
    static void skip_string(const std::string& text, size_t& i)
    {
        // Follows the quote and backslash rules of lex_string but throws nothing. A newline is
        // left unread, so that lex_file still counts the line.
        for (++i; i < text.size() && text[i] != '\n'; ++i) {
            if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] != '\n')
                ++i;
            else if (text[i] == '"' && !(i + 1 < text.size() && text[i + 1] == '"'))
                break;
            else if (text[i] == '"')
                ++i;   // "" is a quote inside the string
        }
        if (i < text.size() && text[i] == '"')
            ++i;
    }

    // Returns the one byte an escape stands for and leaves i behind it. The byte enters the string
    // as it is, whatever the code page: \x80 is the Windows-1252 byte 0x80 in a UTF-8 file too.
    static char lex_escape(const std::string& text, size_t& i, const std::string& file, int line)
    {
        ++i;   // backslash
        if (i >= text.size())
            throw Error(file, line, "unterminated string");
        char c = text[i++];
        switch (c) {
        case 'n': return '\n';
        case 't': return '\t';
        case 'r': return '\r';
        case 'a': return '\a';
        case '\\': return '\\';
        case '"': return '"';
        case '\'': return '\'';
        case 'x': case 'X': {
            int value = 0, digits = 0;
            // Takes two digits at most, so \x414 is the byte 0x41 followed by the character 4.
            while (digits < 2 && i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i]))) {
                char d = text[i++];
                value = value * 16 + (std::isdigit(static_cast<unsigned char>(d)) ? d - '0' : std::tolower(d) - 'a' + 10);
                ++digits;
            }
            if (digits == 0)
                throw Error(file, line, "\\x without hexadecimal digits");
            return static_cast<char>(value);
        }
        default:
            if (c >= '0' && c <= '7') {
                // \101 is 1*64 + 0*8 + 1 = 65, the letter A. Three digits can exceed a byte, hence
                // the check below: \400 is 256 and fails.
                int value = c - '0', digits = 1;
                while (digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7') {
                    value = value * 8 + (text[i++] - '0');
                    ++digits;
                }
                if (value > 0xFF)
                    throw Error(file, line, "octal escape beyond one byte");
                return static_cast<char>(value);
            }
            throw Error(file, line, std::string("unknown escape '\\") + c + "'");
        }
    }

    // Receives the line after its '#', without the line end. code_page and conds belong to the
    // calling lex_file and are changed in place. Conditionals are handled first because they must
    // be tracked in skipped branches too, or an inner #endif would close the outer block.
    void handle_directive(const std::string& directive, const std::string& file, int line, int& code_page,
                          std::vector<Conditional>& conds)
    {
        size_t p = directive.find_first_not_of(" \t");
        if (p == std::string::npos)
            return;   // a lone '#'
        size_t q = directive.find_first_of(" \t(", p);
        std::string name = directive.substr(p, q == std::string::npos ? std::string::npos : q - p);
        std::string rest = q == std::string::npos ? std::string() : directive.substr(q);
        auto trim = [](std::string s) {
            size_t a = s.find_first_not_of(" \t");
            size_t b = s.find_last_not_of(" \t");
            return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
        };
        rest = trim(rest);
        // Comments after a directive's argument are not part of it.
        if (size_t c = rest.find("//"); c != std::string::npos)
            rest = trim(rest.substr(0, c));
        bool active = conds.empty() || conds.back().active;

        if (name == "ifdef" || name == "ifndef") {
            bool defined = m_defines.count(rest) != 0;
            bool take = name == "ifdef" ? defined : !defined;
            conds.push_back({active && take, active, false, line});
            return;
        }
        if (name == "if") {
            // Only the constant forms that scripts use to switch blocks on and off.
            if (rest != "0" && rest != "1")
                throw Error(file, line, "#if supports only 0 and 1");
            conds.push_back({active && rest == "1", active, false, line});
            return;
        }
        if (name == "else") {
            if (conds.empty() || conds.back().seen_else)
                throw Error(file, line, "#else without #if");
            conds.back().seen_else = true;
            // After #if 0 in active code this turns the branch on. Inside a skipped block
            // parent_active is false, so both branches stay off.
            conds.back().active = conds.back().parent_active && !conds.back().active;
            return;
        }
        if (name == "endif") {
            if (conds.empty())
                throw Error(file, line, "#endif without #if");
            conds.pop_back();
            return;
        }
        // From here on directives act only in active code, so an unknown or malformed one in a
        // skipped branch is no error.
        if (!active)
            return;
        if (name == "pragma") {
            // code_page(65001): the file is UTF-8; code_page(1252): it is already ANSI.
            std::string compact;
            for (char ch : rest)
                if (ch != ' ' && ch != '\t')
                    compact += ch;
            if (compact == "code_page(65001)")
                code_page = 65001;
            else if (compact == "code_page(1252)")
                code_page = 1252;
            else if (compact.rfind("code_page(", 0) == 0)
                throw Error(file, line, "unsupported code page in '#pragma " + rest + "'");
            return;   // other pragmas mean nothing to us
        }
        if (name == "define") {
            // The character after the name decides: "#define X (1+2)" ends the name at the blank
            // and has the body (1+2), while "#define X(a)" ends it at '(' and is refused.
            size_t end = rest.find_first_of(" \t(");
            std::string macro = rest.substr(0, end);
            if (macro.empty() || !(std::isalpha(static_cast<unsigned char>(macro[0])) || macro[0] == '_'))
                throw Error(file, line, "#define without a name");
            if (end != std::string::npos && rest[end] == '(')
                throw Error(file, line, "macros with parameters are not supported");
            std::string body = end == std::string::npos ? std::string() : rest.substr(end);
            // Lexed now, expanded at each use; a '#' in the body is no directive.
            std::vector<Token> tokens = Lexer().run(body, file, false);
            tokens.pop_back();   // its End
            for (auto& t : tokens)
                t.line = line;
            // Defining a name again replaces its body without an error.
            m_defines[macro] = std::move(tokens);
            return;
        }
        if (name == "undef") {
            m_defines.erase(rest);
            return;
        }
        if (name == "include") {
            if (rest.size() < 2 || !((rest.front() == '"' && rest.back() == '"') || (rest.front() == '<' && rest.back() == '>')))
                throw Error(file, line, "#include wants \"file\" or <file>");
            std::string target = rest.substr(1, rest.size() - 2);
            // Only the last part of the path is compared, so <sdk/windows.h> is skipped as well.
            std::string base = target.substr(target.rfind('/') == std::string::npos ? 0 : target.rfind('/') + 1);
            if (kBuiltinHeaders.count(base))
                return;
            if (m_include_depth >= kMaxIncludeDepth)
                throw Error(file, line, "#include nested too deeply");
            // Both forms of #include look in the directory of the file that holds the directive,
            // unless the path is absolute: in res/app.rc, "ids.h" means res/ids.h.
            std::string path = target[0] == '/' ? target : directory_of(file) + target;
            std::string text = read_file(path, file, line);
            ++m_include_depth;
            // Runs on the same Lexer, so macros from the included file remain defined after it.
            lex_file(text, path);
            --m_include_depth;
            return;
        }
        throw Error(file, line, "unsupported preprocessor directive '#" + name + "'");
    }
};

}  // namespace

// file_name serves for error positions and as the starting point of relative includes; the file
// itself is not opened here.
std::vector<Token> tokenize_text(const std::string& text, const std::string& file_name)
{
    return Lexer().run(text, file_name);
}

std::vector<Token> tokenize_file(const std::string& path)
{
    std::string text = read_file(path, path, 0);
    return tokenize_text(text, path);
}

}  // namespace rc
