// The program in a page: the address's query is the command line; control.ini lives in the
// folder the page keeps in the browser's storage, where each fsync of the profile code stores it.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "launcher/options.h"
#include "launcher/run.h"
#include "launcher/web_query.h"
#include "platform/display/run_status.h"
#include "platform/base/printable.h"

namespace {
// The page mounts its persistent storage here before the program starts (index.html).
constexpr char kWindowsDirectory[] = "--windir=/tessaring";
}

int main(int argc, char** argv)
{
    launcher::QueryArgs query = launcher::args_from_query(argc > 1 ? argv[1] : "");
    if (!query.error.empty()) {
        std::cerr << "tessaring: " << base::printable(query.error) << "\n";
        return display::kStatusBadUsage;
    }
    query.args.insert(query.args.begin(), kWindowsDirectory);
    const launcher::ParseResult parsed = launcher::parse_options(query.args);
    if (!parsed.error.empty()) {
        std::cerr << "tessaring: " << base::printable(parsed.error) << "\n";
        return display::kStatusBadUsage;
    }
    // exit, not return: a main that Asyncify suspended (a wait, an fsync of the browser's
    // storage) and resumed returns to no one, and the page would never hear of its end.
    std::exit(launcher::run(parsed.options, std::cout, std::cerr));
}
