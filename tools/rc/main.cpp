// tess_rc: compiles the module definition and resource script into the module image's C++ source.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

#include "def_parser.h"
#include "diagnostics.h"
#include "emitter.h"
#include "ico_decoder.h"
#include "platform/base/printable.h"
#include "rc_parser.h"

namespace {

// Turns four required options into one generated C++ file: the option loop fills the four strings,
// the definition and the script are parsed, the icons the script names are read and decoded, and
// the emitter gets everything as one input. The finished text goes to a temporary file that is
// renamed onto the target. Bad options exit with 2, a failed parse or write with 1, success with
// 0.
int usage()
{
    std::cerr << "usage: tess_rc --def FILE.def --rc FILE.rc --exports-header HEADER --out FILE.cpp\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string def_path, rc_path, header, out_path;
    for (int i = 1; i < argc; ++i) {
        std::string opt = argv[i];
        std::string* target = opt == "--def" ? &def_path
                              : opt == "--rc" ? &rc_path
                              : opt == "--exports-header" ? &header
                              : opt == "--out" ? &out_path
                                               : nullptr;
        // A null target means an unknown option; a known one in last place has no value left.
        // Testing both here keeps the ++i below from passing argc.
        if (!target || i + 1 >= argc) {
            std::cerr << "tess_rc: " << (target ? "missing value for " : "unknown option ") << base::printable(opt)
                      << "\n";
            return usage();
        }
        *target = argv[++i];
    }
    if (def_path.empty() || rc_path.empty() || header.empty() || out_path.empty())
        return usage();
    try {
        rc::ModuleDefinition def = rc::parse_def_file(def_path);
        rc::ResourceScript script = rc::parse_rc_file(rc_path);
        // Holds pointers to def and script, so both must stay alive until the source is emitted.
        rc::EmitInput in{&def, &script, {}, header, def_path, rc_path};
        for (const auto& icon : script.icons) {
            std::string bytes = rc::read_file(icon.path, icon.file, icon.line);
            in.icons.push_back({icon.name, rc::decode_ico(bytes, icon.path, icon.file, icon.line)});
        }
        std::string source = rc::emit_module_image(in);
        // Written beside the target and renamed, so a failed run leaves no half file for make.
        std::string temp = out_path + ".tmp";
        {
            std::ofstream out(temp, std::ios::binary | std::ios::trunc);
            out << source;
            // Closed before the check, because buffered bytes may fail to reach the disk only when
            // they are flushed.
            out.close();
            if (!out) {
                std::cerr << base::printable(out_path) << ":1: cannot write the output\n";
                std::remove(temp.c_str());
                return 1;
            }
        }
        if (std::rename(temp.c_str(), out_path.c_str()) != 0) {
            std::cerr << base::printable(out_path) << ":1: cannot write the output: " << std::strerror(errno) << "\n";
            std::remove(temp.c_str());
            return 1;
        }
    } catch (const rc::Error& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
