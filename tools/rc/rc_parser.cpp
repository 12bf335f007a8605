// Resource-script statements to module-image records, with the default control styles of the
// classic resource compiler (LTEXT is SS_LEFT | WS_GROUP, PUSHBUTTON BS_PUSHBUTTON | WS_TABSTOP...).
#include "rc_parser.h"

#include <algorithm>
#include <cctype>

#include "diagnostics.h"
#include "platform/base/ascii.h"
#include "platform/api/winuser.h"
#include "symbols.h"

namespace rc {

namespace {


// Parses a finished token list by recursive descent. run() reads a name and a type and hands over
// to the string table, icon or dialog method, which appends its records to the ResourceScript.
// Dialogs call control() for each item, and numbers and styles share one chain of expression
// methods, from value() down to primary(). They all move the same position through the list, so
// each must consume exactly its own tokens. A mistake throws an Error with a token's file and
// line, and no partial script is returned.
std::string directory_of(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool same_name(const kernel::ResourceName& a, const kernel::ResourceName& b)
{
    // resource_name() has already upper-cased texts, so App and APP compare equal here. It fills
    // either the id or the text, so a numbered name does not match a textual one.
    return a.id == b.id && a.text == b.text;
}

// An id of 0 marks a name given as text; resource_name() refuses the number 0, which keeps the two
// apart.
std::string describe(const kernel::ResourceName& n) { return n.id ? std::to_string(n.id) : "'" + n.text + "'"; }

// Shorthand control statements: class, default style, and whether they carry a text.
struct ShortControl {
    const char* keyword;
    const char* class_name;
    uint32_t style;
    // When false, as for EDITTEXT, the statement's first operand is already the control id.
    bool has_text;
    bool size_optional;   // ICON: width and height may be left out
};
const ShortControl kShortControls[] = {
    {"LTEXT", "STATIC", SS_LEFT | WS_GROUP, true, false},
    {"RTEXT", "STATIC", SS_RIGHT | WS_GROUP, true, false},
    {"CTEXT", "STATIC", SS_CENTER | WS_GROUP, true, false},
    {"PUSHBUTTON", "BUTTON", BS_PUSHBUTTON | WS_TABSTOP, true, false},
    {"DEFPUSHBUTTON", "BUTTON", BS_DEFPUSHBUTTON | WS_TABSTOP, true, false},
    {"CHECKBOX", "BUTTON", BS_CHECKBOX | WS_TABSTOP, true, false},
    {"AUTOCHECKBOX", "BUTTON", BS_AUTOCHECKBOX | WS_TABSTOP, true, false},
    {"RADIOBUTTON", "BUTTON", BS_RADIOBUTTON | WS_TABSTOP, true, false},
    {"AUTORADIOBUTTON", "BUTTON", BS_AUTORADIOBUTTON | WS_TABSTOP, true, false},
    {"GROUPBOX", "BUTTON", BS_GROUPBOX, true, false},
    {"EDITTEXT", "EDIT", ES_LEFT | WS_BORDER | WS_TABSTOP, false, false},
    {"ICON", "STATIC", SS_ICON, true, true},
};

// Accepted and dropped: no record keeps them.
const char* const kMemoryOptions[] = {"DISCARDABLE", "MOVEABLE", "FIXED", "PURE", "IMPURE",
                                      "PRELOAD", "LOADONCALL", "SHARED", "NONSHARED"};

class Parser {
public:
    // Keeps only a reference: the list must outlive the parser and end in an End token, which
    // peek() relies on to stay in bounds.
    explicit Parser(const std::vector<Token>& tokens) : m_tokens(tokens) {}

    ResourceScript run()
    {
        ResourceScript script;
        while (peek().kind != Token::Kind::End) {
            if (peek().is_word("STRINGTABLE")) {
                next();
                string_table(script);
                continue;
            }
            // Taken before resource_name() consumes it, so that duplicate errors and the stored
            // line point at the name, not at the type.
            const Token& name_tok = peek();
            kernel::ResourceName name = resource_name();
            const Token& type = next();
            if (type.is_word("DIALOG")) {
                dialog(script, name, name_tok);
            } else if (type.is_word("ICON")) {
                icon(script, name, name_tok);
            } else if (type.kind == Token::Kind::Ident) {
                fail(type, "unsupported resource type '" + type.text + "'");
            } else {
                fail(type, "expected a resource type after the resource name");
            }
        }
        std::sort(script.strings.begin(), script.strings.end(),
                  [](const auto& a, const auto& b) { return a.id < b.id; });
        return script;
    }

private:
    const std::vector<Token>& m_tokens;
    size_t m_pos = 0;

    [[noreturn]] static void fail(const Token& at, const std::string& message) { throw Error(at.file, at.line, message); }

    const Token& peek() const { return m_tokens[m_pos]; }
    const Token& next()
    {
        const Token& t = m_tokens[m_pos];
        // End is not stepped over, so further calls at the end of the file return it again instead
        // of running off the list.
        if (t.kind != Token::Kind::End)
            ++m_pos;
        return t;
    }
    bool accept(char punct)
    {
        if (peek().is_punct(punct)) {
            next();
            return true;
        }
        return false;
    }
    void expect(char punct, const char* what)
    {
        if (!accept(punct))
            fail(peek(), std::string("expected '") + punct + "' " + what + describe_found());
    }
    std::string describe_found() const
    {
        const Token& t = peek();
        switch (t.kind) {
        case Token::Kind::End: return ", found the end of the file";
        case Token::Kind::String: return ", found a string";
        case Token::Kind::Number: return ", found " + std::to_string(t.number);
        default: return ", found '" + t.text + "'";
        }
    }

    void skip_memory_options()
    {
        while (peek().kind == Token::Kind::Ident &&
               std::any_of(std::begin(kMemoryOptions), std::end(kMemoryOptions),
                           [&](const char* w) { return peek().is_word(w); }))
            next();
    }

    void begin_block()
    {
        if (peek().is_word("BEGIN") || peek().is_punct('{')) {
            next();
            return;
        }
        fail(peek(), "expected BEGIN" + describe_found());
    }
    bool end_block()
    {
        if (peek().is_word("END") || peek().is_punct('}')) {
            next();
            return true;
        }
        // A false return consumes nothing, so the caller parses the next entry from this same
        // token. The end of the file is caught here to name the missing END rather than complain
        // about an entry.
        if (peek().kind == Token::Kind::End)
            fail(peek(), "missing END");
        return false;
    }

    kernel::ResourceName resource_name()
    {
        const Token& t = next();
        kernel::ResourceName name;
        if (t.kind == Token::Kind::Number) {
            if (t.number == 0 || t.number > 0xFFFF)
                fail(t, "resource id " + std::to_string(t.number) + " out of range 1..65535");
            name.id = static_cast<uint16_t>(t.number);
        } else if (t.kind == Token::Kind::Ident || t.kind == Token::Kind::String) {
            if (t.text.empty())
                fail(t, "empty resource name");
            name.text = base::ascii_upper(t.text);
        } else {
            fail(t, "expected a resource name");
        }
        return name;
    }

    // ---- Expressions: numbers and names combined with | & + - ~ and parentheses ----
    uint32_t primary()
    {
        // A sign binds to the one operand after it, so -1 + 2 is (-1) + 2. Arithmetic is unsigned
        // and wraps: -1 yields 0xFFFFFFFF, which small_int() reads back as negative.
        const Token& t = next();
        if (t.kind == Token::Kind::Number)
            return t.number;
        if (t.is_punct('(')) {
            uint32_t v = value();
            expect(')', "to close the parenthesis");
            return v;
        }
        if (t.is_punct('-'))
            return 0u - primary();
        if (t.is_punct('~'))
            return ~primary();
        if (t.kind == Token::Kind::Ident) {
            if (t.is_word("NOT"))
                fail(t, "NOT is allowed only in a style");
            if (auto v = builtin_constant(t.text))
                return *v;
            fail(t, "unknown name '" + t.text + "'");
        }
        fail(t, "expected a number");
    }
    uint32_t additive()
    {
        // Evaluated left to right, so 10 - 3 + 2 is 9; this binds tighter than & and |.
        uint32_t v = primary();
        while (peek().is_punct('+') || peek().is_punct('-')) {
            bool plus = next().is_punct('+');
            uint32_t r = primary();
            v = plus ? v + r : v - r;
        }
        return v;
    }
    uint32_t conjunction()
    {
        uint32_t v = additive();
        while (accept('&'))
            v &= additive();
        return v;
    }
    uint32_t value()
    {
        // The loosest level: 4 | 3 & 1 is 4 | (3 & 1), which gives 5. A parenthesis in primary()
        // starts again from here.
        uint32_t v = conjunction();
        while (accept('|'))
            v |= conjunction();
        return v;
    }
    // A style starts from the statement's defaults; "NOT X" clears what X sets.
    uint32_t style(uint32_t base)
    {
        // Terms apply from left to right on top of base, so a later term can undo an earlier one.
        // Passing 0 builds a style from nothing.
        uint32_t v = base;
        do {
            if (peek().is_word("NOT")) {
                next();
                // conjunction() stops at the next |, so NOT WS_BORDER | WS_GROUP clears the border
                // bit and still sets the group bit.
                v &= ~conjunction();
            } else {
                v |= conjunction();
            }
        } while (accept('|'));
        return v;
    }
    int16_t small_int(const char* what)
    {
        const Token& at = peek();
        // The signed reading brings wrapped negatives back into range: -5 arrives as 0xFFFFFFFB,
        // which read as unsigned would be far above 65535.
        int64_t v = static_cast<int32_t>(value());
        // Up to 65535 is accepted so that ids may be written unsigned (65535 is -1).
        if (v < -32768 || v > 65535)
            fail(at, std::string(what) + " " + std::to_string(v) + " does not fit in 16 bits");
        // Keeps the low 16 bits: 40000 becomes -25536, and a caller's cast to uint16_t gives 40000
        // again.
        return static_cast<int16_t>(static_cast<uint16_t>(v));
    }
    std::string string_literal(const char* what)
    {
        const Token& t = next();
        if (t.kind != Token::Kind::String)
            fail(t, std::string("expected ") + what + " in quotes");
        return t.text;
    }

    // ---- STRINGTABLE ----
    void string_table(ResourceScript& script)
    {
        skip_memory_options();
        begin_block();
        while (!end_block()) {
            const Token& at = peek();
            int16_t raw = small_int("string id");
            // Undoes the signed reading, so ids above 32767 keep their value; -1 and 65535 are
            // therefore the same id.
            uint16_t id = static_cast<uint16_t>(raw);
            accept(',');
            const Token& text_tok = peek();
            std::string text = string_literal("the string's text");
            // Win16 keeps each entry behind a one-byte length.
            if (text.size() > 255)
                fail(text_tok, "string " + std::to_string(id) + " is longer than 255 bytes");
            // The list spans the tables read so far, so a clash between two STRINGTABLE blocks is
            // caught as well.
            for (const auto& s : script.strings)
                if (s.id == id)
                    fail(at, "string id " + std::to_string(id) + " defined twice");
            script.strings.push_back({id, text});
        }
    }

    // ---- ICON ----
    void icon(ResourceScript& script, const kernel::ResourceName& name, const Token& at)
    {
        skip_memory_options();
        std::string file = string_literal("the icon's file name");
        for (const auto& i : script.icons)
            if (same_name(i.name, name))
                fail(at, "icon " + describe(name) + " defined twice");
        IconStatement st;
        st.name = name;
        // A relative path starts from the folder of the file the statement stands in, which may be
        // an included one: a.ico in res/app.rc becomes res/a.ico.
        st.path = file.size() && file[0] == '/' ? file : directory_of(at.file) + file;
        st.file = at.file;
        st.line = at.line;
        script.icons.push_back(std::move(st));
    }

    // ---- DIALOG ----
    void dialog(ResourceScript& script, const kernel::ResourceName& name, const Token& at)
    {
        for (const auto& d : script.dialogs)
            if (same_name(d.name, name))
                fail(at, "dialog " + describe(name) + " defined twice");
        kernel::DialogTemplate dlg;
        dlg.name = name;
        dlg.source_line = at.line;
        skip_memory_options();
        dlg.x = small_int("x");
        expect(',', "after the dialog's x");
        dlg.y = small_int("y");
        expect(',', "after the dialog's y");
        dlg.cx = small_int("width");
        expect(',', "after the dialog's width");
        dlg.cy = small_int("height");
        // Defaults for a dialog without STYLE; a STYLE statement replaces them entirely, as it
        // starts from 0.
        dlg.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
        dlg.ex_style = 0;
        bool has_style = false;
        bool has_caption = false;
        // Options may come in any order, and a repeated one overwrites the earlier value. The
        // opening is only peeked at, because begin_block() below has to consume it.
        while (!(peek().is_word("BEGIN") || peek().is_punct('{'))) {
            const Token& option = next();
            if (option.is_word("STYLE")) {
                dlg.style = style(0);
                has_style = true;
            } else if (option.is_word("EXSTYLE")) {
                dlg.ex_style = style(0);
            } else if (option.is_word("CAPTION")) {
                dlg.caption = string_literal("the caption");
                has_caption = true;
            } else if (option.is_word("FONT")) {
                const Token& size_at = peek();
                int16_t size = small_int("point size");
                // Zero must not pass, since a point_size of 0 means further down that no FONT was
                // given. Sizes written as 32768 to 65535 arrive negative and are refused too.
                if (size <= 0)
                    fail(size_at, "font size must be positive");
                dlg.point_size = static_cast<uint16_t>(size);
                expect(',', "after the font size");
                dlg.font_name = string_literal("the font name");
            } else if (option.is_word("CLASS")) {
                const Token& c = next();
                if (c.kind != Token::Kind::String && c.kind != Token::Kind::Ident)
                    fail(c, "expected a class name");
                dlg.class_name = c.text;
            } else if (option.is_word("MENU")) {
                // A number is stored as text behind a #, so MENU 5 gives #5; names are upper-cased
                // the way resource names are.
                const Token& m = next();
                if (m.kind == Token::Kind::Number)
                    dlg.menu = "#" + std::to_string(m.number);
                else if (m.kind == Token::Kind::String || m.kind == Token::Kind::Ident)
                    dlg.menu = base::ascii_upper(m.text);
                else
                    fail(m, "expected a menu name");
            } else if (option.kind == Token::Kind::End) {
                fail(option, "missing BEGIN of the dialog");
            } else {
                fail(option, "unknown dialog statement '" + option.text + "'");
            }
        }
        // A FONT statement makes the dialog carry its font; a caption without an explicit
        // style gets a title bar to show it in.
        if (dlg.point_size)
            dlg.style |= DS_SETFONT;
        if (has_caption && !has_style)
            dlg.style |= WS_CAPTION;
        begin_block();
        while (!end_block())
            dlg.items.push_back(control());
        script.dialogs.push_back(std::move(dlg));
    }

    std::string control_text()
    {
        // A number becomes text behind a #, so ICON 12 has the text #12; a bare identifier is
        // taken as written.
        const Token& t = next();
        if (t.kind == Token::Kind::String)
            return t.text;
        if (t.kind == Token::Kind::Number)
            return "#" + std::to_string(t.number);
        if (t.kind == Token::Kind::Ident)
            return t.text;
        fail(t, "expected the control's text");
    }

    void rectangle(kernel::DialogItemTemplate& item, bool size_optional)
    {
        item.x = small_int("x");
        expect(',', "after the control's x");
        item.y = small_int("y");
        // The token after y decides: in ICON "app", 1, 10, 20 no comma follows, so the size is 0
        // by 0. With a comma, both width and height are required.
        if (size_optional && !peek().is_punct(',')) {
            item.cx = item.cy = 0;
            return;
        }
        expect(',', "after the control's y");
        item.cx = small_int("width");
        expect(',', "after the control's width");
        item.cy = small_int("height");
    }

    kernel::DialogItemTemplate control()
    {
        const Token& kw = next();
        kernel::DialogItemTemplate item{};
        item.ex_style = 0;
        const uint32_t base = WS_CHILD | WS_VISIBLE;
        if (kw.is_word("CONTROL")) {
            item.text = control_text();
            expect(',', "after the control's text");
            item.id = small_int("control id");
            expect(',', "after the control id");
            const Token& cls = next();
            if (cls.kind != Token::Kind::String && cls.kind != Token::Kind::Ident)
                fail(cls, "expected the control's class");
            item.class_name = cls.text;
            // Only the listed classes are folded to upper case: "button" is stored as BUTTON,
            // while any other class keeps its spelling.
            std::string known = base::ascii_upper(cls.text);
            for (const char* std_class : {"BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR", "COMBOBOX"})
                if (known == std_class)
                    item.class_name = known;
            expect(',', "after the control's class");
            // CONTROL has its style before the rectangle and the extended style after it; the
            // shorthand statements put both after the rectangle.
            item.style = style(base);
            expect(',', "after the control's style");
            rectangle(item, false);
            if (accept(','))
                item.ex_style = style(0);
            return item;
        }
        for (const ShortControl& sc : kShortControls) {
            if (!kw.is_word(sc.keyword))
                continue;
            item.class_name = sc.class_name;
            if (sc.has_text) {
                item.text = control_text();
                expect(',', "after the control's text");
            }
            item.id = small_int("control id");
            expect(',', "after the control id");
            rectangle(item, sc.size_optional);
            item.style = base | sc.style;
            if (accept(',')) {
                // Continues from the defaults instead of replacing them: NOT WS_BORDER on an
                // EDITTEXT removes the border and leaves WS_TABSTOP set.
                item.style = style(item.style);
                if (accept(','))
                    item.ex_style = style(0);
            }
            return item;
        }
        if (kw.kind == Token::Kind::Ident)
            fail(kw, "unknown control statement '" + kw.text + "'");
        // The end of the file does not get here, as end_block() throws for it first; what remains
        // is a stray string, number or punctuation mark.
        fail(kw, "expected a control statement");
    }
};

}  // namespace

ResourceScript parse_rc(const std::vector<Token>& tokens) { return Parser(tokens).run(); }

// The temporary token list lives until parse_rc() has returned, as long as the parser's reference
// needs it.
ResourceScript parse_rc_file(const std::string& path) { return parse_rc(tokenize_file(path)); }

}  // namespace rc
