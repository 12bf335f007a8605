// Profile files through the public API on a real file: any contents, then any sequence of
// reads and writes. Every entry reads as it did unless a write changed it; a write that says
// TRUE reads back; a refused write changes nothing; and at the end every line of the old file
// that no write was about is still there, in order, byte for byte.
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_input.h"
#include "platform/api/winkernel.h"
#include "platform/base/ansi.h"
#include "platform/kernel/profile.h"

namespace {

constexpr const char* kFile = "control.ini";
constexpr int kBig = 1 << 16;

std::string upper(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(base::ansi_upper(static_cast<unsigned char>(c)));
    return s;
}

// The zero-separated list the NULL forms give.
std::vector<std::string> list(const char* section)
{
    std::vector<char> buf(kBig);
    const int n = GetPrivateProfileString(section, nullptr, "", buf.data(), kBig, kFile);
    std::vector<std::string> names;
    for (int i = 0; i < n;) {
        names.emplace_back(&buf[size_t(i)]);
        i += int(names.back().size()) + 1;
    }
    return names;
}

std::string read(const std::string& section, const std::string& key)
{
    std::vector<char> buf(kBig);
    GetPrivateProfileString(section.c_str(), key.c_str(), "\x01missing", buf.data(), kBig, kFile);
    return buf.data();
}

// Everything the API can see: section -> key -> value, names compared without case.
using Model = std::map<std::string, std::map<std::string, std::string>>;

Model observe()
{
    Model m;
    for (const std::string& s : list(nullptr))
        for (const std::string& k : list(s.c_str()))
            m[upper(s)].emplace(upper(k), read(s, k));   // the first spelling wins, as reads find it
    return m;
}

std::string file_bytes()
{
    std::ifstream in(kernel::windows_directory() + "/" + kFile, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> lines(const std::string& bytes)
{
    std::vector<std::string> out;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        out.push_back(line);
    }
    return out;
}

// Names drawn from a few spellings, so that writes meet existing entries and each other.
std::string name(fuzz::Input& in)
{
    static const char* const kNames[] = {"Sec", "SEC", "sec", "Key", "KEY", "\xC4rger", "\xE4RGER", "Farbe", "x1"};
    return kNames[in.pick(std::size(kNames))];
}

// Whether a line could be the header of section n or the line of key n (upper case), blanks
// allowed where a reader might skip them: such lines a write may change.
bool about(const std::string& line, const std::string& n)
{
    const std::string u = upper(line);
    size_t i = u.find_first_not_of(" \t");
    if (i == std::string::npos)
        return false;
    const bool header = u[i] == '[';
    if (header)
        i = u.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || u.compare(i, n.size(), n) != 0)
        return false;
    i = u.find_first_not_of(" \t", i + n.size());
    return i != std::string::npos && u[i] == (header ? ']' : '=');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (kernel::set_windows_directory(fuzz::scratch_dir()), true);
    (void)ready;
    fuzz::Input in(data, size);
    const std::string original = in.text(255);
    std::ofstream(kernel::windows_directory() + "/" + kFile, std::ios::binary | std::ios::trunc) << original;

    Model model = observe();
    std::vector<std::string> touched;   // upper-case names some write was about
    bool section_removed = false;
    for (int steps = 0; steps < 16 && !in.empty(); ++steps) {
        const std::string section = name(in), key = name(in);
        const std::string value = in.text(24);
        const size_t kind = in.pick(8);
        BOOL ok;
        if (kind == 0) {
            ok = WritePrivateProfileString(section.c_str(), nullptr, nullptr, kFile);
            if (ok)
                model.erase(upper(section));
            section_removed = section_removed || ok;
        } else if (kind == 1) {
            ok = WritePrivateProfileString(section.c_str(), key.c_str(), nullptr, kFile);
            if (ok)
                if (auto it = model.find(upper(section)); it != model.end())
                    it->second.erase(upper(key));
        } else {
            ok = WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), kFile);
            if (ok) {
                model[upper(section)][upper(key)] = value;
                if (read(section, key) != value)
                    fuzz::fail("a write that said TRUE does not read back");
            }
        }
        touched.push_back(upper(section));
        touched.push_back(upper(key));
        Model seen = observe();
        std::erase_if(seen, [](const auto& s) { return s.second.empty(); });
        std::erase_if(model, [](const auto& s) { return s.second.empty(); });
        if (seen != model)
            fuzz::fail(ok ? "a write changed an entry it was not about" : "a refused write changed the file");
    }

    // Lines about nothing written must all survive, unless a whole section went.
    if (section_removed)
        return 0;
    std::vector<std::string> kept;
    for (const std::string& line : lines(original))
        if (std::none_of(touched.begin(), touched.end(), [&](const std::string& n) { return about(line, n); }))
            kept.push_back(line);
    const std::vector<std::string> now = lines(file_bytes());
    size_t at = 0;
    for (const std::string& line : now)
        if (at < kept.size() && line == kept[at])
            ++at;
    if (at != kept.size())
        fuzz::fail("a line no write was about changed or went");
    return 0;
}
