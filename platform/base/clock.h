// The run's clock: milliseconds since the task started and the wall time, real or virtual.
#pragma once

#include <cstdint>

namespace base {

class Clock {
public:
    virtual ~Clock() = default;
    virtual uint32_t now_ms() const = 0;          // since the start of the run; wraps like GetTickCount
    virtual int64_t unix_seconds() const = 0;     // wall clock, seconds since 1970
    virtual bool is_virtual() const = 0;
    // A virtual clock jumps here; a real clock sleeps until then (never spinning).
    virtual void advance_to(uint32_t ms) = 0;
    // How long until the clock reads ms, to the nanosecond, so a sleep can end on the millisecond
    // it aims at instead of up to one late; 0 or less once it is there (always, when virtual).
    virtual int64_t ns_until(uint32_t ms) const = 0;
};

// Jumps straight to the next due event, so a minute of saver time costs milliseconds.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(int64_t start_unix_seconds) : m_start(start_unix_seconds) {}
    uint32_t now_ms() const override { return m_now; }
    int64_t unix_seconds() const override { return m_start + m_now / 1000; }
    bool is_virtual() const override { return true; }
    void advance_to(uint32_t ms) override
    {
        if (static_cast<int32_t>(ms - m_now) > 0)
            m_now = ms;
    }
    int64_t ns_until(uint32_t) const override { return 0; }

private:
    int64_t m_start;
    uint32_t m_now = 0;
};

class RealClock final : public Clock {
public:
    // start_unix_seconds < 0: take the system's wall clock.
    explicit RealClock(int64_t start_unix_seconds = -1);
    uint32_t now_ms() const override;
    int64_t unix_seconds() const override;
    bool is_virtual() const override { return false; }
    void advance_to(uint32_t ms) override;
    int64_t ns_until(uint32_t ms) const override;

private:
    int64_t m_start_unix;
    int64_t m_start_steady_ns;
};

// The clock that GetCurrentTime, timers and the C runtime's time() read. The launcher sets it;
// without one a real clock is used.
Clock& clock();
void set_clock(Clock* clock);

}  // namespace base
