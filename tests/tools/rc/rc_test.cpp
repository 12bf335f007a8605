// The resource compiler: module definitions, resource scripts, icons and the project's own resources.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "def_parser.h"
#include "diagnostics.h"
#include "emitter.h"
#include "ico_decoder.h"
#include "platform/api/winuser.h"
#include "rc_parser.h"
#include "tests/support/scratch_dir.h"

namespace {

// Feeds the resource compiler small texts and files, compares what it parses, decodes or refuses,
// and then runs it over the project's own script. Script text goes through tokenize_text and
// parse_rc to a ResourceScript, whose dialogs, strings and icons the tests inspect; icon bytes
// built by make_ico go to decode_ico. Refusals are read through error_of, which turns a thrown
// rc::Error into its message, in the form "file:line: text". Tests that need files on disk write
// them into a TempDir, and the project tests need TESSARING_SOURCE_DIR to name the source tree.
rc::ResourceScript parse(const std::string& text) { return rc::parse_rc(rc::tokenize_text(text, "t.rc")); }

// The message of the Error a parse throws, or "" when it succeeds.
template <class Fn>
std::string error_of(Fn&& fn)
{
    // Catches rc::Error and its subclasses alone; another exception type leaves the function and
    // fails the calling test. The "" of a successful parse matches none of the expected messages,
    // so input that is wrongly accepted fails too.
    try {
        fn();
    } catch (const rc::Error& e) {
        return e.what();
    }
    return "";
}

// Finds a dialog by numeric id and throws when there is none, which ends the test instead of
// handing back a dangling reference. The result points into the script's own list, so the script
// must outlive it.
const kernel::DialogTemplate& dialog(const rc::ResourceScript& s, uint16_t id)
{
    for (const auto& d : s.dialogs)
        if (d.name.id == id)
            return d;
    throw std::runtime_error("no dialog " + std::to_string(id));
}

// Holds the files a test writes; they vanish with the object, so it must be declared before the
// parse and live until the last use of a path.
class TempDir {
public:
    std::string write(const std::string& name, const std::string& bytes) const
    {
        std::string p = m_dir.file(name);
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before its path is returned.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    std::string path(const std::string& name) const { return m_dir.file(name); }

private:
    test_support::ScratchDir m_dir{"tess-rc-test"};
};

// ---- Module definitions ----

TEST(RcDef, ReadsIdentityAndExportsWithOrdinals)
{
    const char* text =
        "; comment line\r\n"
        "NAME  KORVANE-SCRNSAVE\r\n"
        "DESCRIPTION 'SCRNSAVE :Korvane Tessaring'\r\n"
        "EXETYPE WINDOWS\r\n"
        "CODE MOVEABLE DISCARDABLE\r\n"
        "HEAPSIZE 4000\r\n"
        "STACKSIZE 0x1388\r\n"
        "PROFILESECRET 'Screen Saver' Password\r\n"
        "EXPORTS\r\n"
        "  FIRSTPROC   @3\r\n"
        "  SECONDPROC  ; no ordinal: the next free one\r\n"
        "  THIRDPROC   @1 RESIDENTNAME\r\n";
    rc::ModuleDefinition def = rc::parse_def(text, "m.def");
    EXPECT_EQ(def.name, "KORVANE-SCRNSAVE");
    EXPECT_EQ(def.description, "SCRNSAVE :Korvane Tessaring");
    EXPECT_EQ(def.heap_size, 4000);
    // The hexadecimal form is read as well: 0x1388 is 5000.
    EXPECT_EQ(def.stack_size, 5000);
    ASSERT_EQ(def.profile_secrets.size(), 1u);
    EXPECT_EQ(def.profile_secrets[0].section, "Screen Saver");
    EXPECT_EQ(def.profile_secrets[0].key, "Password");
    ASSERT_EQ(def.exports.size(), 3u);
    EXPECT_EQ(def.exports[0].name, "FIRSTPROC");
    EXPECT_EQ(def.exports[0].ordinal, 3);
    // SECONDPROC names no ordinal and gets the lowest free one. That is 2, because 3 is taken
    // above it and 1 by THIRDPROC below it, so free ordinals can be handed out only after the
    // whole list has been read.
    EXPECT_EQ(def.exports[1].ordinal, 2);
    EXPECT_EQ(def.exports[2].ordinal, 1);
}

TEST(RcDef, MalformedDefinitionsNameFileAndLine)
{
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {"DESCRIPTION 'x'\n", "m.def:1: no NAME statement"},
        {"NAME A\nHEAPSIZE lots\n", "m.def:2: expected a number for HEAPSIZE"},
        {"NAME A\nSTACKSIZE 70000\n", "m.def:2: STACKSIZE 70000 is out of range"},
        {"NAME A\nEXPORTS\n F @1\n G @1\n", "m.def:4: ordinal 1 already used by 'F'"},
        {"NAME A\nEXPORTS\n F @1\n f @2\n", "m.def:4: export 'f' listed twice"},
        {"NAME A\nEXPORTS\n F @0\n", "m.def:3: ordinal 0 is not allowed"},
        {"NAME A\nEXPORTS\n F @\n", "m.def:3: '@' without an ordinal"},
        {"NAME A\nEXPORTS\n F @1 SOMETIMES\n", "m.def:3: unknown export option 'SOMETIMES'"},
        {"NAME A\nFROBNICATE yes\n", "m.def:2: unknown statement 'FROBNICATE'"},
        {"NAME A\nDESCRIPTION 'open\n", "m.def:2: unterminated quoted text"},
        {"NAME A\nEXETYPE OS2\n", "m.def:2: unsupported EXETYPE 'OS2'"},
        {"NAME A\nPROFILESECRET ScreenSaver\n", "m.def:2: PROFILESECRET wants a section and a key"},
        {"NAME A\nPROFILESECRET S K extra\n", "m.def:2: PROFILESECRET wants a section and a key"},
        {"NAME A\nEXPORTS\n F\nNAME B\n", "m.def:4: NAME given twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string msg = error_of([&] { rc::parse_def(c.text, "m.def"); });
        // rfind with position 0 can match only at the start, so this is a prefix test: the message
        // may go on after the expected text, but file, line and wording up to there must agree.
        EXPECT_EQ(msg.rfind(c.message, 0), 0u) << msg;
    }
}

// ---- Resource scripts ----

TEST(RcScript, DialogStatementsAndDefaultControlStyles)
{
    const char* text = R"(
#define IDC_EDIT 101
#define BASE_STYLE (WS_POPUP | WS_CAPTION)   // a constant for the style
/* a block
   comment */
7 DIALOG DISCARDABLE 1, 2, 300, 0x40
STYLE BASE_STYLE | DS_MODALFRAME | NOT WS_CAPTION | WS_SYSMENU
EXSTYLE WS_EX_TOPMOST
CAPTION "Title ""quoted"""
FONT 10, "Arial"
CLASS "MyDialogClass"
MENU mainmenu
BEGIN
    LTEXT "l", -1, 1, 2, 3, 4
    RTEXT "r", 1, 1, 2, 3, 4
    CTEXT "c", 2, 1, 2, 3, 4
    PUSHBUTTON "p", 3, 1, 2, 3, 4
    DEFPUSHBUTTON "d", 4, 1, 2, 3, 4
    CHECKBOX "x", 5, 1, 2, 3, 4
    AUTOCHECKBOX "a", 6, 1, 2, 3, 4
    RADIOBUTTON "o", 7, 1, 2, 3, 4
    GROUPBOX "g", 8, 1, 2, 3, 4
    EDITTEXT IDC_EDIT, 1, 2, 3, 4
    ICON 100, 9, 1, 2
    EDITTEXT 10, 1, 2, 3, 4, ES_PASSWORD | NOT WS_BORDER, WS_EX_TRANSPARENT
    CONTROL "k", 11, "button", BS_AUTOCHECKBOX | WS_TABSTOP, -5, 2, 3, 4
    CONTROL "s", 12, "cpArrow", NOT WS_VISIBLE, 1, 2, 3, 4
    LTEXT "n", 65535, 1, 2, 3, 4, NOT WS_GROUP
END
)";
    rc::ResourceScript s = parse(text);
    const kernel::DialogTemplate& d = dialog(s, 7);
    // STYLE is evaluated from left to right: BASE_STYLE brings in WS_CAPTION and NOT takes it out
    // again. The later CAPTION statement does not put it back after an explicit STYLE, and
    // DS_SETFONT comes from the FONT statement.
    EXPECT_EQ(d.style, WS_POPUP | DS_MODALFRAME | WS_SYSMENU | DS_SETFONT);
    EXPECT_EQ(d.ex_style, WS_EX_TOPMOST);
    EXPECT_EQ(d.x, 1);
    EXPECT_EQ(d.cy, 0x40);
    EXPECT_EQ(d.caption, "Title \"quoted\"");
    EXPECT_EQ(d.point_size, 10);
    EXPECT_EQ(d.font_name, "Arial");
    EXPECT_EQ(d.class_name, "MyDialogClass");
    // Resource names are folded to upper case, while the dialog's class name above keeps its
    // spelling.
    EXPECT_EQ(d.menu, "MAINMENU");
    EXPECT_EQ(d.source_line, 6);

    const uint32_t cv = WS_CHILD | WS_VISIBLE;
    struct Expect { int16_t id; const char* cls; uint32_t style; uint32_t ex; const char* text; };
    // The rows follow the order of the statements. A style given to a control is added to its
    // defaults, and NOT removes a default: EDITTEXT 10 loses WS_BORDER but keeps WS_TABSTOP, and
    // the "cpArrow" control is left with WS_CHILD alone. The known class "button" becomes
    // "BUTTON", an unknown one keeps its case, an icon's numeric name becomes the text "#100", and
    // id 65535 is stored in 16 bits as -1.
    const Expect expected[] = {
        {-1, "STATIC", cv | SS_LEFT | WS_GROUP, 0, "l"},
        {1, "STATIC", cv | SS_RIGHT | WS_GROUP, 0, "r"},
        {2, "STATIC", cv | SS_CENTER | WS_GROUP, 0, "c"},
        {3, "BUTTON", cv | BS_PUSHBUTTON | WS_TABSTOP, 0, "p"},
        {4, "BUTTON", cv | BS_DEFPUSHBUTTON | WS_TABSTOP, 0, "d"},
        {5, "BUTTON", cv | BS_CHECKBOX | WS_TABSTOP, 0, "x"},
        {6, "BUTTON", cv | BS_AUTOCHECKBOX | WS_TABSTOP, 0, "a"},
        {7, "BUTTON", cv | BS_RADIOBUTTON | WS_TABSTOP, 0, "o"},
        {8, "BUTTON", cv | BS_GROUPBOX, 0, "g"},
        {101, "EDIT", cv | ES_LEFT | WS_BORDER | WS_TABSTOP, 0, ""},
        {9, "STATIC", cv | SS_ICON, 0, "#100"},
        {10, "EDIT", cv | ES_PASSWORD | WS_TABSTOP, WS_EX_TRANSPARENT, ""},
        {11, "BUTTON", cv | BS_AUTOCHECKBOX | WS_TABSTOP, 0, "k"},
        {12, "cpArrow", WS_CHILD, 0, "s"},
        {-1, "STATIC", cv | SS_LEFT, 0, "n"},
    };
    // Must stop the test on a mismatch, because the loop uses the same index for both arrays.
    ASSERT_EQ(d.items.size(), std::size(expected));
    for (size_t i = 0; i < d.items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d.items[i].id, expected[i].id);
        EXPECT_EQ(d.items[i].class_name, expected[i].cls);
        EXPECT_EQ(d.items[i].style, expected[i].style);
        EXPECT_EQ(d.items[i].ex_style, expected[i].ex);
        EXPECT_EQ(d.items[i].text, expected[i].text);
    }
    EXPECT_EQ(d.items[12].x, -5);
    EXPECT_EQ(d.items[10].cx, 0);   // ICON without a size
}

TEST(RcScript, DialogWithoutStyleGetsThePopupDefaultAndACaptionItsTitleBar)
{
    rc::ResourceScript s = parse("1 DIALOG 0,0,10,10 CAPTION \"c\" { }\n2 DIALOG 0,0,10,10 BEGIN END\n");
    // Dialog 1 has no STYLE, so its CAPTION adds WS_CAPTION to the default style. Dialog 2 has
    // neither and keeps the bare default; without FONT its point size stays 0 and DS_SETFONT is
    // not set. Braces and BEGIN/END are interchangeable.
    EXPECT_EQ(dialog(s, 1).style, WS_POPUP | WS_BORDER | WS_SYSMENU | WS_CAPTION);
    EXPECT_EQ(dialog(s, 2).style, WS_POPUP | WS_BORDER | WS_SYSMENU);
    EXPECT_EQ(dialog(s, 2).point_size, 0);
}

TEST(RcScript, StringTableTextsBecomeWindows1252)
{
    // The two tables are merged into one list, and the comma between id and text may be left out,
    // as for id 3.
    rc::ResourceScript s = parse(
        "#pragma code_page(65001)\n"
        "STRINGTABLE BEGIN\n"
        "  3 \"\xC3\x84ndere \xE2\x82\xAC \xC5\x93 \\x41\\101\\t\\n\\\\\"\n"   // Ä € œ, escapes
        "  1, \"first\"\n"
        "END\n"
        "STRINGTABLE { 2, \"\" }\n");
    ASSERT_EQ(s.strings.size(), 3u);
    EXPECT_EQ(s.strings[0].id, 1);   // sorted by id
    EXPECT_EQ(s.strings[1].text, "");
    // With code page 65001 the source bytes are UTF-8 and are converted one character at a time:
    // C3 84 becomes C4, E2 82 AC becomes 80 and C5 93 becomes 9C. The escapes \x41 and \101 both
    // give "A".
    EXPECT_EQ(s.strings[2].text, "\xC4ndere \x80 \x9C AA\t\n\\");
    // Without the pragma the bytes are taken as Windows-1252 already.
    EXPECT_EQ(parse("STRINGTABLE BEGIN 5 \"\xE9\" END").strings[0].text, "\xE9");
}

TEST(RcScript, MalformedScriptsNameFileAndLine)
{
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {"1 DIALOG 0,0,1,1\nSTYLE WS_POPUP | WS_BOGUS\nBEGIN END", "t.rc:2: unknown name 'WS_BOGUS'"},
        {"1 DIALOG 0,0,1,1\nBEGIN\n LTEXT \"a\", 1, 0, 0, 1, 1\n", "t.rc:3: missing END"},
        {"STRINGTABLE BEGIN\n 1, \"open\nEND", "t.rc:2: unterminated string"},
        {"#pragma code_page(65001)\nSTRINGTABLE BEGIN\n 1, \"\xE2\x86\x92\"\nEND",
         "t.rc:3: character U+2192 has no Windows-1252 form"},
        {"#pragma code_page(65001)\nSTRINGTABLE BEGIN\n 1, \"\xC3\"\nEND", "t.rc:3: malformed UTF-8 in string"},
        {"1 DIALOG 0,0,1,1\nBEGIN\n SLIDER \"a\", 1, 0, 0, 1, 1\nEND", "t.rc:3: unknown control statement 'SLIDER'"},
        {"STRINGTABLE BEGIN\n 1, \"a\"\n 1, \"b\"\nEND", "t.rc:3: string id 1 defined twice"},
        {"1 DIALOG 0,0,1,1\nBEGIN\n LTEXT \"a\" 1, 0, 0, 1, 1\nEND", "t.rc:3: expected ',' after the control's text"},
        {"1 DIALOG 0,0,70000,1 BEGIN END", "t.rc:1: width 70000 does not fit in 16 bits"},
        {"1 MENU BEGIN END", "t.rc:1: unsupported resource type 'MENU'"},
        {"1 DIALOG 0,0,1,1\nLANGUAGE 7, 1\nBEGIN END", "t.rc:2: unknown dialog statement 'LANGUAGE'"},
        {"\n\n#include \"missing.h\"\n", "t.rc:3: cannot open 'missing.h'"},
        {"#ifdef X\n", "t.rc:1: #if without #endif"},
        {"#frobnicate\n", "t.rc:1: unsupported preprocessor directive '#frobnicate'"},
        {"#\x1b[2J\n", "t.rc:1: unsupported preprocessor directive '#\\x1B[2J'"},   // escaped for the terminal
        {"1 DIALOG 0,0,1,1 BEGIN\n LTEXT \"a\", 1, 0x, 0, 1, 1 END", "t.rc:2: hexadecimal number without digits"},
        {"/* never closed\n\n", "t.rc:1: unterminated comment"},
        {"STRINGTABLE BEGIN 1, \"a\" END\n@", "t.rc:2: unexpected character '@'"},
        {"1 ICON bare", "t.rc:1: expected the icon's file name in quotes"},
        {"1 DIALOG 0,0,1,1 BEGIN END\n1 DIALOG 0,0,1,1 BEGIN END", "t.rc:2: dialog 1 defined twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string msg = error_of([&] { parse(c.text); });
        EXPECT_EQ(msg.rfind(c.message, 0), 0u) << msg;
    }
}

TEST(RcScript, IncludedHeadersDefineConstantsAndConditionalsSelectBlocks)
{
    // ids.h is included twice to exercise its guard: the second pass must skip the defines. IDC_OK
    // stands for another name, IDOK, which has to resolve in turn when the button is parsed.
    TempDir dir;
    dir.write("ids.h", "#ifndef IDS_H\n#define IDS_H\n#define IDD_MAIN 42\n#define IDC_OK IDOK\n#endif\n");
    std::string rc = dir.write("main.rc",
                               "#include <windows.h>\n#include \"ids.h\"\n#include \"ids.h\"\n"
                               "#if 0\nthis is not parsed\n#else\n"
                               "IDD_MAIN DIALOG 0,0,1,1 BEGIN DEFPUSHBUTTON \"OK\", IDC_OK, 0,0,1,1 END\n#endif\n"
                               "INFO ICON \"sub/x.ico\"\n");
    rc::ResourceScript s = rc::parse_rc_file(rc);
    ASSERT_EQ(s.dialogs.size(), 1u);
    EXPECT_EQ(s.dialogs[0].name.id, 42);
    EXPECT_EQ(s.dialogs[0].items[0].id, IDOK);
    ASSERT_EQ(s.icons.size(), 1u);
    EXPECT_EQ(s.icons[0].name.text, "INFO");   // names are kept in upper case
    // An icon path is taken relative to the directory of the script that names it, not to the
    // working directory. The icon file does not exist here, so parsing must not open it.
    EXPECT_EQ(s.icons[0].path, rc.substr(0, rc.rfind('/') + 1) + "sub/x.ico");
    EXPECT_EQ(s.icons[0].line, 9);
}

TEST(RcScript, MacrosExpandWhereUsedAndTheirGrowthIsBounded)
{
    // Forty defines that each double the one before: 2^40 tokens if expanded eagerly.
    std::string bomb = "#define A0 1\n";
    for (int i = 1; i <= 40; ++i)
        bomb += "#define A" + std::to_string(i) + " A" + std::to_string(i - 1) + " A" + std::to_string(i - 1) + "\n";
    bomb += "STRINGTABLE BEGIN A40, \"x\" END\n";
    TempDir dir;
    const std::string huge = dir.write("huge.h", "");
    // One byte over the limit of 16 MiB (16777216 bytes), the smallest size that must be refused.
    std::filesystem::resize_file(huge, (16u << 20) + 1);   // sparse: no disk space taken
    const std::string pipe = dir.path("pipe.h");   // opening it would wait for a writer
    // The compiler has to find out that this is a pipe before it opens it for reading; otherwise
    // the test would hang instead of failing.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    struct Case { std::string text; std::string message; };
    const Case cases[] = {
        {bomb, "t.rc:42: macro 'A40' grows the script past 262144 tokens"},
        {"#define A B\n#define B (A)\nA DIALOG 0,0,1,1 BEGIN END\n", "t.rc:3: macro 'A' expands into itself"},
        // A body is tokens: a '#' in it runs no directive.
        {"#define INC #include \"missing.h\"\n", "t.rc:1: unexpected character '#'"},
        {"#include \"/dev/zero\"\n", "t.rc:1: '/dev/zero' is not a regular file"},
        {"#include \"" + pipe + "\"\n", "t.rc:1: '" + pipe + "' is not a regular file"},
        {"#include \"" + huge + "\"\n", "t.rc:1: '" + huge + "' is larger than 16 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(error_of([&] { parse(c.text); }), c.message);
    }
    // A body may name a macro defined after it; the use sees the definition in force there.
    rc::ResourceScript s = parse("#define OUTER INNER\n#define INNER 40\n#define ID OUTER\n"
                                 "ID DIALOG 0,0,1,1 BEGIN END\n#undef INNER\n#define INNER 7\n"
                                 "STRINGTABLE BEGIN ID, \"x\" END\n");
    ASSERT_EQ(s.dialogs.size(), 1u);
    // ID leads to OUTER and then to INNER, looked up afresh at each use: 40 at the DIALOG, and 7
    // at the STRINGTABLE after INNER has been redefined.
    EXPECT_EQ(s.dialogs[0].name.id, 40);
    ASSERT_EQ(s.strings.size(), 1u);
    EXPECT_EQ(s.strings[0].id, 7);
}

TEST(RcScript, SkippedBlocksAreSkippedAsTextWithStrings)
{
    // A comment opener inside a skipped string must not swallow the #endif behind it.
    rc::ResourceScript s = parse("#if 0\nSTRINGTABLE BEGIN 1, \"a/*b\" END\n#endif\nSTRINGTABLE BEGIN 2, \"ok\" END\n");
    ASSERT_EQ(s.strings.size(), 1u);
    EXPECT_EQ(s.strings[0].id, 2);
}

TEST(RcScript, EndlessIncludesAreReportedAtTheIncludeLine)
{
    TempDir dir;
    std::string self = dir.write("self.h", "// includes itself\n#include \"self.h\"\n");
    std::string rc = dir.write("main.rc", "#include \"self.h\"\n");
    std::string msg = error_of([&] { rc::parse_rc_file(rc); });
    EXPECT_EQ(msg, self + ":2: #include nested too deeply");
}

// ---- Icons ----

void put16(std::string& s, uint32_t v) { s += char(v & 0xFF); s += char((v >> 8) & 0xFF); }
// Low half first, and put16 writes the low byte first, so the result is little-endian: 0x11223344
// becomes 44 33 22 11.
void put32(std::string& s, uint32_t v) { put16(s, v & 0xFFFF); put16(s, v >> 16); }

// A one-image icon of the given depth; pixel(x, y) gives a palette index or 0xAARRGGBB,
// masked(x, y) the AND-mask bit. Rows are written bottom-up as the format wants.
template <class Pixel, class Masked>
std::string make_ico(int w, int h, int bpp, Pixel pixel, Masked masked, std::vector<uint32_t> palette = {})
{
    // The image starts with a 40-byte bitmap header. Its height is twice the real one because it
    // counts the colour rows and the mask rows together, and the palette size goes into the
    // colours-used field.
    std::string img;
    put32(img, 40); put32(img, uint32_t(w)); put32(img, uint32_t(h * 2)); put16(img, 1); put16(img, uint32_t(bpp));
    put32(img, 0); put32(img, 0); put32(img, 0); put32(img, 0); put32(img, uint32_t(palette.size())); put32(img, 0);
    for (uint32_t c : palette)
        put32(img, c);
    // Rows are padded to whole 32-bit units. Five pixels at 24 bits are 120 bits, so (120 + 31) /
    // 32 = 4 units, or 16 bytes.
    size_t xor_stride = ((size_t(w) * size_t(bpp) + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        std::string row(xor_stride, '\0');
        for (int x = 0; x < w; ++x) {
            uint32_t v = pixel(x, y);
            if (bpp <= 8) {
                size_t bit = size_t(x) * size_t(bpp);
                // Pixels below 8 bits are packed from the high end of the byte. At 4 bits, x = 0
                // is shifted left by 4 and x = 1 by 0, so the left pixel gets the high nibble.
                row[bit / 8] = char(row[bit / 8] | char(v << (8 - bpp - bit % 8)));
            } else {
                // Writes the low byte first, so 0xAARRGGBB is stored as blue, green, red and, at
                // 32 bits, alpha.
                for (int b = 0; b < bpp / 8; ++b)
                    row[size_t(x) * size_t(bpp / 8) + size_t(b)] = char((v >> (8 * b)) & 0xFF);
            }
        }
        img += row;
    }
    // The mask has one bit per pixel whatever the colour depth, with the same padding: five pixels
    // still take 4 bytes.
    size_t and_stride = ((size_t(w) + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        std::string row(and_stride, '\0');
        for (int x = 0; x < w; ++x)
            if (masked(x, y))
                row[size_t(x) / 8] = char(row[size_t(x) / 8] | char(0x80 >> (x % 8)));
        img += row;
    }
    // The 6-byte file header and one 16-byte directory entry put the image at offset 22. Width and
    // height have one byte each here, so this helper suits sizes below 256.
    std::string file;
    put16(file, 0); put16(file, 1); put16(file, 1);
    file += char(w); file += char(h); file += char(0); file += char(0);
    put16(file, 1); put16(file, uint32_t(bpp)); put32(file, uint32_t(img.size())); put32(file, 22);
    return file + img;
}

TEST(RcIcon, DecodesEveryDepthTopRowFirstWithTheMask)
{
    auto corner_masked = [](int x, int y) { return x == 0 && y == 0; };
    // Palette entries are stored blue, green, red, unused.
    const std::vector<uint32_t> pal = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
    struct Case { int bpp; std::vector<uint32_t> palette; uint32_t (*pixel)(int, int); };
    const Case cases[] = {
        {1, {0x000000, 0xFFFFFF}, [](int x, int y) -> uint32_t { return (x + y) % 2; }},
        {4, pal, [](int x, int y) -> uint32_t { return uint32_t(x + y) % 4; }},
        {8, pal, [](int x, int y) -> uint32_t { return uint32_t(x + y) % 4; }},
        {24, {}, [](int x, int y) -> uint32_t { return uint32_t(x * 16 + y); }},
        {32, {}, [](int x, int y) -> uint32_t { return uint32_t(x * 16 + y); }},   // no alpha: the mask decides
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bpp);
        // A 5 by 3 image needs row padding at each of these depths, and its unequal sides expose
        // swapped dimensions. Its rows are written bottom-up, so comparing argb[y * 5 + x] with
        // pixel(x, y) also proves that the decoder turns them over.
        std::string bytes = make_ico(5, 3, c.bpp, c.pixel, corner_masked, c.palette);
        auto images = rc::decode_ico(bytes, "x.ico", "t.rc", 4);
        ASSERT_EQ(images.size(), 1u);
        const kernel::IconImage& im = images[0];
        ASSERT_EQ(im.width, 5);
        ASSERT_EQ(im.height, 3);
        EXPECT_EQ(im.argb[0], 0u);   // masked pixel: fully transparent
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                if (x == 0 && y == 0)
                    continue;
                uint32_t v = c.pixel(x, y);
                // The expected colour is the palette entry for indexed depths and the low 24 bits
                // otherwise, made opaque. For example, at 4 bits pixel (2, 1) has index 3, so
                // 0x0000FF becomes 0xFF0000FF.
                uint32_t rgb = c.bpp <= 8 ? c.palette[v] : (v & 0xFFFFFF);
                EXPECT_EQ(im.argb[size_t(y * 5 + x)], 0xFF000000u | rgb) << x << "," << y;
            }
    }
}

TEST(RcIcon, AlphaOf32BitImagesWinsOverTheMask)
{
    // The mask covers both pixels, yet their alpha must survive unchanged. In the 32-bit case of
    // the test before, alpha is zero throughout and the mask is used instead.
    std::string bytes = make_ico(2, 1, 32, [](int x, int) -> uint32_t { return x ? 0x80112233u : 0xFF445566u; },
                                 [](int, int) { return true; });
    auto images = rc::decode_ico(bytes, "x.ico", "t.rc", 1);
    EXPECT_EQ(images[0].argb[0], 0xFF445566u);
    EXPECT_EQ(images[0].argb[1], 0x80112233u);
}

TEST(RcIcon, BrokenFilesAreRefusedAtTheScriptLine)
{
    auto none = [](int, int) { return false; };
    // This file is 126 bytes long: 22 of headers, 40 of bitmap header, 48 of colour rows and 16 of
    // mask. Cutting off the last 5 bytes therefore damages only the mask, which must be noticed as
    // well.
    std::string good = make_ico(4, 4, 24, [](int, int) -> uint32_t { return 0; }, none);
    std::string bad_depth = make_ico(4, 4, 16, [](int, int) -> uint32_t { return 0; }, none);
    // The palette has two entries, so index 3 fits in 4 bits but has no colour.
    std::string bad_index = make_ico(4, 4, 4, [](int, int) -> uint32_t { return 3; }, none, {0, 0});
    std::string png = good;
    // Offset 22 is where the bitmap header would begin; an image that starts with the PNG
    // signature is recognised there.
    png.replace(22, 8, "\x89PNG\r\n\x1A\n");
    std::string bad_offset = good;
    // Byte 18 is the low byte of the image offset in the directory entry, which changes from 22 to
    // 127.
    bad_offset[18] = '\x7F';   // image offset far beyond the end
    struct Case { std::string bytes; const char* message; };
    // The short headers hold zero bytes, so their length is passed explicitly; without it the
    // string would end at the first zero. The second case has type 2 where an icon has 1, and the
    // third has an image count of 0.
    const Case cases[] = {
        {"", "t.rc:9: x.ico: not an icon file (too short)"},
        {std::string("\0\0\2\0\1\0", 6), "t.rc:9: x.ico: not an icon file (bad header)"},
        {std::string("\0\0\1\0\0\0", 6), "t.rc:9: x.ico: icon file holds no images"},
        {good.substr(0, good.size() - 5), "t.rc:9: x.ico: icon file is truncated"},
        {bad_offset, "t.rc:9: x.ico: icon file is truncated"},
        {bad_depth, "t.rc:9: x.ico: unsupported icon colour depth of 16 bits"},
        {bad_index, "t.rc:9: x.ico: icon pixel uses colour 3 beyond the palette"},
        {png, "t.rc:9: x.ico: PNG-compressed icon images are not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string msg = error_of([&] { rc::decode_ico(c.bytes, "x.ico", "t.rc", 9); });
        EXPECT_EQ(msg.rfind(c.message, 0), 0u) << msg;
    }
}

// ---- Emitted source ----

TEST(RcEmit, LiteralsKeepEveryByteEvenBeforeDigits)
{
    // "\xC4" followed by hex-looking text would swallow it; octal escapes stop after three digits.
    EXPECT_EQ(rc::cpp_literal("\xC4" "de1\"\\\n?"), "\"\\304de1\\042\\134\\012\\077\"");
}

// ---- The project's resources ----

TEST(RcProjectResources, SettingsDialogMatchesItsLayout)
{
    // Reads the real script from the source tree, so a change to this dialog's layout there must
    // be matched in the table below.
    rc::ResourceScript s = rc::parse_rc_file(std::string(TESSARING_SOURCE_DIR) + "/module/resources/tessaring.rc");
    const kernel::DialogTemplate& d = dialog(s, 2003);
    EXPECT_EQ(d.style, 0x90C800C0u);
    EXPECT_EQ(d.x, 8);
    EXPECT_EQ(d.y, 16);
    EXPECT_EQ(d.cx, 184);
    EXPECT_EQ(d.cy, 130);
    EXPECT_EQ(d.caption, "Korvane: Tessaring");
    EXPECT_EQ(d.font_name, "Arial");
    EXPECT_EQ(d.point_size, 8);
    const uint32_t cv = WS_CHILD | WS_VISIBLE;
    // The labels have no WS_GROUP, which a plain LTEXT would add, so the script has to remove it
    // or state the style in full.
    const uint32_t label = cv | SS_LEFT, edit = cv | ES_LEFT | WS_BORDER | WS_TABSTOP;
    struct Item { int16_t id; int16_t x, y, cx, cy; uint32_t style; const char* text; };
    // Order matters, as rows are compared by index. It is also the tab order in a Windows dialog,
    // and a label's mnemonic moves the focus to the next control that can take it, so a label has
    // to stay directly before its field.
    const Item items[] = {
        {-1, 4, 6, 70, 8, label, "&Zeitintervall:"},
        {101, 76, 4, 16, 12, edit, ""},
        {-1, 94, 6, 14, 8, label, "ms"},
        {-1, 4, 20, 70, 8, label, "Anfangs-&X-Position:"},
        {102, 76, 18, 16, 12, edit, ""},
        {-1, 4, 34, 70, 8, label, "Anfangs-&Y-Position:"},
        {103, 76, 32, 16, 12, edit, ""},
        {-1, 4, 48, 70, 8, label, "X-&Geschwindigkeit:"},
        {104, 76, 46, 16, 12, edit, ""},
        {-1, 4, 62, 70, 8, label, "Y-Ge&schwindigkeit:"},
        {105, 76, 60, 16, 12, edit, ""},
        {-1, 4, 76, 70, 8, label, "Anzahl K&reise:"},
        {112, 76, 74, 16, 12, edit, ""},
        {1, 132, 6, 48, 14, cv | BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, "&OK"},
        {2, 132, 24, 48, 14, cv | BS_PUSHBUTTON | WS_TABSTOP, "&Abbruch"},
        {111, 132, 42, 48, 14, cv | BS_PUSHBUTTON | WS_TABSTOP, "&Info ..."},
        {-1, 4, 96, 176, 32, cv | BS_GROUPBOX, "Kennworteinstellungen"},
        {108, 10, 110, 84, 10, cv | BS_AUTOCHECKBOX | WS_TABSTOP, "&Kennwortschutz"},
        {109, 104, 108, 72, 14, cv | BS_PUSHBUTTON | WS_TABSTOP, "&Setze Kennwort..."},
    };
    ASSERT_EQ(d.items.size(), std::size(items));
    for (size_t i = 0; i < std::size(items); ++i) {
        SCOPED_TRACE(items[i].text);
        const auto& it = d.items[i];
        EXPECT_EQ(it.id, items[i].id);
        EXPECT_EQ(it.x, items[i].x);
        EXPECT_EQ(it.y, items[i].y);
        EXPECT_EQ(it.cx, items[i].cx);
        EXPECT_EQ(it.cy, items[i].cy);
        EXPECT_EQ(it.style, items[i].style);
        EXPECT_EQ(it.text, items[i].text);
    }
}

TEST(RcProjectResources, StringsDialogsAndIconArePresent)
{
    rc::ResourceScript s = rc::parse_rc_file(std::string(TESSARING_SOURCE_DIR) + "/module/resources/tessaring.rc");
    // The texts are expected in Windows-1252. Literals are split after \xFC because the letters
    // that follow, "be" and "fe", are hexadecimal digits and would be read as part of the escape;
    // \xC4 before "n" needs no split.
    const char* const texts[] = {
        "PWProtected", "control.ini", "ScreenSaver", "Password",
        "Das neue Kennwort und die Kontrolleingabe stimmen nicht \xFC" "berein.\n\nVersuchen Sie es erneut.",
        "\xC4ndere Kennwort...",
        "Das alte Kennwort stimmt nicht.\n\nPr\xFC" "fen Sie die Eingabe und versuchen Sie es erneut.",
        "Screen Saver.Korvane Tsrg",
    };
    ASSERT_EQ(s.strings.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        // The ids run from 1000 to 1007 without a gap, in the order of the texts above.
        EXPECT_EQ(s.strings[i].id, 1000 + i);
        EXPECT_EQ(s.strings[i].text, texts[i]);
    }
    struct Dlg { uint16_t id; uint32_t style; int16_t cx, cy; size_t items; };
    // These dialogs are looked up by id, so their order in the script is free; only style, size
    // and number of controls are compared.
    const Dlg dialogs[] = {
        {150, 0x90C800C0u, 248, 188, 12},
        {2001, 0x80C800C0u, 182, 84, 6},
        {2002, 0x80C800C0u, 174, 70, 3},
        {2000, 0x80C800C0u, 174, 78, 8},
    };
    for (const Dlg& e : dialogs) {
        SCOPED_TRACE(e.id);
        const kernel::DialogTemplate& d = dialog(s, e.id);
        EXPECT_EQ(d.style, e.style);
        EXPECT_EQ(d.cx, e.cx);
        EXPECT_EQ(d.cy, e.cy);
        EXPECT_EQ(d.items.size(), e.items);
    }
    const auto& prompt = dialog(s, 2001);
    EXPECT_EQ(prompt.items[0].style, WS_CHILD | WS_VISIBLE | SS_ICON);
    EXPECT_EQ(prompt.items[3].id, 107);
    // Masked, so the test asks for ES_PASSWORD alone and leaves the control's other styles open.
    EXPECT_EQ(prompt.items[3].style & ES_PASSWORD, ES_PASSWORD);
    EXPECT_EQ(dialog(s, 2000).caption, "\xC4ndere Kennwort...");

    ASSERT_EQ(s.icons.size(), 1u);
    EXPECT_EQ(s.icons[0].name.id, 100);
    // The path comes from the parsed script, so this also shows that the icon can be found from
    // there. The "t" and 0 given to decode_ico serve as the place named in an error.
    auto images = rc::decode_ico(rc::read_file(s.icons[0].path, "t", 0), s.icons[0].path, "t", 0);
    ASSERT_FALSE(images.empty());
    EXPECT_EQ(images[0].width, 32);
    EXPECT_EQ(images[0].height, 32);
    size_t coloured = 0;
    // Alpha is left out of the count, so opaque black counts as empty, and so does a masked pixel
    // decoded to 0. More than 100 of the 1024 pixels of a 32 by 32 image must have some colour.
    for (uint32_t px : images[0].argb)
        coloured += (px & 0xFFFFFF) != 0;
    EXPECT_GT(coloured, 100u);   // a picture, not an empty square
}

}  // namespace
