// Profile files: lookups, integer reading, byte-exact edits, atomic locked writes, failures.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/api/winkernel.h"
#include "platform/kernel/api_call.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/task.h"
#include "tests/platform/kernel/profile_fixture.h"

namespace {

using namespace std::string_literals;

using profile_test::TempWindir;

// Reads one string with "none" as the default, so that answer means the entry was not found. It
// also checks that the returned length equals the length of the text, on every read made through
// it. The size must be at least 1: with 0 the API writes nothing, and the '#' filling holds no NUL
// for strlen to stop at.
std::string read_string(const char* section, const char* key, int size = 64, const char* file = "t.ini")
{
    // The API is told size, not the vector's length, so a terminator written just past the limit
    // still lands inside the vector.
    std::vector<char> buf(static_cast<size_t>(size) + 4, '#');
    int n = GetPrivateProfileString(section, key, "none", buf.data(), size, file);
    EXPECT_EQ(n, static_cast<int>(std::strlen(buf.data())));
    return buf.data();
}

TEST(Profile, LookupIgnoresCaseAndFallsBackToTheDefault)
{
    // In code page 1252 \xC4 and \xE4 are the capital and small form of one letter, so a fold of
    // ASCII alone would miss that key.
    const TempWindir ini("; comment\n[Screen]\nSpeed=3\n  Name = x y \nnoequals\n[Other]\n\xC4rger=\xE4\n");
    struct Case { const char* section; const char* key; const char* expected; };
    const Case cases[] = {
        {"Screen", "Speed", "3"},
        {"SCREEN", "speed", "3"},          // sections and keys ignore case
        {" Screen ", "Name", " x y "},      // names are trimmed; the value is every byte after '='
        {"Screen", "Colour", "none"},       // absent key
        {"Missing", "Speed", "none"},       // absent section
        {"Screen", "noequals", "none"},     // a line without '=' is no key
        {"other", "\xE4rger", "\xE4"},      // 1252 letters fold too
        {"Screen", "; comment", "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(read_string(c.section, c.key), c.expected);
    }
    EXPECT_EQ(read_string("Screen", "Speed", 64, "absent.ini"), "none");   // absent file
}

// The size counts the terminator: 21 leaves room for the 20 letters up to t, and 1 for the
// terminator alone. A size of 0 leaves the buffer as it was and returns 0. The default is cut by
// the same rule, so a size of 5 gives "defa" and the length 4.
TEST(Profile, StringReadsCopyAtMostSizeMinusOneBytes)
{
    const TempWindir ini("[S]\nK=abcdefghijklmnopqrstuvwxyz\n");
    EXPECT_EQ(read_string("S", "K", 21), "abcdefghijklmnopqrst");
    EXPECT_EQ(read_string("S", "K", 1), "");
    char untouched[4] = "xyz";
    EXPECT_EQ(GetPrivateProfileString("S", "K", "", untouched, 0, "t.ini"), 0);
    EXPECT_STREQ(untouched, "xyz");
    char small[5];
    EXPECT_EQ(GetPrivateProfileString("S", "missing", "defaultvalue", small, 5, "t.ini"), 4);
    EXPECT_STREQ(small, "defa");
}

// The result is the number's low 16 bits. So -12 gives 65524, -25536 gives 65536 - 25536 = 40000,
// 70000 gives 4464 and 99999999999 gives 59391. The default 777 comes back only when no digit
// follows the optional blanks and sign; "0x10" has one, the 0 before the x, and so reads as 0.
TEST(Profile, IntegerReadingRules)
{
    struct Case { const char* value; UINT expected; };
    const Case cases[] = {
        {"-12", static_cast<UINT>(-12)},
        {"0", 0},
        {"40000", 40000},
        {"-25536", 40000},       // what WriteIntSetting stores for a Speed of 40000
        {"32767", 32767},
        {"65535", 65535},
        {"70000", 70000 - 65536},  // beyond 16 bits: kept modulo 2^16
        {"99999999999", static_cast<UINT>(99999999999LL & 0xFFFF)},
        {"  42", 42},            // leading blanks are skipped
        {"+7", 7},
        {"12abc", 12},           // stops at the first non-digit
        {"0x10", 0},
        {"abc", 777},            // no digits: the default
        {"", 777},
        {"-", 777},
        {" - 5", 777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const TempWindir ini(std::string("[S]\nK=") + c.value + "\n");
        EXPECT_EQ(GetPrivateProfileInt("S", "K", 777, "t.ini"), c.expected);
    }
    // There is no K to find here, so the default itself goes through the 16-bit result: -1 becomes
    // 65535.
    const TempWindir none;
    EXPECT_EQ(GetPrivateProfileInt("S", "K", -1, "t.ini"), 0xFFFF);   // the default as a UINT
}

TEST(Profile, WritesChangeOnlyTheirOwnLine)
{
    // The texts before and after are std::string because one case holds a NUL byte: its literals
    // end in s, which keeps their full length, where a plain pointer would end at the NUL.
    struct Case { const char* name; std::string before; const char* section; const char* key; const char* value; std::string after; };
    const std::string bom = "\xEF\xBB\xBF";
    // New lines take CRLF only where the file already has a complete CRLF; a lone CR does not
    // count as one. So "[S]\r\nA=1\r" gets CRLF lines, while "[S]\r" has its line completed by an
    // LF and then gets "B=2\n". A replaced line keeps the key as the file spells it, with the
    // blanks before '=', and its own line end: "K = old \r\n" written with the key k becomes "K
    // =new\r\n".
    const Case cases[] = {
        {"replace keeps comments, CRLF and unknown lines",
         "; top\r\n[S]\r\njunk line\r\nK = old \r\n\r\n[T]\r\nK=t\r\n", "S", "k", "new",
         "; top\r\n[S]\r\njunk line\r\nK =new\r\n\r\n[T]\r\nK=t\r\n"},
        {"new key goes at the end of its section, before blank lines",
         "[S]\nA=1\n\n\n[T]\nB=2\n", "s", "C", "3", "[S]\nA=1\nC=3\n\n\n[T]\nB=2\n"},
        {"new key in the last section without a final line end", "[S]\nA=1", "S", "B", "2", "[S]\nA=1\nB=2\n"},
        {"new key in a CRLF file uses CRLF", "[S]\r\nA=1\r\n", "S", "B", "2", "[S]\r\nA=1\r\nB=2\r\n"},
        // The CR must not end up inside the value of the line before.
        {"a last line ending in a lone CR only gets its LF", "[S]\r\nA=1\r", "S", "B", "2", "[S]\r\nA=1\r\nB=2\r\n"},
        {"a new section after a lone CR", "[S]\r\nA=1\r", "T", "B", "2", "[S]\r\nA=1\r\n\r\n[T]\r\nB=2\r\n"},
        // Lines end only at LF: in a file of lone CRs a CR line end would hide the new lines.
        {"a file of lone CRs gets LF lines", "[Other]\rX=1\r", "S", "B", "2", "[Other]\rX=1\r\n\n[S]\nB=2\n"},
        {"a lone CR after a section of its own", "[S]\r", "S", "B", "2", "[S]\r\nB=2\n"},
        {"a lone CR in a file that uses LF", "[S]\nA=1\n; x\r", "T", "B", "2", "[S]\nA=1\n; x\r\n\n[T]\nB=2\n"},
        {"new section at the end of the file", "[S]\nA=1\n", "New", "K", "v", "[S]\nA=1\n\n[New]\nK=v\n"},
        {"new section after a file without a final line end", "x", "N", "K", "v", "x\n\n[N]\nK=v\n"},
        {"new section in an empty file", "", "N", "K", "v", "[N]\nK=v\n"},
        {"duplicates: the first is changed", "[S]\nK=1\nK=2\n[S]\nK=3\n", "S", "K", "9", "[S]\nK=9\nK=2\n[S]\nK=3\n"},
        {"BOM and binary junk stay", bom + "[S]\n\x01\x02\xFF\n\0zz\nK=1\n"s, "S", "K", "2", bom + "[S]\n\x01\x02\xFF\n\0zz\nK=2\n"s},
        {"value with any bytes but line ends, unquoted", "[S]\n", "S", "P", " \"a;b[]=\xE4 ", "[S]\nP= \"a;b[]=\xE4 \n"},
        {"NULL value deletes every occurrence of the key", "[S]\nK=1\nL=2\nk=3\n[S]\nK=4\n", "S", "K", nullptr, "[S]\nL=2\n[S]\n"},
        {"NULL key deletes the section", "[A]\nX=1\n\n[S]\nK=1\n; c\n[B]\nY=2\n", "S", nullptr, nullptr, "[A]\nX=1\n\n[B]\nY=2\n"},
        {"deleting what is not there changes nothing", "[A]\r\nX=1", "S", "K", nullptr, "[A]\r\nX=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TempWindir ini(c.before);
        // Deleting an entry that is not there counts as success too, so TRUE is expected of every
        // case.
        EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, "t.ini"), TRUE);
        EXPECT_EQ(ini.bytes(), c.after);
        // A deletion has no value to read back. In the case with duplicates this read also shows
        // that lookup and write pick the same line, the first: a lookup that took a later K would
        // give 2 or 3 instead of 9.
        if (c.value) {
            char buf[64];
            GetPrivateProfileString(c.section, c.key, "", buf, sizeof buf, "t.ini");
            EXPECT_STREQ(buf, c.value);   // whatever was written reads back as written
        }
    }
}

TEST(Profile, VeryLongLinesAndNulBytesAreRead)
{
    std::string long_value(100000, 'v');
    // The NUL is added as a string of length 1, since inside the literal it would end the text
    // there and lose "cd". N comes after the long line, so finding it shows that the 100000 bytes
    // were passed over as one line.
    const TempWindir ini("[S]\nL=" + long_value + "\nN=ab" + std::string(1, '\0') + "cd\n");
    EXPECT_EQ(read_string("S", "L", 8), "vvvvvvv");
    EXPECT_EQ(read_string("S", "N"), "ab");   // a value ends at a NUL byte
}

// Each of these would read back as something else. A line feed in the value starts a new line, a
// CR at its end merges with the line end, and the key "a=b" would be found as a with the value
// "b=v". A key that starts with ';' or '[' looks like a comment or a section header, and a ']'
// ends the section name early. The whole write is refused, with no attempt to repair the text.
TEST(Profile, RefusesTextsThatWouldBreakTheFile)
{
    const TempWindir ini("[S]\nK=1\n");
    struct Case { const char* section; const char* key; const char* value; };
    const Case cases[] = {
        {"S", "K", "two\nlines"}, {"S", "K", "cr\r"}, {"S", "a=b", "v"}, {"S]", "K", "v"},
        {"S", "", "v"}, {"", "K", "v"}, {"S", ";K", "v"}, {"S", "[K", "v"}, {nullptr, "K", "v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(WritePrivateProfileString(c.section, c.key, c.value, "t.ini"), FALSE);
    }
    EXPECT_EQ(ini.bytes(), "[S]\nK=1\n");
}

TEST(Profile, NewFilesAndTheWindowsDirectoryArePrivate)
{
    // The false leaves the directory unmade, so the write has to create it along with the file.
    const TempWindir windir("", false);
    EXPECT_FALSE(std::filesystem::exists(windir.dir()));
    EXPECT_EQ(WritePrivateProfileString("S", "K", "v", "control.ini"), TRUE);
    struct stat st;
    ASSERT_EQ(stat(windir.dir().c_str(), &st), 0);
    // With the common umask of 022, a directory made with mode 0777 would end up as 0755 and a
    // file made with 0666 as 0644, so these two checks show that the narrower modes are asked for.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    ASSERT_EQ(stat(windir.path("control.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(windir.bytes("control.ini"), "[S]\nK=v\n");
    // No temporary file is left behind.
    for (const auto& entry : std::filesystem::directory_iterator(windir.dir()))
        EXPECT_TRUE(entry.path().filename() == "control.ini" || entry.path().filename() == ".control.ini.lock")
            << entry.path();
}

TEST(Profile, ExistingFileKeepsItsModeAndAPathWithASlashIsUsedAsGiven)
{
    const TempWindir windir("[S]\n");
    // A mode other than the 0600 of new files: a write replaces the file by a rename, so the old
    // mode survives only if it is carried over to the new one.
    chmod(windir.path().c_str(), 0640);
    // This path leads out of the Windows directory, so the file is found again only if the path is
    // not cut down to its last part. A ".." inside a path is accepted; only the bare name is
    // refused.
    std::string other = windir.dir() + "/../elsewhere.ini";
    EXPECT_EQ(WritePrivateProfileString("S", "K", "1", windir.path().c_str()), TRUE);
    EXPECT_EQ(WritePrivateProfileString("S", "K", "2", other.c_str()), TRUE);
    struct stat st;
    ASSERT_EQ(stat(windir.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 0, other.c_str()), 2u);
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 0, "..") , 0u);   // ".." is no file name
    EXPECT_EQ(WritePrivateProfileString("S", "K", "3", ".."), FALSE);
}

TEST(Profile, ARootWriterLeavesTheFileToItsOwner)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to hand a file to another user";
    const TempWindir ini("[S]\nK=1\n");
    // The file that replaces this one is made by root, so owner and group stay 65534 only if the
    // write hands them over before or after the rename.
    ASSERT_EQ(chown(ini.path().c_str(), 65534, 65534), 0);
    EXPECT_EQ(WritePrivateProfileString("S", "K", "2", "t.ini"), TRUE);
    struct stat st;
    ASSERT_EQ(stat(ini.path().c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(ini.bytes(), "[S]\nK=2\n");
}

// A rename needs write permission on the directory, not on the file it replaces, and root passes
// permission checks anyway. The refusal therefore has to come from looking at the file's own mode.
// Both a changed key and a new one are tried.
TEST(Profile, ReadOnlyFileIsNotWritten)
{
    const TempWindir ini("[S]\nK=1\n");
    chmod(ini.path().c_str(), 0400);
    EXPECT_EQ(WritePrivateProfileString("S", "K", "2", "t.ini"), FALSE);
    EXPECT_EQ(WritePrivateProfileString("S", "New", "2", "t.ini"), FALSE);
    EXPECT_EQ(ini.bytes(), "[S]\nK=1\n");
    chmod(ini.path().c_str(), 0600);
}

// Every write reads the whole file, edits it and puts a new one in its place. Without a lock
// around all three steps, two writers could start from the same text and the later rename would
// drop the other's key. Four processes adding 25 keys each must leave all 100.
TEST(Profile, ConcurrentWritersLoseNothing)
{
    const TempWindir ini("[Base]\nKeep=1\n");
    constexpr int kWriters = 4, kKeys = 25;
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = true;
            for (int k = 0; k < kKeys; ++k) {
                std::string key = "W" + std::to_string(w) + "K" + std::to_string(k);
                // The &= remembers a failure but lets the remaining keys be written.
                ok &= WritePrivateProfileString("Shared", key.c_str(), std::to_string(k).c_str(), "t.ini") == TRUE;
            }
            // _exit ends the child here, without running the destructors and exit handlers it
            // inherited from the test process.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int w = 0; w < kWriters; ++w)
        for (int k = 0; k < kKeys; ++k) {
            // The default of -1 reads as 65535, which no writer stores (the values run from 0 to
            // 24), so a lost key cannot pass for a stored one, not even for k = 0.
            std::string key = "W" + std::to_string(w) + "K" + std::to_string(k);
            EXPECT_EQ(GetPrivateProfileInt("Shared", key.c_str(), -1, "t.ini"), static_cast<UINT>(k)) << key;
        }
    EXPECT_EQ(GetPrivateProfileInt("Base", "Keep", 0, "t.ini"), 1u);
}

// A NULL key lists the keys of a section and a NULL section lists the sections, each name ended by
// a NUL and the list by one more. Names that differ only in case appear once, in their first
// spelling, and sections of the same name are joined: X is dropped after x, and z comes from [a].
TEST(Profile, EnumeratesKeysAndSections)
{
    const TempWindir ini("[A]\nx=1\ny=2\nX=3\n[B]\n[a]\nz=4\n");
    char buf[64];
    int n = GetPrivateProfileString("A", nullptr, "", buf, sizeof buf, "t.ini");
    // The count leaves out the closing NUL: x, y and z with their NULs make 6, and the seventh
    // byte ends the list. The lengths are given because the text has NULs inside.
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n) + 1), std::string("x\0y\0z\0\0", 7));
    n = GetPrivateProfileString(nullptr, nullptr, "", buf, sizeof buf, "t.ini");
    EXPECT_EQ(std::string(buf, static_cast<size_t>(n) + 1), std::string("A\0B\0\0", 5));
    n = GetPrivateProfileString("A", nullptr, "", buf, 4, "t.ini");   // cut like Windows: size - 2
    EXPECT_EQ(n, 2);
    EXPECT_EQ(std::string(buf, 4), std::string("x\0\0\0", 4));
}

TEST(Profile, WinIniFormsAndTheWindowsDirectory)
{
    const TempWindir windir;
    EXPECT_EQ(WriteProfileString("Desktop", "Wallpaper", "none"), TRUE);
    char buf[32];
    // The default is empty, so "none" can only have come from the file.
    EXPECT_EQ(GetProfileString("desktop", "WALLPAPER", "", buf, sizeof buf), 4);
    EXPECT_STREQ(buf, "none");
    EXPECT_EQ(GetProfileInt("Desktop", "Missing", 5), 5u);
    EXPECT_EQ(windir.bytes("win.ini"), "[Desktop]\nWallpaper=none\n");

    char dir[256];
    EXPECT_EQ(GetWindowsDirectory(dir, sizeof dir), windir.dir().size());
    EXPECT_EQ(dir, windir.dir());
    // A result that fits is counted without its terminator, but the size needed includes it: a
    // directory of 20 characters returns 20 or, when the buffer is too small, 21.
    EXPECT_EQ(GetWindowsDirectory(dir, 3), windir.dir().size() + 1);   // too small: the size it needs
}

TEST(Profile, DefaultWindowsDirectoryFollowsXdgConfigHome)
{
    kernel::set_windows_directory("");
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // Copied because setenv may invalidate the pointer from getenv. After that, old only tells
    // whether the variable was set, which an empty copy could not.
    std::string saved = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
    // The variable is looked up on each call, so the change below takes effect without setting the
    // directory again.
    EXPECT_EQ(kernel::windows_directory(), "/tmp/xdg-test/tessaring");
    setenv("XDG_CONFIG_HOME", "relative", 1);   // not absolute: ignored, as the XDG rules say
    EXPECT_EQ(kernel::windows_directory(), std::string(std::getenv("HOME")) + "/.config/tessaring");
    if (old)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

TEST(Profile, InjectedWriteFailureLeavesTheFile)
{
    const TempWindir ini("[S]\nK=1\n");
    kernel::faults::clear();
    // The 2 picks the second call from here on, and the fault fires once: the first and third
    // writes succeed.
    kernel::faults::arm("WritePrivateProfileString", 2);
    EXPECT_EQ(WritePrivateProfileString("S", "K", "2", "t.ini"), TRUE);
    EXPECT_EQ(WritePrivateProfileString("S", "K", "3", "t.ini"), FALSE);
    EXPECT_EQ(WritePrivateProfileString("S", "K", "4", "t.ini"), TRUE);
    kernel::faults::clear();
    EXPECT_EQ(GetPrivateProfileInt("S", "K", 0, "t.ini"), 4u);
}

TEST(Profile, TraceMasksTheStoredPassword)
{
    const TempWindir ini("[ScreenSaver]\nPassword=S3CRET\n[S]\nK=visible\n");
    const kernel::ProfileSecret secrets[] = {{"ScreenSaver", "Password"}};   // as the module declares it
    kernel::ModuleImage module{};
    module.name = "SECRETS";
    module.profile_secrets = secrets;
    // The secrets count only while their module's task is running, so the scope has to be open
    // before the first traced call. Declared last of the three, it also ends before the module and
    // the array.
    const kernel::TaskScope task(module);
    std::string trace = ini.path("trace.txt");
    ASSERT_TRUE(base::trace::open(trace));
    char buf[32];
    // Spelled unlike the declared entry, to show that secrets are matched without regard to case.
    GetPrivateProfileString("screensaver", "PASSWORD", "", buf, sizeof buf, "t.ini");
    WritePrivateProfileString("ScreenSaver", "Password", "N3WPASS", "t.ini");
    WriteProfileString("ScreenSaver", "Password", "W1NPASS");   // the win.ini forms mask it too
    GetProfileString("ScreenSaver", "Password", "", buf, sizeof buf);
    GetPrivateProfileString("S", "K", "", buf, sizeof buf, "t.ini");
    (void)base::trace::close();
    // The trace is read after it was closed, so no line can still be waiting in a buffer.
    std::string text = ini.bytes("trace.txt");
    // Each password is different, so the check that fails tells which call let its value through.
    // The last two checks keep the test from passing on an empty trace, or on one that masks every
    // value.
    EXPECT_EQ(text.find("S3CRET"), std::string::npos) << text;
    EXPECT_EQ(text.find("N3WPASS"), std::string::npos) << text;
    EXPECT_EQ(text.find("W1NPASS"), std::string::npos) << text;
    EXPECT_NE(text.find("***"), std::string::npos) << text;
    EXPECT_NE(text.find("visible"), std::string::npos) << text;
}

}  // namespace
