// Reading --record's file and window, --record-scale and --record-fps.
#include "launcher/record_options.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordRequest, TheWindowFollowsTheLastColonAfterTheExtension)
{
    struct Case {
        const char* text;
        const char* path;   // nullptr: refused
        uint32_t from;
        std::optional<uint32_t> to;
    };
    const Case cases[] = {
        {"run.webp", "run.webp", 0, std::nullopt},
        {"RUN.WebP", "RUN.WebP", 0, std::nullopt},          // the extension in any case
        {"a:b/run.webp", "a:b/run.webp", 0, std::nullopt},  // a colon inside the name is the name's
        {"run.webp:0-1", "run.webp", 0, 1},
        {"a:b.webp:250-9000", "a:b.webp", 250, 9000},
        {"run.webp:5-5", nullptr, 0, std::nullopt},         // an empty window
        {"run.webp:-5", nullptr, 0, std::nullopt},
        {"run.webp:5-", nullptr, 0, std::nullopt},
        {"run.webp:+1-5", nullptr, 0, std::nullopt},
        {"run.webp:1-2147483648", nullptr, 0, std::nullopt}, // past the clock's range
        {"run.webp:abc", nullptr, 0, std::nullopt},
        {"run.gif", nullptr, 0, std::nullopt},
        {".webp", nullptr, 0, std::nullopt},                // no name before the extension
        {"run.webp.png", nullptr, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto request = launcher::parse_record_target(c.text, error);
        ASSERT_EQ(request.has_value(), c.path != nullptr) << error;
        if (!request) {
            EXPECT_NE(error.find(c.text), std::string::npos) << error;   // the message quotes what was given
            continue;
        }
        EXPECT_EQ(request->path, c.path);
        EXPECT_EQ(request->from_ms, c.from);
        EXPECT_EQ(request->to_ms, c.to);
    }
}

TEST(RecordRequest, ScalesAreWholeNumbersOrExactReciprocals)
{
    struct Case {
        const char* text;
        int up;     // 0: refused
        int down;
    };
    const Case cases[] = {
        {"1", 1, 1},  {"2", 2, 1},     {"8", 8, 1},   {"1/2", 1, 2},   {"0.5", 1, 2},   {"1/3", 1, 3},
        {"0.25", 1, 4}, {"0.2", 1, 5}, {"0.125", 1, 8}, {"9", 0, 0},  {"0", 0, 0},     {"1/9", 0, 0},
        {"1/1", 0, 0}, {"0.3", 0, 0},  {"0.33", 0, 0}, {"2.0", 0, 0}, {"-2", 0, 0},    {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        const auto scale = launcher::parse_record_scale(c.text, error);
        ASSERT_EQ(scale.has_value(), c.up != 0) << error;
        if (scale) {
            EXPECT_EQ(scale->up, c.up);
            EXPECT_EQ(scale->down, c.down);
        }
    }
    // Down-scaled sizes keep a partial box at the edge.
    EXPECT_EQ((display::RecordScale{1, 2}.scaled(641)), 321);
    EXPECT_EQ((display::RecordScale{3, 1}.scaled(640)), 1920);
}

}  // namespace
