// The recorder's timeline on a headless display and a virtual clock: which presents become
// frames, how long each stands, merging to the frame-rate cap, the time window, and scaling.
#include "platform/display/record/recording_display.h"

#include <filesystem>
#include <gtest/gtest.h>

#include "platform/display/headless/headless_display.h"
#include "platform/display/record/frame_scale.h"
#include "tests/platform/display/record/webp_frames.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr uint32_t kDesk = 0x336699;

struct Paint {
    uint32_t ms;
    uint32_t color;   // the whole screen
};

struct Expected {
    int start_ms;
    int duration_ms;
    uint32_t color;
};

class RecordingTest : public testing::Test {
protected:
    std::string path() const { return m_scratch.file("r.webp"); }
    std::vector<std::string> files() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_scratch.path()))
            names.push_back(e.path().filename().string());
        return names;
    }

    // Records the paints (each present()ed at its time) and ends the run at end_ms; gives back
    // finish()'s answer and sets m_frames to the frames the recorder handed to the encoder.
    std::string record(display::RecordRequest request, const std::vector<Paint>& paints, uint32_t end_ms)
    {
        request.path = path();
        base::Result<std::unique_ptr<display::RecordingDisplay>> started =
            display::RecordingDisplay::start(m_shown, request, std::nullopt);
        if (!started)
            return "not started: " + started.error().message;
        display::RecordingDisplay& recording = **started;
        for (const Paint& p : paints) {
            m_clock.advance_to(p.ms);
            surface::Surface& screen = recording.screen();
            std::fill(screen.pixels().begin(), screen.pixels().end(), p.color);
            screen.mark_changed(screen.bounds());
            recording.present();
        }
        m_clock.advance_to(end_ms);
        const base::Result<void> finished = recording.finish(end_ms);
        m_frames = recording.frames();
        return finished ? "" : finished.error().message;
    }

    static void expect_frames(const record_test::Animation& a, const std::vector<Expected>& expected)
    {
        ASSERT_EQ(a.frames.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            EXPECT_EQ(a.frames[i].start_ms, expected[i].start_ms);
            EXPECT_EQ(a.frames[i].duration_ms, expected[i].duration_ms);
            EXPECT_EQ(a.frames[i].picture.pixel(0, 0), expected[i].color);
            EXPECT_EQ(a.frames[i].picture.pixel(a.width - 1, a.height - 1), expected[i].color);
        }
    }

    base::VirtualClock m_clock{0};
    display::HeadlessDisplay m_shown{4, 3, m_clock, surface::Surface(4, 3, kDesk)};
    test_support::ScratchDir m_scratch{"tess-record"};
    int m_frames = 0;
};

TEST_F(RecordingTest, EachPictureStandsUntilTheNextAndRepeatsAddOnlyTime)
{
    const std::string error = record({}, {{100, 0xFF0000},
                                          {200, 0x00FF00},
                                          {200, 0x0000FF},    // same moment: only the last one counts
                                          {300, 0x0000FF}},   // drawn again, unchanged
                                     450);
    ASSERT_EQ(error, "");
    const auto a = record_test::read_webp(path());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->width, 4);
    EXPECT_EQ(a->height, 3);
    expect_frames(*a, {{0, 100, kDesk}, {100, 100, 0xFF0000}, {200, 250, 0x0000FF}});
    EXPECT_EQ(m_frames, 3);   // the unchanged picture never reached the encoder
    EXPECT_EQ(files(), std::vector<std::string>{"r.webp"});   // no temporary file left beside it
}

TEST_F(RecordingTest, TheFrameRateCapAndTheWindowDecideWhatIsKept)
{
    struct Case {
        const char* name;
        uint32_t from_ms;
        std::optional<uint32_t> to_ms;
        int fps;
        std::vector<Paint> paints;
        uint32_t end_ms;
        std::vector<Expected> frames;
    };
    const Case cases[] = {
        // 10 a second: a frame shows what stood at its start; the newest picture presented
        // within its 100 ms starts the next one, if that has time to stand.
        {"fps", 0, std::nullopt, 10, {{30, 0xA}, {60, 0xB}, {120, 0xC}, {250, 0xD}}, 300,
         {{0, 100, kDesk}, {100, 100, 0xB}, {200, 100, 0xC}}},
        {"fps, then quiet", 0, std::nullopt, 10, {{30, 0xA}, {60, 0xB}, {500, 0xC}}, 600,
         {{0, 100, kDesk}, {100, 400, 0xB}, {500, 100, 0xC}}},
        {"fps, a picture right at a frame's start", 0, std::nullopt, 10, {{30, 0xA}, {100, 0xB}}, 300,
         {{0, 100, kDesk}, {100, 200, 0xB}}},
        {"fps, back to the frame's picture", 0, std::nullopt, 10, {{30, 0xA}, {60, kDesk}, {500, 0xC}}, 600,
         {{0, 500, kDesk}, {500, 100, 0xC}}},
        // A window starts with the picture that stood at FROM, however soon another follows.
        {"fps and a window", 100, 1000, 10, {{50, 0xA}, {110, 0xB}, {400, 0xC}}, 600,
         {{0, 100, 0xA}, {100, 200, 0xB}, {300, 200, 0xC}}},
        // The window starts with what stood on the screen at its start, and ends at its end.
        {"window", 100, 300, 50, {{50, 0xA}, {150, 0xB}, {350, 0xC}}, 400, {{0, 50, 0xA}, {50, 150, 0xB}}},
        {"run ends inside the window", 100, 1000, 50, {{150, 0xB}}, 400, {{0, 50, kDesk}, {50, 250, 0xB}}},
        {"a picture at the very end stands for no time", 0, std::nullopt, 50, {{100, 0xA}, {200, 0xB}}, 200,
         {{0, 100, kDesk}, {100, 100, 0xA}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_clock = base::VirtualClock(0);
        std::fill(m_shown.screen().pixels().begin(), m_shown.screen().pixels().end(), kDesk);
        display::RecordRequest request;
        request.from_ms = c.from_ms;
        request.to_ms = c.to_ms;
        request.max_fps = c.fps;
        ASSERT_EQ(record(request, c.paints, c.end_ms), "");
        const auto a = record_test::read_webp(path());
        ASSERT_TRUE(a);
        expect_frames(*a, c.frames);
    }
}

TEST_F(RecordingTest, ARunThatEndsBeforeTheWindowWritesNothing)
{
    display::RecordRequest request;
    request.from_ms = 500;
    const std::string error = record(request, {{100, 0xA}}, 400);
    EXPECT_NE(error.find("nothing recorded"), std::string::npos) << error;
    EXPECT_TRUE(files().empty());
}

TEST_F(RecordingTest, AnUnwritablePlaceIsRefusedBeforeTheRun)
{
    display::RecordRequest request;
    request.path = m_scratch.file("missing/r.webp");
    const auto recording = display::RecordingDisplay::start(m_shown, request, std::nullopt);
    ASSERT_FALSE(recording);
    EXPECT_NE(recording.error().message.find("cannot write in " + m_scratch.file("missing")), std::string::npos)
        << recording.error().message;

    request.path = m_scratch.path();   // a directory of that name
    const auto onto_directory = display::RecordingDisplay::start(m_shown, request, std::nullopt);
    ASSERT_FALSE(onto_directory);
    EXPECT_NE(onto_directory.error().message.find("is a directory"), std::string::npos)
        << onto_directory.error().message;
}

TEST_F(RecordingTest, DesktopWindowsAreRecordedOverTheScreenAtTheirPlacesInTheirStacking)
{
    base::VirtualClock clock(0);
    display::HeadlessDisplay shown(8, 4, clock, surface::Surface(8, 4, kDesk));
    display::WindowSet& windows = shown.use_desktop_windows();
    display::RecordRequest request;
    request.path = path();
    base::Result<std::unique_ptr<display::RecordingDisplay>> started =
        display::RecordingDisplay::start(shown, request, std::nullopt);
    ASSERT_TRUE(started) << started.error().message;
    display::RecordingDisplay& recording = **started;
    ASSERT_EQ(recording.windows(), &windows);
    const auto kind = display::DesktopWindows::Kind::Normal;
    const display::WindowId back = windows.create({1, 1, 5, 3}, "", 0, kind);
    const display::WindowId front = windows.create({3, 0, 6, 2}, "", 0, kind);
    for (auto [id, colour] : {std::pair(back, 0xAA0000u), std::pair(front, 0x00BB00u)}) {
        surface::Surface& s = *windows.surface(id);
        std::fill(s.pixels().begin(), s.pixels().end(), colour);
        s.mark_changed(s.bounds());
        windows.show(id, true);
    }
    clock.advance_to(100);
    recording.present();
    clock.advance_to(200);
    windows.place(front, {5, 2, 8, 4});   // moved, nothing drawn: a new picture all the same
    recording.present();
    clock.advance_to(300);
    const base::Result<void> finished = recording.finish(300);
    ASSERT_TRUE(finished) << finished.error().message;

    const auto a = record_test::read_webp(path());
    ASSERT_TRUE(a);
    ASSERT_EQ(a->frames.size(), 3u);
    auto row = [&](size_t frame, int y) {
        std::string out;
        for (int x = 0; x < a->width; ++x) {
            const uint32_t p = a->frames[frame].picture.pixel(x, y);
            out += p == kDesk ? '.' : p == 0xAA0000 ? 'b' : p == 0x00BB00 ? 'f' : '?';
        }
        return out;
    };
    EXPECT_EQ(row(1, 0), "...fff..");
    EXPECT_EQ(row(1, 1), ".bbfff..") << "the front one over the back one";
    EXPECT_EQ(row(1, 2), ".bbbb...");
    EXPECT_EQ(row(2, 1), ".bbbb...");
    EXPECT_EQ(row(2, 2), ".bbbbfff");
}

// A 3x3 screen: replicated twice, and averaged in 2x2 boxes, where the boxes at the right and
// bottom edges hold two pixels and the corner box one.
TEST(RecordScale, PixelsAreRepeatedOrAveragedInBoxesWithTheEdgesKept)
{
    surface::Surface screen(3, 3);
    const uint32_t values[9] = {0x000000, 0x0000FF, 0x102030,  //
                                0x00FF00, 0xFF0000, 0x000001,  //
                                0x203040, 0x000000, 0xFFFFFF};
    std::copy(std::begin(values), std::end(values), screen.pixels().begin());

    uint32_t row[6];
    display::scale_row(screen, {2, 1}, 3, row);   // row 3 of 6 is the second source row, doubled
    const uint32_t doubled[6] = {0xFF00FF00, 0xFF00FF00, 0xFFFF0000, 0xFFFF0000, 0xFF000001, 0xFF000001};
    EXPECT_TRUE(std::equal(std::begin(doubled), std::end(doubled), row));

    display::scale_row(screen, {1, 2}, 0, row);
    EXPECT_EQ(row[0], 0xFF404040u);   // (0+0+0+255)/4 red, (0+0+255+0)/4 green, (0+255+0+0)/4 blue, rounded
    EXPECT_EQ(row[1], 0xFF081019u);   // 0x10/2, 0x20/2, (0x30+1)/2 = 24.5 rounds up
    display::scale_row(screen, {1, 2}, 1, row);
    EXPECT_EQ(row[0], 0xFF101820u);   // (0x20+0)/2, (0x30+0)/2, (0x40+0)/2
    EXPECT_EQ(row[1], 0xFFFFFFFFu);   // the corner box of one pixel
}

}  // namespace
