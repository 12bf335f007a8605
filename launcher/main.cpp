// The tessaring program: parse the command line, run the module, exit with its status.
#include <iostream>
#include <string>
#include <vector>

#include "launcher/options.h"
#include "launcher/run.h"
#include "platform/base/printable.h"
#include "platform/display/run_status.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const launcher::ParseResult parsed = launcher::parse_options(args);
    if (!parsed.error.empty()) {
        std::cerr << "tessaring: " << base::printable(parsed.error) << "\n";
        return display::kStatusBadUsage;
    }
    return launcher::run(parsed.options, std::cout, std::cerr);
}
