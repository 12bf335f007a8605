// Overrides over a profile file: every read of the key sees them, writes never store them, and
// other files and keys are untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/api/winkernel.h"
#include "platform/kernel/profile.h"
#include "platform/kernel/profile_overlay.h"
#include "platform/kernel/state.h"
#include "tests/support/scratch_dir.h"

namespace {

class ProfileOverlay : public testing::Test {
protected:
    ProfileOverlay()
    {
        kernel::set_windows_directory(m_dir.path());
        std::ofstream(m_dir.file("control.ini"), std::ios::binary) << kIni;
    }
    ~ProfileOverlay() override { kernel::reset_for_tests(); }
    std::string bytes() const
    {
        std::ifstream in(m_dir.file("control.ini"), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    static constexpr const char* kIni = "[Saver]\r\nSpeed=100\r\nColour=7\r\n";
    test_support::ScratchDir m_dir{"tess-overlay"};
};

TEST_F(ProfileOverlay, ReadsSeeTheOverridesAndTheFileKeepsItsBytes)
{
    kernel::set_profile_override("control.ini", "Saver", "Speed", "40");
    kernel::set_profile_override("control.ini", "SAVER", "speed", "50");    // the same key: replaced
    kernel::set_profile_override("control.ini", "Collection", "intro", "-3");   // a section the file lacks
    kernel::set_profile_override("other.ini", "Saver", "Colour", "1");           // another file

    struct Case {
        const char* section;
        const char* key;
        int expected;
    };
    const Case cases[] = {
        {"saver", "SPEED", 50}, {"Collection", "intro", 0xFFFD}, {"Saver", "Colour", 7}, {"Saver", "Missing", -1 & 0xFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(GetPrivateProfileInt(c.section, c.key, -1, "control.ini"), static_cast<UINT>(c.expected));
    }
    char text[32] = "garbage";
    GetPrivateProfileString("Saver", "Speed", "", text, sizeof text, "control.ini");
    EXPECT_STREQ(text, "50");
    char keys[64] = "garbage";
    const int n = GetPrivateProfileString("Collection", nullptr, "", keys, sizeof keys, "control.ini");
    EXPECT_EQ(std::string(keys, static_cast<size_t>(n)), std::string("intro\0", 6));

    // A write of another key in the file stores that key only; the override stays in memory.
    ASSERT_TRUE(WritePrivateProfileString("Saver", "Colour", "9", "control.ini"));
    EXPECT_EQ(bytes(), "[Saver]\r\nSpeed=100\r\nColour=9\r\n");
    EXPECT_EQ(GetPrivateProfileInt("Saver", "Speed", -1, "control.ini"), 50u);

    kernel::clear_profile_overrides();
    EXPECT_EQ(GetPrivateProfileInt("Saver", "Speed", -1, "control.ini"), 100u);
}

}  // namespace
