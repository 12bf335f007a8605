// The page's address as the command line: what each parameter becomes, what is refused, and that
// the launcher's own option parser then judges the values.
#include <gtest/gtest.h>

#include "launcher/options.h"
#include "launcher/web_query.h"

namespace {

using launcher::args_from_query;

// The whole argument list is compared, so order counts too: options in query order, then "--",
// then the tail. Without args the tail is "/s", while "args=" gives an empty tail, so absent and
// empty differ. A repeated args keeps its last value, the empty piece in "intro=3&&scale=2" adds
// nothing, and both "+" and "%20" become spaces.
TEST(WebQuery, ParametersBecomeOptionsAndArgsTheTail)
{
    struct Case {
        const char* query;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"", {"--", "/s"}},
        {"?", {"--", "/s"}},
        {"?args=%2Fc", {"--", "/c"}},
        {"args=", {"--", ""}},
        {"screen=800x600&stop-at=30000&clock=1700000000", {"--screen=800x600", "--stop-at=30000", "--clock=1700000000", "--", "/s"}},
        {"circles=7&intro=3&&scale=2", {"--circles=7", "--intro=3", "--scale=2", "--", "/s"}},
        {"realtime&args=a+b%20c", {"--realtime", "--", "a b c"}},
        {"args=/s&args=/c", {"--", "/c"}},
    };
    for (const Case& c : cases) {
        const launcher::QueryArgs q = args_from_query(c.query);
        EXPECT_EQ(q.error, "") << c.query;
        EXPECT_EQ(q.args, c.args) << c.query;
    }
}

// A parameter's name must match without dashes, and one bad parameter refuses the query even after
// a good one, as windir does behind screen. For a broken escape the message quotes the raw name
// and value together.
TEST(WebQuery, UnknownNativeOnlyAndMalformedParametersAreRefused)
{
    struct Case {
        const char* query;
        const char* error_start;
    };
    const Case cases[] = {
        {"colour=red", "unknown parameter 'colour'"},
        {"trace=/t", "unknown parameter 'trace'"},       // files, recordings and the display stay native
        {"record=a.webp", "unknown parameter 'record'"},
        {"display=headless", "unknown parameter 'display'"},
        {"screen=640x480&windir=/x", "unknown parameter 'windir'"},
        {"--screen=1x1", "unknown parameter '--screen'"},
        {"screen=%zz", "the parameter 'screen=%zz' is not well-formed"},
        {"args=%2", "the parameter 'args=%2' is not well-formed"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(args_from_query(c.query).error.starts_with(c.error_start)) << c.query << ": " << args_from_query(c.query).error;
}

// The converter's arguments go straight into parse_options, so the two must agree on spelling.
// circles ends up in the settings list rather than in a field of its own.
TEST(WebQuery, ValuesAreJudgedByTheLaunchersOptionParser)
{
    const launcher::ParseResult good = launcher::parse_options(args_from_query("screen=320x200&stop-at=5&circles=9").args);
    EXPECT_EQ(good.error, "");
    EXPECT_EQ(good.options.screen, std::make_pair(320, 200));
    EXPECT_EQ(good.options.stop_at, 5u);
    // Stops the test here on a wrong count, since the next line indexes the first setting.
    ASSERT_EQ(good.options.settings.size(), 1u);
    EXPECT_EQ(good.options.settings[0].value, 9);
    EXPECT_EQ(good.options.tail, "/s");

    for (const char* bad : {"screen=huge", "stop-at=-1", "scale=9", "circles=100000", "realtime=1"})
        EXPECT_NE(launcher::parse_options(args_from_query(bad).args).error, "") << bad;
}

}  // namespace
