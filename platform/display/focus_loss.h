// A keyboard focus that left a display's desktop windows: gone to another program once it has
// not come back to one of them within a moment (between two of ours, or through a window
// manager's own window, it is away for a moment only).
#pragma once

#include <cstdint>
#include <optional>

namespace display {

class FocusLoss {
public:
    void left(uint32_t now_ms) { m_left = now_ms; }
    void came_back() { m_left.reset(); }
    // True once, when the focus has stayed away for the moment.
    bool gone(uint32_t now_ms)
    {
        if (!m_left || now_ms - *m_left < kMomentMs)
            return false;
        m_left.reset();
        return true;
    }
    // When gone() is next to be asked; none while the focus is with us.
    std::optional<uint32_t> due() const { return m_left ? std::optional(*m_left + kMomentMs) : std::nullopt; }

private:
    static constexpr uint32_t kMomentMs = 100;
    std::optional<uint32_t> m_left;
};

}  // namespace display
