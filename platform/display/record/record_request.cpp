// Reads --record FILE.webp[:FROM-TO], --record-scale and --record-fps; every error quotes what
// was given and says what would be right.
#include "record_request.h"

#include <charconv>
#include <cmath>

#include "platform/base/whole_number.h"

namespace display {

namespace {

using base::whole_number;

// Turns the text of the three recording options into checked values. Each parser returns nullopt
// and fills error when it refuses the text, and leaves error untouched when it succeeds. The
// target parser uses the extension test twice: first to decide whether a colon opens a time range,
// then to check the path that remains.
bool ends_with_webp(std::string_view path)
{
    constexpr std::string_view ext = ".webp";
    // At least one character must come before the extension, so ".webp" alone is refused.
    if (path.size() <= ext.size())
        return false;
    const std::string_view tail = path.substr(path.size() - ext.size());
    for (size_t i = 0; i < ext.size(); ++i) {
        const char c = tail[i];
        // Only the path's ASCII letters are folded, as ext is lower case already: "A.WebP" passes.
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != ext[i])
            return false;
    }
    return true;
}

}  // namespace

std::optional<RecordRequest> parse_record_target(std::string_view text, std::string& error)
{
    RecordRequest request;
    std::string_view path = text;
    // A colon after the ".webp" opens the range; anywhere else it is part of the file name.
    const size_t colon = text.rfind(':');
    // "a.webp:100-200" is split at the colon; in "C:a.webp" the text before it is just "C", so the
    // whole text stays the path.
    if (colon != std::string_view::npos && ends_with_webp(text.substr(0, colon))) {
        path = text.substr(0, colon);
        const std::string_view range = text.substr(colon + 1);
        const size_t dash = range.find('-');
        const auto from = dash == std::string_view::npos ? std::nullopt : whole_number<uint32_t>(range.substr(0, dash));
        const auto to = dash == std::string_view::npos ? std::nullopt : whole_number<uint32_t>(range.substr(dash + 1));
        // A range without a dash has left both ends empty and is refused here too. The upper limit
        // keeps the window's times within a signed int, the type the encoder's timestamps are cast
        // to.
        if (!from || !to || *from >= *to || *to > 0x7FFFFFFF) {
            error = "--record needs FILE.webp:FROM-TO with milliseconds FROM < TO, not '" + std::string(text) + "'";
            return std::nullopt;
        }
        request.from_ms = *from;
        request.to_ms = *to;
    }
    if (!ends_with_webp(path)) {
        error = "--record writes animated WebP only: the file name must end in .webp, not '" + std::string(path) + "'";
        return std::nullopt;
    }
    request.path = std::string(path);
    return request;
}

std::optional<RecordScale> parse_record_scale(std::string_view text, std::string& error)
{
    RecordScale scale;
    if (auto n = whole_number<int>(text); n && *n >= 1 && *n <= 8) {
        scale.up = *n;
        return scale;
    }
    std::optional<int> down;
    if (text.starts_with("1/")) {
        down = whole_number<int>(text.substr(2));
    } else if (text.starts_with("0.") && text.size() > 2) {
        double value = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The number must use up the whole text, so "0.5x" is refused, and a zero never reaches
        // the division.
        if (ec == std::errc() && end == text.data() + text.size() && value > 0) {
            // Only decimals that are exactly 1/N (0.5, 0.25, 0.2, 0.125): 0.3 is no box size.
            const double n = std::round(1 / value);
            // 0.25 gives n = 4 and no difference; 0.3 gives n = 3, and 1/3 is 0.033 away.
            if (std::abs(1 / n - value) < 1e-9)
                down = static_cast<int>(n);
        }
    }
    // "1/1" is refused as well: full size is written 1.
    if (down && *down >= 2 && *down <= 8) {
        scale.down = *down;
        return scale;
    }
    error = "--record-scale must be a whole number from 1 to 8 (each pixel becomes N x N) or 1/N with N from 2 "
            "to 8 (0.5, 0.25, 1/3: N x N pixels averaged into one), not '" +
            std::string(text) + "'";
    return std::nullopt;
}

std::optional<int> parse_record_fps(std::string_view text, std::string& error)
{
    if (auto fps = whole_number<int>(text); fps && *fps >= 1 && *fps <= kMaxRecordFps)
        return fps;
    error = "--record-fps must be a whole number of frames a second from 1 to " + std::to_string(kMaxRecordFps) +
            ", not '" + std::string(text) + "'";
    return std::nullopt;
}

}  // namespace display
