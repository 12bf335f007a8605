// Profile tests: a fresh Windows directory per test, and the platform's stderr reports caught.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/diagnostics.h"
#include "platform/base/file_lock.h"
#include "platform/base/state.h"
#include "platform/kernel/profile.h"
#include "tests/support/scratch_dir.h"

namespace profile_test {

// A fresh Windows directory (mode 0700) per test, holding "t.ini" with the given bytes.
class TempWindir {
public:
    explicit TempWindir(const std::string& ini = {}, bool create = true)
    {
        m_dir = m_root.file("windows");
        kernel::set_windows_directory(m_dir);
        if (create) {
            std::filesystem::create_directory(m_dir);
            std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all);
            std::ofstream(path(), std::ios::binary) << ini;
        }
    }
    ~TempWindir() { kernel::set_windows_directory(""); }
    TempWindir(const TempWindir&) = delete;
    TempWindir& operator=(const TempWindir&) = delete;

    std::string path(const std::string& name = "t.ini") const { return m_dir + "/" + name; }
    const std::string& dir() const { return m_dir; }
    const std::string& root() const { return m_root.path(); }
    std::string bytes(const std::string& name = "t.ini") const
    {
        std::ifstream in(path(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Everything in the directory but the files a test expects and the lock files.
    std::vector<std::string> others(const std::vector<std::string>& expected = {"t.ini"}) const
    {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(m_dir)) {
            const std::string name = e.path().filename().string();
            bool known = name.ends_with(".lock") || name.ends_with(".instance") || name.ends_with(".gate");
            for (const std::string& x : expected)
                known |= name == x;
            if (!known)
                out.push_back(name);
        }
        return out;
    }

private:
    test_support::ScratchDir m_root{"tess-profile"};
    std::string m_dir;
};

// The lines the platform would say on stderr during the scope; lock waits are short in it.
class Reports {
public:
    Reports()
    {
        base::set_report_sink([this](const std::string& line) { m_lines.push_back(line); });
        base::set_lock_wait_limit(std::chrono::milliseconds(200));
        base::set_lock_wait_ceiling(std::chrono::milliseconds(1000));
    }
    ~Reports() { base::reset_for_tests(); }
    Reports(const Reports&) = delete;
    Reports& operator=(const Reports&) = delete;

    const std::vector<std::string>& lines() const { return m_lines; }
    // The one line said since the last call, "" when none; more than one fails the test.
    std::string take()
    {
        EXPECT_LE(m_lines.size(), 1u) << testing::PrintToString(m_lines);
        std::string line = m_lines.empty() ? "" : m_lines.front();
        m_lines.clear();
        return line;
    }

private:
    std::vector<std::string> m_lines;
};

}  // namespace profile_test
